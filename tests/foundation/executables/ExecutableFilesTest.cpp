/*
 * Checks how version numbers are read from PE files and how self-registering libraries are
 * recognised, using images built in memory and written to a temporary folder. Most cases stand in
 * tables whose rows carry their own reason, shown when a check fails. Damaged images are made by
 * building a good one and overwriting a few bytes at offsets that buildPe reports through
 * PeLayout. The registration tests put a FakeSettings in place of the project's settings through a
 * scoped override, which must be active while IsSelfRegisteringFile runs.
 */
#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/executables/SelfRegisteringFile.h"

#include "fixtures/PeBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pm::test;

namespace {

PeRecipe versioned(PeVersionRecipe version, bool is64 = false)
{
    PeRecipe recipe;
    recipe.is64 = is64;
    recipe.version = std::move(version);
    return recipe;
}

// The four numbers are the file version. The product version is always 2.5, unlike any file
// version used here, so a mix-up of the two shows.
PeVersionRecipe version(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    PeVersionRecipe v;
    v.file[0] = a;
    v.file[1] = b;
    v.file[2] = c;
    v.file[3] = d;
    v.product[0] = 2;
    v.product[1] = 5;
    return v;
}

} // namespace

TEST(FileVersion, ReadsTheFixedVersionOfExecutables)
{
    PeVersionRecipe withStrings = version(6, 1, 7600, 16385);
    withStrings.strings = {{"FileVersion", "9.9.9.9"},
                           {"ProductVersion", "6.1 (win7_rtm)"},
                           {"PrivateBuild", "nightly"}};
    PeVersionRecipe upperKey = version(1, 0, 0, 0);
    // The hexadecimal key of the string table must be found whatever the case of its letters.
    upperKey.tableKey = "040904B0";
    upperKey.strings = {{"ProductVersion", "one"}};
    PeVersionRecipe emptyProduct = version(1, 0, 0, 0);
    emptyProduct.strings = {{"ProductVersion", ""}};
    PeVersionRecipe noTranslation = version(3, 0, 0, 0);
    noTranslation.withTranslation = false;
    noTranslation.strings = {{"ProductVersion", "3"}};
    PeVersionRecipe noFixed = version(1, 0, 0, 0);
    noFixed.withFixedInfo = false;

    PeLayout layout;
    std::string damagedRoot = buildPe(versioned(version(1, 2, 3, 4)), &layout);
    // A version resource starts with its own length in 16 bits. 0xFFFF claims 65535 bytes there,
    // and the reader must give empty texts instead of following it.
    put16(damagedRoot, layout.versionDataOffset, 0xFFFF);
    std::string oldDosHeader = buildPe(versioned(version(4, 3, 2, 1)));
    // Offset 24 of the DOS header holds the place of the relocation table. A zero there must not
    // keep the reader from going on to the PE header.
    put16(oldDosHeader, 24, 0);

    struct Case
    {
        const char *why;
        std::string name;
        std::string bytes;
        std::string file, product, privateBuild;
    } const cases[] = {
        {"the fixed version, whatever the strings say", "win7.dll",
         buildPe(versioned(withStrings)), "6.1.7600.16385", "6.1 (win7_rtm)", "nightly"},
        {"a 64-bit image", "x64.dll", buildPe(versioned(version(1, 2, 3, 4), true)), "1.2.3.4",
         "2.5.0.0", ""},
        {"the largest parts", "max.exe", buildPe(versioned(version(65535, 0, 0, 65535))),
         "65535.0.0.65535", "2.5.0.0", ""},
        {"string table key in upper case", "upper.dll", buildPe(versioned(upperKey)), "1.0.0.0",
         "one", ""},
        {"empty product text gives the fixed product version", "empty.dll",
         buildPe(versioned(emptyProduct)), "1.0.0.0", "2.5.0.0", ""},
        {"no translation table: no texts", "notrans.dll", buildPe(versioned(noTranslation)),
         "3.0.0.0", "", ""},
        {"no fixed part", "nofixed.dll", buildPe(versioned(noFixed)), "", "", ""},
        {"no version resource", "plain.exe", buildPe({}), "", "", ""},
        {"damaged version resource", "damaged.dll", damagedRoot, "", "", ""},
        {"an MZ header of the old kind still leads to the PE header", "old.exe", oldDosHeader,
         "4.3.2.1", "2.5.0.0", ""},
        {"a text file", "readme.txt",
         "Just some text that is long enough to pass 64 bytes, really.....", "", "", ""},
    };
    TempDir dir;
    // One const object reads all the files, so no result may depend on the file before it.
    const CBWGetFileVersionInfo info;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes(dir.file(c.name), c.bytes);
        EXPECT_EQ(info.GetFileVersion(dir.file(c.name)), c.file);
        EXPECT_EQ(info.GetProductVersion(dir.file(c.name)), c.product);
        EXPECT_EQ(info.GetPrivateBuild(dir.file(c.name)), c.privateBuild);
    }
    // A missing file gives an empty text, the same answer as a file without a version.
    EXPECT_EQ(info.GetFileVersion(dir.file("missing.dll")), "");

    // Paths of any length: this one is longer than the 256 bytes Windows gives it.
    const std::string deep =
        dir.path() + "/" + std::string(200, 'd') + "/" + std::string(100, 'e');
    // Two folder names of 200 and 100 characters stay within the usual limit for one name, while
    // the whole path passes 300.
    std::filesystem::create_directories(deep);
    writeBytes(deep + "/win7.dll", buildPe(versioned(withStrings)));
    EXPECT_EQ(info.GetFileVersion(deep + "/win7.dll"), "6.1.7600.16385");
}

namespace {

class FakeSettings : public pm::SelfRegistrationSettings
{
public:
    std::string folder;
    std::vector<std::string> ignored;

    // The folder stands as it is; the rest of the path is stored text.
    pm::HostPath expandDesignTimeConstants(std::string_view path) override
    {
        // "%SystemFolder%\server.dll" leaves "\server.dll", whose backslash is a separator in
        // stored text. The leading slash is then removed so that the rest joins below the folder.
        // The constant is recognised only at the start of the text and in this letter case.
        constexpr std::string_view constant = "%SystemFolder%";
        if (!path.starts_with(constant))
            return pm::HostPath::fromStoredText(path);
        std::string rest = pm::HostPath::fromStoredText(path.substr(constant.size())).native();
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        return pm::HostPath::fromNative(folder) / rest;
    }
    std::vector<std::string> ignoredLibraries() override { return ignored; }
};

PeRecipe server(bool is64, std::vector<PeExportEntry> exports)
{
    PeRecipe recipe;
    recipe.is64 = is64;
    recipe.isDll = true;
    recipe.exportModuleName = "server.dll";
    recipe.exports = std::move(exports);
    recipe.withExportTable = true;
    return recipe;
}

} // namespace

// Three outcomes are told apart: true; false with the code left alone, for files that are ignored
// or lack a library's extension; and false with a code that gives the reason. The codes are 2 for
// no such file, 193 for an image that cannot be read and 127 for an export that is not there.
TEST(SelfRegisteringFile, TellsServersByTheirExportTable)
{
    TempDir dir;
    const std::vector<PeExportEntry> registering = {{"DllRegisterServer", ""},
                                                   {"DllUnregisterServer", ""}};
    PeLayout layout;
    std::string damagedExports = buildPe(server(false, registering), &layout);
    // Offset 24 of the export directory is the number of names. This count is far more than the
    // file can hold, so the table counts as damaged (193), unlike an image with no table at all
    // (127).
    put32(damagedExports, layout.exportTableOffset + 24, 0x7FFFFFFF);
    writeBytes(dir.file("server.dll"), buildPe(server(false, registering)));
    writeBytes(dir.file("WIDE.OCX"), buildPe(server(true, registering)));
    writeBytes(dir.file("server.exe"), buildPe(server(false, registering)));
    writeBytes(dir.file("ignored.dll"), buildPe(server(false, registering)));
    writeBytes(dir.file("other.dll"),
               buildPe(server(false, {{"DllGetClassObject", ""}, {"", ""}})));
    writeBytes(dir.file("noexports.dll"), buildPe({}));
    writeBytes(dir.file("damaged.dll"), damagedExports);
    writeBytes(dir.file("text.dll"), std::string(200, 't'));
    writeBytes(dir.file("empty.ocx"), "");
    // The text after the name forwards the export to another library. No real.dll exists in this
    // folder, while "Server" in the next file leads to the server.dll written above, though its
    // case differs.
    writeBytes(dir.file("forwarded.dll"),
               buildPe(server(false, {{"DllRegisterServer", "real.DllRegisterServer"}})));
    writeBytes(dir.file("forwardedhere.dll"),
               buildPe(server(false, {{"DllRegisterServer", "Server.DllRegisterServer"}})));
    std::filesystem::create_directory(dir.file("folder.dll"));

    FakeSettings settings;
    settings.folder = dir.path();
    settings.ignored = {"IGNORED.DLL", "gone.dll"};
    // Differs from the codes expected below, so a call that writes nothing to its output can be
    // seen.
    constexpr unsigned untouched = 999;
    struct Case
    {
        const char *why;
        std::string path;
        bool result;
        unsigned code;
    } const cases[] = {
        {"a server", dir.file("server.dll"), true, untouched},
        {"a 64-bit control, extension in capitals", dir.file("WIDE.OCX"), true, untouched},
        {"design-time constants are expanded", "%SystemFolder%/server.dll", true, untouched},
        {"a forwarded export counts when its library is there", dir.file("forwardedhere.dll"),
         true, untouched},
        {"a forwarded export to a library that is missing", dir.file("forwarded.dll"), false, 127},
        {"an .exe server is not a library", dir.file("server.exe"), false, untouched},
        {"ignored in another letter case", dir.file("ignored.dll"), false, untouched},
        {"ignored, without even looking for the file", dir.file("gone.dll"), false, untouched},
        {"missing file", dir.file("missing.dll"), false, 2},
        {"a folder in place of the file", dir.file("folder.dll"), false, 2},
        {"not an executable", dir.file("text.dll"), false, 193},
        {"an empty file", dir.file("empty.ocx"), false, 193},
        {"damaged export table", dir.file("damaged.dll"), false, 193},
        {"no export table", dir.file("noexports.dll"), false, 127},
        {"other exports only", dir.file("other.dll"), false, 127},
    };
    {
        // The settings hold for this block alone; the check after it runs without them, and
        // ignored.dll then counts as a server.
        pm::ScopedOverride<pm::SelfRegistrationSettings> project(settings);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.why);
            unsigned code = untouched;
            EXPECT_EQ(IsSelfRegisteringFile(c.path, code), c.result);
            EXPECT_EQ(code, c.code);
        }
    }
    unsigned code = untouched;
    EXPECT_TRUE(IsSelfRegisteringFile(dir.file("ignored.dll"), code))
        << "no settings: nothing ignored";
}

TEST(SelfRegisteringFile, ALibraryBelowAFolderWhoseNameHoldsABackslashIsItself)
{
    // "x\y" is one folder here; the libraries in "x/y" are others.
    TempDir dir;
    std::filesystem::create_directories(dir.file("x\\y"));
    std::filesystem::create_directories(dir.file("x/y"));
    const std::vector<PeExportEntry> registering = {{"DllRegisterServer", ""}};
    writeBytes(dir.file("x\\y/server.dll"), buildPe(server(false, registering)));
    writeBytes(dir.file("x\\y/forwarded.dll"),
               buildPe(server(false, {{"DllRegisterServer", "Server.DllRegisterServer"}})));
    // Decoys: taking the folder's backslash for a separator would lead to these, which are not
    // executables.
    writeBytes(dir.file("x/y/server.dll"), "not a library");
    writeBytes(dir.file("x/y/forwarded.dll"), "not a library");

    FakeSettings settings;
    // The backslash in this folder name is an ordinary character, while the one in the stored
    // paths below separates folder and file. The two must not be treated alike.
    settings.folder = dir.file("x\\y");
    pm::ScopedOverride<pm::SelfRegistrationSettings> project(settings);
    const struct
    {
        const char *why;
        const char *path;
    } rows[] = {
        {"its own export", "%SystemFolder%\\server.dll"},
        {"an export forwarded to a library beside it", "%SystemFolder%\\forwarded.dll"},
    };
    for (const auto &row : rows) {
        unsigned code = 0;
        EXPECT_TRUE(IsSelfRegisteringFile(row.path, code)) << row.why;
        EXPECT_EQ(code, 0u) << row.why;
    }
}
