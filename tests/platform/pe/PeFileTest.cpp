/*
 * Checks that a PE file held in memory is parsed into sections, imports, exports and version data,
 * and that broken input is refused without reading outside the buffer. PeFile::read must succeed
 * before the table readers are used. These report separately, so damage to the exports leaves the
 * imports readable, and findResource supplies the bytes that parseVersionResource turns into a
 * tree of blocks. One rich fixture is read whole, then with one field broken per row, and last cut
 * off at many lengths.
 */
#include "platform/pe/PeFile.h"
#include "platform/pe/VersionResource.h"

#include "fixtures/PeBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pm::test;

namespace {

// In both uses the string is a local declared before the PeFile, so the bytes outlive the reader
// that works on the view.
pm::ByteView viewOf(const std::string &bytes)
{
    return pm::ByteView(bytes.data(), bytes.size());
}

// Builds the fixture most tests here share, with one sample of each table variant: an import by
// name and one by ordinal ("#17"), an export with a name, one without, and one forwarded to
// another module. Expected values and damage rows depend on this content and its order, so a
// change here must be carried through to them.
PeRecipe fullLibrary(bool is64)
{
    PeRecipe recipe;
    recipe.is64 = is64;
    recipe.isDll = true;
    recipe.imports = {{"KERNEL32.dll", {"GetProcAddress", "#17"}},
                    {"ole32.dll", {"CoCreateInstance"}}};
    recipe.exportModuleName = "server.dll";
    recipe.exports = {{"DllRegisterServer", ""}, {"", ""}, {"Alias", "KERNEL32.Sleep"}};
    PeVersionRecipe version;
    version.file[0] = 6;
    version.file[1] = 1;
    version.file[2] = 7600;
    version.file[3] = 16385;
    version.product[0] = 2;
    version.strings = {{"ProductVersion", "2.0 beta"}, {"Empty", ""}};
    recipe.version = version;
    return recipe;
}

std::string utf16(const std::string &ascii)
{
    return pm::asciiKeyUtf16(ascii);
}

// Searches one level only and returns the first match, or null if there is none, so callers assert
// before they go deeper. The result points into the given vector and is valid as long as that
// vector is unchanged.
const pm::VersionBlock *child(const std::vector<pm::VersionBlock> &blocks, const std::string &key)
{
    for (const pm::VersionBlock &block : blocks) {
        if (block.keyUtf16 == utf16(key))
            return &block;
    }
    return nullptr;
}

} // namespace

TEST(PeFile, ReadsImportsExportsAndVersionOfBothWidths)
{
    for (bool is64 : {false, true}) {
        SCOPED_TRACE(is64 ? "PE32+" : "PE32");
        const std::string bytes = buildPe(fullLibrary(is64));
        pm::PeFile pe;
        ASSERT_TRUE(pe.read(viewOf(bytes)).ok());
        EXPECT_EQ(pe.is64Bit(), is64);
        EXPECT_EQ(pe.machine(), is64 ? 0x8664 : 0x14C);
        ASSERT_EQ(pe.sections().size(), 3u);
        EXPECT_EQ(pe.sections()[1].name, ".rdata");

        EXPECT_EQ(pe.importedModuleNames(),
                  (std::vector<std::string>{"KERNEL32.dll", "ole32.dll"}));
        std::vector<pm::PeImportedModule> imports;
        ASSERT_TRUE(pe.readImports(imports).ok());
        ASSERT_EQ(imports.size(), 2u);
        // The sizes are asserted, not just expected, because the indexing that follows would be
        // undefined on a shorter list.
        ASSERT_EQ(imports[0].symbols.size(), 2u);
        EXPECT_EQ(imports[0].symbols[0].name, "GetProcAddress");
        EXPECT_TRUE(imports[0].symbols[1].byOrdinal);
        EXPECT_EQ(imports[0].symbols[1].ordinal, 17);
        EXPECT_EQ(imports[1].symbols.at(0).name, "CoCreateInstance");

        pm::PeExportTable exports;
        ASSERT_TRUE(pe.readExports(exports).ok());
        EXPECT_EQ(exports.moduleName, "server.dll");
        ASSERT_EQ(exports.entries.size(), 3u);
        // Named entries in the table's (sorted) order, then the ordinal-only one.
        EXPECT_EQ(exports.entries[0].name, "Alias");
        EXPECT_EQ(exports.entries[0].forwarder, "KERNEL32.Sleep");
        // Ordinals follow the recipe's order, counted from 1: DllRegisterServer is 1, the nameless
        // entry 2 and Alias 3. Sorting by name changes the position in the list but not the
        // ordinal.
        EXPECT_EQ(exports.entries[0].ordinal, 3u);
        EXPECT_EQ(exports.entries[1].name, "DllRegisterServer");
        EXPECT_EQ(exports.entries[1].address, 0x1000u);
        EXPECT_TRUE(exports.entries[1].forwarder.empty());
        EXPECT_EQ(exports.entries[2].name, "");
        EXPECT_EQ(exports.entries[2].ordinal, 2u);

        pm::ByteView data;
        // Resource type 16 is the version resource, and 1 is its usual id.
        ASSERT_TRUE(pe.findResource(16, 1, data).ok());
        pm::VersionResource version;
        ASSERT_TRUE(pm::parseVersionResource(data, version).ok());
        EXPECT_FALSE(version.damaged);
        ASSERT_TRUE(version.fixed.has_value());
        // Each 32-bit value packs two version parts, the first in the high half. For
        // 6.1.7600.16385 that gives 0x0006 and 0x0001 here, then 7600 = 0x1DB0 and 16385 = 0x4001
        // in the next line.
        EXPECT_EQ(version.fixed->fileVersionMS, 0x00060001u);
        EXPECT_EQ(version.fixed->fileVersionLS, 0x1DB04001u);
        EXPECT_EQ(version.fixed->productVersionMS, 0x00020000u);
        const pm::VersionBlock *strings = child(version.blocks, "StringFileInfo");
        ASSERT_NE(strings, nullptr);
        // The key joins language 0409 and code page 04b0 in hexadecimal. The strings hang one
        // level below it, so the search goes down block by block.
        const pm::VersionBlock *table = child(strings->children, "040904b0");
        ASSERT_NE(table, nullptr);
        const pm::VersionBlock *product = child(table->children, "ProductVersion");
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->value, utf16("2.0 beta"));
        ASSERT_NE(child(table->children, "Empty"), nullptr);
        EXPECT_EQ(child(table->children, "Empty")->value, "");
        const pm::VersionBlock *vars = child(version.blocks, "VarFileInfo");
        ASSERT_NE(vars, nullptr);
        ASSERT_NE(child(vars->children, "Translation"), nullptr);
        // Two little-endian 16-bit words, 0x0409 and 0x04B0: the same pair that names the string
        // table above.
        EXPECT_EQ(child(vars->children, "Translation")->value, std::string("\x09\x04\xB0\x04", 4));
    }
}

TEST(PeFile, ImageWithoutTablesReadsEmpty)
{
    const std::string bytes = buildPe({});
    pm::PeFile pe;
    ASSERT_TRUE(pe.read(viewOf(bytes)).ok());
    std::vector<pm::PeImportedModule> imports;
    // A missing import or export table is a normal file, so reading it succeeds with an empty
    // result. A missing resource is an error instead, because the caller asked for a particular
    // one.
    EXPECT_TRUE(pe.readImports(imports).ok());
    EXPECT_TRUE(imports.empty());
    pm::PeExportTable exports;
    EXPECT_TRUE(pe.readExports(exports).ok());
    EXPECT_TRUE(exports.entries.empty());
    EXPECT_FALSE(pe.hasExportTable());
    pm::ByteView data;
    EXPECT_FALSE(pe.findResource(16, 1, data).ok());
}

// Damaged and lying files: each row breaks one field of a sound fixture and
// names the reader that must refuse it (and how), or that must read on safely.
namespace {

// Names the stage at which a damaged row must stop. Two values are not refusals: NoImports means
// the headers read but no module name is found, and VersionCutShort means parsing succeeds with
// the damaged flag set.
enum class Expect {
    HeadersRefused,
    ImportsRefused,
    ExportsRefused,
    ResourceRefused,
    VersionRefused,
    VersionCutShort,
    NoImports
};

// One row of the damage table. The damage function gets the finished bytes and the layout that
// says where each table landed; messagePart must occur in the error text and is left empty where
// no error is expected.
struct DamageCase
{
    const char *why;
    bool is64;
    std::function<void(std::string &, const PeLayout &)> damage;
    Expect expect;
    const char *messagePart;
};

// Gives the file position of a byte offset within a section's 40-byte header. Sections count from
// 0, so section 1 is .rdata; field 16 is its raw size and field 20 its raw data position.
std::uint32_t sectionField(const PeLayout &layout, int section, int field)
{
    return layout.sectionTableOffset + 40 * section + field;
}

} // namespace

TEST(PeFile, DamagedFilesGiveErrorsNotCrashes)
{
    // Offsets added to the layout are field positions fixed by the PE format. For the last row,
    // the version root has a 6-byte header and a 32-byte key, 38 bytes padded to 40; the 52-byte
    // fixed part ends at 92, where the first child starts.
    const DamageCase cases[] = {
        {"header offset beyond the file", false,
         [](std::string &b, const PeLayout &) { put32(b, 60, 0xFFFFFFF0u); },
         Expect::HeadersRefused, "beyond the end"},
        {"section count beyond the file", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.peOffset + 6, 0xFFFF); },
         Expect::HeadersRefused, "section table"},
        {"optional header larger than the file", true,
         [](std::string &b, const PeLayout &l) { put16(b, l.peOffset + 20, 0xFFFF); },
         Expect::HeadersRefused, "optional header"},
        {"unknown optional header kind", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.optionalHeaderOffset, 0x107); },
         Expect::HeadersRefused, "0x0107"},
        {"no directories declared", false,
         [](std::string &b, const PeLayout &l) { put32(b, l.dataDirectoryOffset - 4, 0); },
         Expect::NoImports, ""},
        {"import name outside every section", false,
         [](std::string &b, const PeLayout &l) {
             // The module name's address is at byte 12 of the 20-byte import descriptor.
             put32(b, l.importTableOffset + 12, 0x7FFFFFF0u);
         },
         Expect::ImportsRefused, "lies outside"},
        {"import lookup list outside every section", true,
         [](std::string &b, const PeLayout &l) { put32(b, l.importTableOffset, 0x7FFFFFF0u); },
         Expect::ImportsRefused, "run past"},
        {".rdata raw data beyond the file", false,
         [](std::string &b, const PeLayout &l) { put32(b, sectionField(l, 1, 20), 0x10000000u); },
         Expect::NoImports, ""},
        {".rdata cut short in the middle of the descriptors", false,
         [](std::string &b, const PeLayout &l) { put32(b, sectionField(l, 1, 16), 10); },
         Expect::NoImports, ""},
        {"export name count lies", true,
         [](std::string &b, const PeLayout &l) {
             // The name count is at byte 24. With 4 bytes per name, 0x40000000 * 4 wraps to 0 in
             // 32 bits, so a size check done in that width would let the lie pass.
             put32(b, l.exportTableOffset + 24, 0x40000000u);
         },
         Expect::ExportsRefused, "claims"},
        {"export function count lies", false,
         [](std::string &b, const PeLayout &l) {
             put32(b, l.exportTableOffset + 20, 0xFFFFFFFFu);
         },
         Expect::ExportsRefused, "claims"},
        {"export ordinal beyond the function list", false,
         [](std::string &b, const PeLayout &l) { put32(b, l.exportTableOffset + 20, 1); },
         Expect::ExportsRefused, "refers to function"},
        {"export names outside every section", false,
         [](std::string &b, const PeLayout &l) {
             put32(b, l.exportTableOffset + 32, 0x00900000u);
         },
         Expect::ExportsRefused, "claims"},
        {"export table address outside every section", false,
         [](std::string &b, const PeLayout &l) { put32(b, l.dataDirectoryOffset, 0x00900000u); },
         Expect::ExportsRefused, "lies outside"},
        {"resource entry count lies", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.resourceOffset + 14, 0xFFFF); },
         Expect::ResourceRefused, "entries"},
        {"resource subdirectory offset outside the file", false,
         [](std::string &b, const PeLayout &l) { put32(b, l.resourceOffset + 20, 0xFFFFFFF0u); },
         Expect::ResourceRefused, "outside"},
        {"resource subdirectories looping to the root", false,
         [](std::string &b, const PeLayout &l) {
             // A directory with one entry takes 16 + 8 = 24 bytes, so this is the second
             // directory, and + 20 is its entry's offset word. The high bit marks a subdirectory
             // and the remaining 0 is the root, so following entries without a limit would go
             // round forever.
             put32(b, l.resourceOffset + 24 + 20, 0x80000000u);
         },
         Expect::ResourceRefused, "damaged"},
        {"version data size lies", true,
         [](std::string &b, const PeLayout &l) {
             // Three directories of 24 bytes, for type, id and language, put the data entry at 72,
             // with its size at byte 4. A size this close to 2^32 can wrap when added to a
             // position, which would make the end look small.
             put32(b, l.resourceOffset + 72 + 4, 0xFFFFFFF0u);
         },
         Expect::ResourceRefused, "outside"},
        {"version root length beyond its data", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.versionDataOffset, 0xFFFF); },
         Expect::VersionRefused, "version block"},
        {"version root key is not VS_VERSION_INFO", false,
         [](std::string &b, const PeLayout &l) { b[l.versionDataOffset + 6] = 'X'; },
         Expect::VersionRefused, "version block"},
        {"version fixed part longer than the block", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.versionDataOffset + 2, 0xFFF0); },
         Expect::VersionRefused, "fixed part"},
        {"version child length beyond its parent", false,
         [](std::string &b, const PeLayout &l) { put16(b, l.versionDataOffset + 92, 0xFFF0); },
         Expect::VersionCutShort, ""},
    };

    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.why);
        PeLayout layout;
        // Rebuilt for each row so that damage does not add up, and with a fresh layout because the
        // width moves the offsets.
        std::string bytes = buildPe(fullLibrary(c.is64), &layout);
        c.damage(bytes, layout);
        // The damaged file is copied to a buffer of its exact size, so that a
        // read past its end shows up under the address sanitizer.
        const std::unique_ptr<char[]> exact(new char[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        const pm::ByteView view(exact.get(), bytes.size());

        pm::PeFile pe;
        const pm::Status headers = pe.read(view);
        // Without sound headers there are no tables to look up, so such a row ends here.
        if (c.expect == Expect::HeadersRefused) {
            EXPECT_FALSE(headers.ok());
            EXPECT_NE(headers.message().find(c.messagePart), std::string::npos)
                << headers.message();
            continue;
        }
        ASSERT_TRUE(headers.ok()) << headers.message();
        std::vector<pm::PeImportedModule> imports;
        // The readers run on each remaining row, not just the one its damage aims at, so that a
        // stray read in another reader also shows up.
        const pm::Status importStatus = pe.readImports(imports);
        pm::PeExportTable exports;
        const pm::Status exportStatus = pe.readExports(exports);
        pm::ByteView data;
        const pm::Status resourceStatus = pe.findResource(16, 1, data);
        pm::VersionResource version;
        // Parsing needs bytes that were found. Otherwise the resource error is passed on, so a
        // version status is not mistaken for success.
        const pm::Status versionStatus =
            resourceStatus.ok() ? pm::parseVersionResource(data, version) : resourceStatus;
        switch (c.expect) {
        case Expect::ImportsRefused:
            EXPECT_FALSE(importStatus.ok());
            EXPECT_NE(importStatus.message().find(c.messagePart), std::string::npos)
                << importStatus.message();
            break;
        case Expect::NoImports:
            // The name list carries no status, so a table that cannot be reached shows as an empty
            // list.
            EXPECT_TRUE(pe.importedModuleNames().empty());
            break;
        case Expect::ExportsRefused:
            EXPECT_FALSE(exportStatus.ok());
            EXPECT_NE(exportStatus.message().find(c.messagePart), std::string::npos)
                << exportStatus.message();
            EXPECT_TRUE(importStatus.ok()) << "the other tables still read";
            break;
        case Expect::ResourceRefused:
            EXPECT_FALSE(resourceStatus.ok());
            EXPECT_NE(resourceStatus.message().find(c.messagePart), std::string::npos)
                << resourceStatus.message();
            break;
        case Expect::VersionRefused:
            // Asserted first, so that the refusal checked next comes from the version parser and
            // not from the resource lookup.
            ASSERT_TRUE(resourceStatus.ok()) << resourceStatus.message();
            EXPECT_FALSE(versionStatus.ok());
            EXPECT_NE(versionStatus.message().find(c.messagePart), std::string::npos)
                << versionStatus.message();
            break;
        case Expect::VersionCutShort:
            ASSERT_TRUE(versionStatus.ok()) << versionStatus.message();
            // A bad child costs only what lies from it on; the root and its fixed part were read
            // before it.
            EXPECT_TRUE(version.damaged);
            EXPECT_TRUE(version.fixed.has_value()) << "the fixed part is kept";
            break;
        // Handled before the switch; listed so that the switch names each value of the enum.
        case Expect::HeadersRefused:
            break;
        }
    }
}

TEST(PeFile, EveryTruncationIsReadSafely)
{
    for (bool is64 : {false, true}) {
        const std::string whole = buildPe(fullLibrary(is64));
        // Steps of 7 share no factor with the format's 2- and 4-byte alignment, so cuts also fall
        // inside fields: 0, 7, 14 and 21 leave remainders 0, 3, 2 and 1 modulo 4.
        for (std::size_t length = 0; length < whole.size(); length += 7) {
            const std::unique_ptr<char[]> exact(new char[length + 1]);
            std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length),
                      exact.get());
            pm::PeFile pe;
            if (!pe.read(pm::ByteView(exact.get(), length)).ok())
                continue;
            std::vector<pm::PeImportedModule> imports;
            const bool importsRead = pe.readImports(imports).ok();
            // What is read is either all there or refused, never made up.
            if (importsRead && !imports.empty()) {
                EXPECT_EQ(imports[0].name, "KERNEL32.dll") << "cut at " << length;
            }
            // Exports and version data may read or be refused depending on the cut, so their
            // status is dropped on purpose; what counts is that the calls return without a bad
            // read.
            pm::PeExportTable exports;
            (void)pe.readExports(exports);
            pm::ByteView data;
            pm::VersionResource version;
            if (pe.findResource(16, 1, data).ok())
                (void)pm::parseVersionResource(data, version);
        }
    }
}
