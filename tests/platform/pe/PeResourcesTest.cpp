/*
 * Builds small PE images, resource trees, icon files and version resources in memory with the
 * fixture builders, runs them through the pm functions that read or rewrite them, and checks the
 * bytes and fields that come back. Several tests keep a table of cases: a case varies or damages
 * its own copy of an input and names itself in the trace. Rewritten images are parsed again from
 * the changed string, so the reader checks the writer.
 */
#include "platform/pe/IconFile.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/PeResources.h"
#include "platform/pe/PeWriter.h"
#include "platform/pe/VersionResource.h"

#include "fixtures/PeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace pm::test;

namespace {

pm::ByteView resourceViewOf(const std::string &bytes)
{
    return pm::ByteView(bytes.data(), bytes.size());
}

// A comparable form of a resource: type, name, language, code page, data.
using Flat = std::tuple<bool, std::uint32_t, std::string, bool, std::uint32_t, std::string,
                        std::uint32_t, std::uint32_t, std::string>;

// Sorting makes two lists equal when they hold the same resources in whatever order. Duplicates
// stay in, so a resource that is read twice still makes the comparison fail.
std::vector<Flat> flatten(const std::vector<pm::PeResource> &resources)
{
    std::vector<Flat> flat;
    for (const pm::PeResource &r : resources)
        flat.emplace_back(r.type.named, r.type.number, r.type.nameUtf16, r.name.named,
                          r.name.number, r.name.nameUtf16, r.language, r.codePage, r.data);
    std::sort(flat.begin(), flat.end());
    return flat;
}

std::uint32_t field32(const std::string &file, std::size_t offset)
{
    return get32(file, offset);
}

struct Headers
{
    std::uint32_t optional = 0;
    std::uint32_t directories = 0;
};

// Parses the file once more to find its headers. The check is an EXPECT because ASSERT macros
// can't stand in a function that returns a value.
Headers headersOf(const std::string &file)
{
    pm::PeFile pe;
    EXPECT_TRUE(pe.read(resourceViewOf(file)).ok());
    Headers h;
    // The optional header follows the 4-byte PE signature and the 20-byte file header, 24 bytes
    // counted from headerOffset().
    h.optional = pe.headerOffset() + 24;
    h.directories = h.optional + 96 + (pe.is64Bit() ? 16 : 0);
    return h;
}

} // namespace

// The writer's resource sections read back whole, with names, every language
// and the order of the directories that readers rely on.
TEST(PeResources, WrittenSectionsReadBackWhole)
{
    for (bool is64 : {false, true}) {
        SCOPED_TRACE(is64 ? "PE32+" : "PE32");
        PeRecipe recipe;
        recipe.is64 = is64;
        recipe.resources = sampleResources();
        const std::string file = buildPe(recipe);
        pm::PeFile pe;
        ASSERT_TRUE(pe.read(resourceViewOf(file)).ok());
        std::vector<pm::PeResource> read;
        ASSERT_TRUE(pe.readResources(read).ok());
        EXPECT_EQ(flatten(read), flatten(recipe.resources));
        // Named entries first, then numbers ascending, in every directory.
        ASSERT_FALSE(read.empty());
        EXPECT_TRUE(read.front().type.named);
        // Compares neighbours: no type may sort before the one ahead of it. Equal neighbours pass,
        // because one type can hold several names and languages.
        for (std::size_t i = 1; i < read.size(); ++i)
            EXPECT_FALSE(pm::resourceIdLess(read[i].type, read[i - 1].type)) << i;
        pm::ByteView manifest;
        ASSERT_TRUE(pe.findResource(24, 1, manifest).ok());
    }
}

TEST(PeResources, DamagedTreesFailWithoutReadingOutside)
{
    const std::string section = pm::buildResourceSection(sampleResources(), 0x1000).bytes;
    // Makes the resolver from image address to section bytes, with the base the section was built
    // for: 0x1010 becomes offset 0x10. Addresses below the base give an empty view, as the
    // unsigned subtraction would wrap round to a huge offset. It holds a reference, so the string
    // must outlive it.
    const auto inSection = [](const std::string &bytes) {
        return [&bytes](std::uint32_t rva, std::uint32_t size) {
            return rva < 0x1000 ? pm::ByteView() : resourceViewOf(bytes).from(rva - 0x1000, size);
        };
    };
    struct Case
    {
        const char *why;
        std::function<void(std::string &)> damage;
    };
    // A directory has a 16-byte header, with the count of numbered entries at byte 14, then 8-byte
    // entries: the id at +0 and the target at +4. The top bit marks a name string in the id and a
    // subdirectory in the target. So 16 + 8 * 1 + 4 = 28 is the target of the second entry, and
    // 0x80000000 there means a subdirectory at offset 0, the root itself. A plain 16 lacks the bit
    // and claims to be data.
    const Case cases[] = {
        {"the root claims more entries than there are",
         [](std::string &b) { put16(b, 14, 0x4000); }},
        {"a subdirectory points back at the root",
         [](std::string &b) { put32(b, 16 + 8 * 1 + 4, 0x80000000u); }},
        {"a type entry points at data instead of a directory",
         [](std::string &b) { put32(b, 16 + 4, 16); }},
        {"a name lies past the end", [](std::string &b) { put32(b, 16, 0x80000000u | 0xFFF0); }},
        {"cut inside the directories", [](std::string &b) { b.resize(40); }},
        {"data lies outside the section",
         [](std::string &b) {
             // The first data entry follows every directory table.
             for (std::size_t at = 0; at + 16 <= b.size(); at += 4) {
                 // A data entry starts with the address and the size of its bytes. The scan looks
                 // for an aligned value inside the section's address range that is followed by the
                 // length of that sample.
                 if (get32(b, at) >= 0x1000 && get32(b, at) < 0x1000 + b.size() &&
                     get32(b, at + 4) == 12 /* "old icon one" */) {
                     put32(b, at + 4, 0x100000);
                     return;
                 }
             }
             // Reached only when no entry matched; the cut keeps the input damaged, so a sound
             // tree is never tested here.
             b.resize(20);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::string bytes = section;
        c.damage(bytes);
        std::vector<pm::PeResource> read;
        const pm::Status status = pm::readResourceTree(resourceViewOf(bytes), inSection(bytes), read);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find("resource"), std::string::npos) << status.message();
    }
}

// Rebuilding resources keeps a valid image in every shape a launcher comes in.
TEST(PeResources, ReplacedResourcesKeepAValidImage)
{
    struct Case
    {
        const char *why;
        bool is64;
        bool relocationsAfter;
        bool signedFile;
        std::string overlay;
        bool appended; // a new section is expected at the end
    };
    // The section is rewritten in place only when no other section follows it. With .reloc behind
    // it, a longer .rsrc could run into the addresses .reloc occupies, so a new section goes at
    // the end and the count grows by one.
    const Case cases[] = {
        {"PE32 with .rsrc last: rewritten in place", false, false, false, "", false},
        {"PE32+ with .rsrc last", true, false, false, "", false},
        {".reloc after .rsrc: a new section is appended", false, true, false, "", true},
        {"PE32+ with .reloc after .rsrc", true, true, false, "", true},
        {"signed: the certificate table goes", false, false, true, "", false},
        {"an overlay after the last section stays", false, true, false, "OVERLAY-BYTES", true},
    };
    std::vector<pm::PeResource> replacement = sampleResources();
    // Chosen by position: if the order of sampleResources() changes, this index must follow, or
    // the old manifest stays beside the new one.
    replacement.erase(replacement.begin() + 3); // the 1033 manifest
    replacement.push_back({pm::PeResourceId::fromNumber(24), pm::PeResourceId::fromNumber(1), 1033,
                           0, std::string(5000, 'm')});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        PeRecipe recipe;
        recipe.is64 = c.is64;
        recipe.resources = sampleResources();
        recipe.relocationsAfterResources = c.relocationsAfter;
        if (c.signedFile)
            recipe.certificate = "PKCS7 signature bytes";
        std::string file = buildPe(recipe) + c.overlay;
        pm::PeFile before;
        ASSERT_TRUE(before.read(resourceViewOf(file)).ok());
        const std::size_t sectionsBefore = before.sections().size();

        ASSERT_TRUE(pm::replacePeResources(file, replacement).ok());
        pm::PeFile after;
        ASSERT_TRUE(after.read(resourceViewOf(file)).ok());
        EXPECT_EQ(after.sections().size(), sectionsBefore + (c.appended ? 1 : 0));
        const pm::PeSection &last = after.sections().back();
        EXPECT_EQ(last.name, ".rsrc");
        EXPECT_EQ(after.dataDirectory(pm::PeResourceDirectory).address, last.virtualAddress);
        EXPECT_EQ(last.rawSize % pm::kPeFileAlignment, 0u);
        EXPECT_EQ(last.rawPointer % pm::kPeFileAlignment, 0u);
        std::vector<pm::PeResource> read;
        ASSERT_TRUE(after.readResources(read).ok());
        EXPECT_EQ(flatten(read), flatten(replacement));

        const Headers h = headersOf(file);
        // SizeOfImage lies at 56 and CheckSum at 64 in both formats: PE32+ drops the 4-byte
        // BaseOfData and widens ImageBase by the same 4 bytes.
        const std::uint32_t imageSize = field32(file, h.optional + 56);
        EXPECT_EQ(imageSize % pm::kPeSectionAlignment, 0u);
        EXPECT_GE(imageSize, last.virtualAddress + last.virtualSize);
        EXPECT_EQ(field32(file, h.optional + 64), pm::computePeChecksum(file, h.optional + 64));
        EXPECT_EQ(after.dataDirectory(4).address, 0u);
        EXPECT_EQ(after.dataDirectory(4).size, 0u);
        // Whatever lies past the last section must be exactly the overlay. When that is empty the
        // file has to end here, which also shows that the signature bytes of the signed case are
        // gone.
        const std::size_t end = std::size_t(last.rawPointer) + last.rawSize;
        EXPECT_EQ(file.substr(end), c.overlay);
        // What the old sections held is where it was.
        for (std::size_t i = 0; i + 1 < before.sections().size(); ++i)
            EXPECT_EQ(after.sections()[i].rawPointer, before.sections()[i].rawPointer);
    }
}

TEST(PeResources, ImagesTheWriterCannotRebuildFail)
{
    PeRecipe recipe;
    recipe.resources = sampleResources();
    // Puts .reloc behind .rsrc, which forces the path that appends a section and so needs room for
    // another 40-byte header.
    recipe.relocationsAfterResources = true;
    PeLayout layout;
    std::string full = buildPe(recipe, &layout);
    // The headers end right after the section table: no room for another header.
    put32(full, layout.optionalHeaderOffset + 60,
          layout.sectionTableOffset + 40 * layout.sectionCount);
    struct Case
    {
        const char *why;
        std::string file;
    };
    const Case cases[] = {
        {"no room for another section header", full},
        {"not a PE file", "MZ but nothing else of an executable"},
        {"cut inside its sections", buildPe(recipe).substr(0, 0x700)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::string file = c.file;
        const pm::Status status = pm::replacePeResources(file, sampleResources());
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.message().empty());
    }
}

TEST(PeResources, CertificateTableIsDroppedOnlyFromTheEnd)
{
    PeRecipe recipe;
    recipe.certificate = "signature";
    PeLayout layout;
    const std::string signedFile = buildPe(recipe, &layout);
    struct Case
    {
        const char *why;
        std::string file;
        std::size_t size; // expected size afterwards
        bool changed;
    };
    std::string moved = signedFile + "tail";
    // The first expected size is the table's own offset, which buildPe() stored in layout, since a
    // cut there removes the whole table. In the second case a cut would take the tail along, so
    // the size must stay.
    const Case cases[] = {
        {"at the end: cut off", signedFile, layout.certificateOffset, true},
        {"not at the end: only the entry cleared", moved, moved.size(), true},
        {"unsigned: untouched", buildPe({}), buildPe({}).size(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::string file = c.file;
        bool changed = false;
        ASSERT_TRUE(pm::dropCertificateTable(file, &changed).ok());
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(file.size(), c.size);
        pm::PeFile pe;
        ASSERT_TRUE(pe.read(resourceViewOf(file)).ok());
        EXPECT_EQ(pe.dataDirectory(4).address, 0u);
    }
}

TEST(IconFile, ReadsSoundFilesAndRefusesDamage)
{
    const std::string ico = buildIconFile({{16, 16, 32, false}, {0, 0, 32, true}});
    std::vector<pm::IconImage> images;
    ASSERT_TRUE(pm::parseIconFile(resourceViewOf(ico), images).ok());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[1].data.substr(1, 3), "PNG"); // kept compressed
    const std::string group = pm::buildIconGroup(images, 7);
    std::vector<std::uint16_t> ids;
    ASSERT_TRUE(pm::parseIconGroup(resourceViewOf(group), ids).ok());
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{7, 8}));
    // A group has a 6-byte header and 14 bytes per image, here 34. Entries in an icon file take
    // 16, because they end in a 4-byte offset where the group has a 2-byte id.
    EXPECT_EQ(group.size(), 6u + 2 * 14);

    struct Case
    {
        const char *why;
        std::function<void(std::string &)> damage;
    };
    // The image count is at byte 4 and the 16-byte entries start at 6, with the data size at +8
    // and the data offset at +12. So 6 + 16 + 8 = 30 is the size of the second image.
    const Case cases[] = {
        {"reserved not 0", [](std::string &b) { put16(b, 0, 1); }},
        {"a cursor file", [](std::string &b) { put16(b, 2, 2); }},
        {"no images", [](std::string &b) { put16(b, 4, 0); }},
        {"more entries than the file holds", [](std::string &b) { put16(b, 4, 900); }},
        {"an image past the end", [](std::string &b) { put32(b, 6 + 12, 0xFFFFFFF0u); }},
        {"an image longer than the file", [](std::string &b) { put32(b, 6 + 8, 0x7FFFFFFF); }},
        {"an empty image", [](std::string &b) { put32(b, 6 + 16 + 8, 0); }},
        {"images that name the same bytes again (65535 such would copy the file as often)",
         [](std::string &b) {
             put32(b, 6 + 16 + 8, static_cast<std::uint32_t>(b.size()));
             put32(b, 6 + 16 + 12, 0);
         }},
        {"cut short", [](std::string &b) { b.resize(b.size() - 4); }},
        {"only a header", [](std::string &b) { b.resize(4); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::string bytes = ico;
        c.damage(bytes);
        EXPECT_FALSE(pm::parseIconFile(resourceViewOf(bytes), images).ok());
    }
}

// The version resource writer gives back what a resource held, byte for byte
// for a sound one.
TEST(VersionResource, WrittenAgainReadsTheSame)
{
    PeVersionRecipe withStrings;
    withStrings.strings = {{"CompanyName", "Brackwater"}, {"ProductVersion", "6.1 beta"},
                           {"Comments", "odd"}};
    PeVersionRecipe plain;
    PeVersionRecipe noFixed;
    noFixed.withFixedInfo = false;
    noFixed.strings = {{"FileDescription", "x"}};
    for (const PeVersionRecipe &recipe : {withStrings, plain, noFixed}) {
        const std::string original = buildVersionResource(recipe);
        pm::VersionResource parsed;
        ASSERT_TRUE(pm::parseVersionResource(resourceViewOf(original), parsed).ok());
        const std::string written = pm::serializeVersionResource(parsed);
        // Comparing bytes also covers lengths, padding and the order of the blocks, which a
        // comparison of parsed values would miss.
        EXPECT_EQ(written, original);
    }
}
