/*
 * Checks how executables are told apart by their bytes and how addresses inside a PE image turn
 * into pointers. Fixtures are built in memory, written to a temporary directory and opened by
 * path. Status and type are separate answers: status 1 means the file could not be mapped, 2 that
 * its content was refused, and 0 that the MZ header was accepted, though the type may still be 0.
 * CPEImage is stricter and gives status 2 to an executable that is not a sound PE file.
 */
#include "platform/pe/CExecutableType.h"
#include "platform/pe/CPEImage.h"

#include "fixtures/PeBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pm::test;

namespace {

struct ClassifyCase
{
    const char *why;
    std::string bytes;
    int status;
    int type;
    const char *typeName;
};

// The 32-bit field at byte 60 of the MZ header holds the position of the newer header. The string
// is taken by value, so the stub shared by several rows stays unchanged.
std::string withHeaderOffset(std::string bytes, std::uint32_t offset)
{
    put32(bytes, 60, offset);
    return bytes;
}

} // namespace

TEST(ExecutableType, ClassifiesByHeaders)
{
    std::string noMz = buildPe({});
    noMz[0] = 'X';
    std::string peWithoutZeros = buildPe({});
    // The signature fills bytes 0x80 to 0x83 as P, E, 0, 0. Spoiling its last byte leaves the
    // letters intact, so a check of the letters alone would wrongly accept this row.
    peWithoutZeros[0x83] = 'x';
    const std::string stub = buildNewHeaderStub("NE");
    PeRecipe wide;
    wide.is64 = true;

    // The stub ends at 0xC0. Offset 0x80 + 0x40 is that end, where no signature byte is left,
    // while 0x80 + 0x3F = 0xBF leaves one byte of the two needed.
    const ClassifyCase cases[] = {
        {"32 bytes are too few for an MZ header", buildDosProgram().substr(0, 32), 2, 0,
         "Invalid"},
        {"63 bytes are still too few", buildDosProgram().substr(0, 63), 2, 0, "Invalid"},
        {"no MZ signature", noMz, 2, 0, "Invalid"},
        {"relocation table at 28 is MS-DOS", buildDosProgram(), 0, 1, "DOS"},
        {"16-bit Windows program", stub, 0, 2, "NE"},
        {"virtual device driver", buildNewHeaderStub("LE"), 0, 3, "VXD"},
        {"OS/2 program", buildNewHeaderStub("LX"), 0, 4, "LX"},
        {"32-bit PE", buildPe({}), 0, 5, "PE"},
        {"64-bit PE", buildPe(wide), 0, 5, "PE"},
        {"header offset beyond the file", withHeaderOffset(stub, 0x7FFFFFF0), 0, 0, "Invalid"},
        {"header offset at the very end", withHeaderOffset(stub, 0x80 + 0x40), 0, 0, "Invalid"},
        {"only one byte of the signature in the file", withHeaderOffset(stub, 0x80 + 0x3F), 0, 0,
         "Invalid"},
        {"PE without its two zero bytes", peWithoutZeros, 0, 0, "Invalid"},
        {"PE signature cut short by the file's end", buildPe({}).substr(0, 0x83), 0, 0, "Invalid"},
    };
    TempDir dir;
    for (const ClassifyCase &c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes(dir.file("probe"), c.bytes);
        CExecutableType probe(dir.file("probe"));
        EXPECT_EQ(probe.GetStatus(), c.status);
        EXPECT_EQ(probe.GetType(), c.type);
        EXPECT_STREQ(probe.GetTypeName(), c.typeName);
    }
}

TEST(ExecutableType, FilesThatCannotBeMappedAreStatusOne)
{
    TempDir dir;
    writeBytes(dir.file("empty.exe"), "");
    std::filesystem::create_directory(dir.file("folder.exe"));
    writeBytes(dir.file("plain"), "x");
    for (const std::string &path : {dir.file("missing.exe"), dir.file("empty.exe"),
                                    dir.file("folder.exe"), dir.file("plain/below-a-file.exe")}) {
        SCOPED_TRACE(path);
        CExecutableType probe(path);
        EXPECT_EQ(probe.GetStatus(), 1);
        EXPECT_EQ(probe.GetType(), 0);
        EXPECT_EQ(probe.GetHeaderOffset(), -1);
    }
    // Status 1 covers both failures below; the state tells a file that opened but could not be
    // mapped from one that never opened.
    CExecutableType empty(dir.file("empty.exe"));
    EXPECT_EQ(empty.GetState(), CMappedFile::MappingFailed) << "an empty file cannot be mapped";
    CExecutableType missing(dir.file("missing.exe"));
    EXPECT_EQ(missing.GetState(), CMappedFile::NotOpened);
}

TEST(PEImage, DataDirectoriesAndAddressesOfBothWidths)
{
    for (bool is64 : {false, true}) {
        SCOPED_TRACE(is64 ? "PE32+" : "PE32");
        PeRecipe recipe;
        recipe.is64 = is64;
        recipe.isDll = true;
        recipe.imports = {{"KERNEL32.dll", {"Sleep"}}};
        recipe.exportModuleName = "x.dll";
        recipe.exports = {{"DllRegisterServer", ""}};
        PeLayout layout;
        const std::string bytes = buildPe(recipe, &layout);
        TempDir dir;
        writeBytes(dir.file("x.dll"), bytes);

        CPEImage image(dir.file("x.dll"));
        ASSERT_TRUE(image.IsPE()) << image.GetErrorText();
        EXPECT_EQ(image.GetPE().is64Bit(), is64);
        EXPECT_EQ(image.GetDataDirectorySize(1), 40) << "one descriptor and the terminator";
        // Directories are numbered 0 to 15, so 16 is the first index past the table.
        EXPECT_EQ(image.GetDataDirectorySize(16), -1);
        EXPECT_EQ(image.GetDataDirectoryData(1), image.GetView() + layout.importTableOffset);
        EXPECT_EQ(image.GetDataDirectoryData(0), image.GetView() + layout.exportTableOffset);
        EXPECT_EQ(image.GetDataDirectoryData(2), nullptr) << "no resources: address 0";
        EXPECT_EQ(image.GetDataDirectoryData(99), nullptr);
        // Section headers are 40 bytes long and keep the raw data position at byte 20, so + 40 +
        // 20 reads it from the second header, whose section starts at address 0x2000.
        EXPECT_EQ(image.RvaToPointer(0x2000),
                  image.GetView() + get32(bytes, layout.sectionTableOffset + 40 + 20));
        EXPECT_EQ(image.RvaToPointer(0x1FFF), nullptr) << "past .text's virtual size";
        EXPECT_EQ(image.RvaToPointer(0x500000), nullptr);

        // After closing, lookups that worked above must fail, since a pointer into the old view
        // would dangle.
        image.Close();
        EXPECT_FALSE(image.IsPE());
        EXPECT_EQ(image.RvaToPointer(0x2000), nullptr);
        EXPECT_EQ(image.GetDataDirectorySize(1), -1);
    }
}

TEST(PEImage, OtherExecutablesAreNotPE)
{
    TempDir dir;
    writeBytes(dir.file("a.exe"), buildNewHeaderStub("NE"));
    CPEImage ne(dir.file("a.exe"));
    EXPECT_EQ(ne.GetStatus(), 2);
    EXPECT_EQ(ne.GetType(), 2);
    EXPECT_FALSE(ne.IsPE());

    PeLayout layout;
    std::string lying = buildPe({}, &layout);
    // The section count follows the 4-byte signature and the 2-byte machine field. 500 headers of
    // 40 bytes claim 20000 bytes, but the signature stays intact, hence type 5 beside status 2
    // below.
    put16(lying, layout.peOffset + 6, 500);
    writeBytes(dir.file("b.exe"), lying);
    CPEImage damaged(dir.file("b.exe"));
    EXPECT_EQ(damaged.GetStatus(), 2) << "a section table beyond the file is not a PE file";
    EXPECT_EQ(damaged.GetType(), 5);
    EXPECT_NE(damaged.GetErrorText().find("section table"), std::string::npos);
    EXPECT_EQ(damaged.GetDataDirectoryData(1), nullptr);
}
