/*
 * Tests writing version strings, icons and a manifest into launcher executables, and reading them
 * back. PeBuilder makes small PE files in memory; each is written to a TempDir, edited there
 * through the functions under test and then checked. Successful edits are read with the program's
 * own PE reader and, when present, with pefile and wrestool, so a file that only its own writer
 * understands would not pass. Failure cases compare codes and message beginnings, and check that
 * the file was left byte for byte as it was.
 */
#include "builder/executable/CBWResourceReplace.h"
#include "builder/executable/CManifestInjection.h"
#include "builder/executable/ResourceEditing.h"
#include "builder/executable/ResourceStamping.h"

#include "BuildTestSupport.h"
#include "fixtures/PeBuilder.h"
#include "foundation/files/CDirectoryManager.h"
#include "project/build/CBuildConfig.h"
#include "platform/pe/PeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace pm::test;

namespace {

// The old version differs from what everyText stamps, so a value that was not replaced is noticed.
// OriginalFilename has no counterpart in the settings and must survive stamping.
PeVersionRecipe launcherVersion()
{
    PeVersionRecipe version;
    version.file[0] = 9;
    version.product[0] = 9;
    version.strings = {{"CompanyName", "Old Company"},
                       {"OriginalFilename", "w32wiz.exe"},
                       {"ProductVersion", "9.9.9.9"},
                       {"FileVersion", "9.0.0.0"}};
    return version;
}

// The common starting point for most cases; callers alter a copy to get other layouts. is64
// switches from PE32 to PE32+.
PeRecipe launcher(bool is64 = false)
{
    PeRecipe recipe;
    recipe.is64 = is64;
    recipe.version = launcherVersion();
    recipe.resources = sampleResources(); // icons 1 and 2 in group 101, two manifests
    return recipe;
}

// Sets each version text to a different value, so a swap between two strings would be seen. The
// file version has only two parts on purpose, to show that it is filled up to 2.1.0.0. The icon
// stays off until a test asks for it.
pm::ResourceStampSettings everyText()
{
    pm::ResourceStampSettings s;
    s.stampResources = true;
    s.comments = "Comment";
    s.companyName = "Brackwater Ltd";
    s.fileDescription = "Setup of Tarn";
    s.internalName = "tarn";
    s.copyright = "\xC2\xA9 2026 Brackwater"; // "©": written as UTF-16, not through a code page
    s.trademarks = "Tarn\xE2\x84\xA2";
    s.productName = "Tarn";
    s.privateBuild = "private";
    s.specialBuild = "special";
    s.fileVersion = "2.1";
    s.productVersion = "3.4.5.6";
    return s;
}

// The resources of a stamped file as "type name language" lines.
std::set<std::string> resourceLines(const std::string &path)
{
    const std::string bytes = readBytes(path);
    pm::PeFile pe;
    EXPECT_TRUE(pe.read(pm::ByteView(bytes.data(), bytes.size())).ok());
    std::vector<pm::PeResource> resources;
    EXPECT_TRUE(pe.readResources(resources).ok());
    std::set<std::string> lines;
    for (const pm::PeResource &r : resources) {
        // Resources identified by a text name are left out, as the lines hold numbers only. The
        // tests look for lines such as "3 1 1033", which is icon 1 in US English.
        if (!r.type.named && !r.name.named)
            lines.insert(std::to_string(r.type.number) + " " + std::to_string(r.name.number) + " " +
                         std::to_string(r.language));
    }
    return lines;
}

// A stamped file must still read with our reader, python3-pefile and wrestool,
// and each must see the resources `expected` and none of `absent`.
void checkWithEveryReader(const std::string &path, const std::set<std::string> &expected,
                          const std::set<std::string> &absent,
                          const std::set<std::string> &pefileLines)
{
    const std::set<std::string> ours = resourceLines(path);
    for (const std::string &line : expected)
        EXPECT_TRUE(ours.count(line)) << "our reader misses " << line;
    for (const std::string &line : absent)
        EXPECT_FALSE(ours.count(line)) << "our reader still sees " << line;

    const ReaderLines pefile = readWithPefile(path);
    // When the tool cannot be used, the reason is printed and the test goes on, so a machine
    // without it still runs the other checks.
    if (!pefile.skipped.empty()) {
        std::printf("pefile check skipped: %s\n", pefile.skipped.c_str());
    } else {
        EXPECT_TRUE(pefile.ok) << pefile.output;
        // pefile may accept an odd file with just a warning, so no warnings are allowed. The
        // header checksum must also match the edited bytes.
        EXPECT_TRUE(pefile.lines.count("warnings 0")) << pefile.output;
        EXPECT_TRUE(pefile.lines.count("checksum ok")) << pefile.output;
        for (const std::string &line : expected)
            EXPECT_TRUE(pefile.lines.count("resource " + line)) << pefile.output;
        for (const std::string &line : absent)
            EXPECT_FALSE(pefile.lines.count("resource " + line)) << pefile.output;
        // The version strings are looked for only in pefile's output; the other two readers are
        // asked only about resource numbers.
        for (const std::string &line : pefileLines)
            EXPECT_TRUE(pefile.lines.count(line)) << line << "\n" << pefile.output;
    }
    const ReaderLines wrestool = readWithWrestool(path);
    if (!wrestool.skipped.empty()) {
        std::printf("wrestool check skipped: %s\n", wrestool.skipped.c_str());
    } else {
        EXPECT_TRUE(wrestool.ok) << wrestool.output;
        // These lines carry no "resource " prefix, unlike those from pefile.
        for (const std::string &line : expected)
            EXPECT_TRUE(wrestool.lines.count(line)) << line << "\n" << wrestool.output;
        for (const std::string &line : absent)
            EXPECT_FALSE(wrestool.lines.count(line)) << line << "\n" << wrestool.output;
    }
}

} // namespace

TEST(ResourceStamping, StampsVersionIconAndManifestIntoEveryLauncherShape)
{
    // Three images, so stamping must add three icon resources and a group that refers to them.
    const std::string ico = buildIconFile({{16, 16, 32, false}, {32, 32, 32, false},
                                           {0, 0, 32, true}});
    // Here .rsrc is not the last section, so resources that change size have a neighbour behind
    // them that must be respected.
    PeRecipe relocated = launcher();
    relocated.relocationsAfterResources = true;
    PeRecipe signedLauncher = launcher();
    signedLauncher.certificate = "PKCS7 signature bytes";
    PeRecipe bare; // no .rsrc at all
    PeRecipe otherIcons = launcher();
    // Icon 7 belongs to another group and stays; new numbers start above it.
    otherIcons.resources.push_back({pm::PeResourceId::fromNumber(3),
                                    pm::PeResourceId::fromNumber(7), 1033, 0,
                                    "icon of group 102"});
    // An icon group is a 6-byte header followed by 14 bytes for each image. Offset 2 holds the
    // type, 1 for icons, and offset 4 the number of images; the icon's resource number is the last
    // word of an entry, at offset 12. This group therefore has one image, icon 7.
    std::string group102(6 + 14, '\0');
    put16(group102, 2, 1);
    put16(group102, 4, 1);
    put16(group102, 6 + 12, 7);
    otherIcons.resources.push_back({pm::PeResourceId::fromNumber(14),
                                    pm::PeResourceId::fromNumber(102), 1033, 0, group102});

    const std::set<std::string> stamped = {
        "fixed 00020001 00000000 00030004 00050006", "string Comments=Comment",
        "string CompanyName=Brackwater Ltd", "string FileDescription=Setup of Tarn",
        "string InternalName=tarn", "string LegalCopyright=\xC2\xA9 2026 Brackwater",
        "string LegalTrademarks=Tarn\xE2\x84\xA2", "string ProductName=Tarn",
        "string PrivateBuild=private", "string SpecialBuild=special",
        "string FileVersion=2.1.0.0", "string ProductVersion=3.4.5.6"};
    // A launcher that already has a version keeps its OriginalFilename. The bare one has none to
    // keep, so it is checked against `stamped` alone.
    std::set<std::string> stampedKeepingName = stamped;
    stampedKeepingName.insert("string OriginalFilename=w32wiz.exe");

    struct Case
    {
        const char *why;
        PeRecipe recipe;
        std::set<std::string> expected;
        std::set<std::string> absent;
        std::set<std::string> pefileLines;
    };
    // New icons are numbered from one above the highest number in use before stamping: icons 1 and
    // 2 give way to 3, 4 and 5, while an existing icon 7 leads to 8, 9 and 10. The bare launcher
    // starts at 1. Icons 1 and 2 belong to the replaced group 101 and must vanish, but group 102
    // and its icon stay. The manifest in language 1031 must also remain.
    const Case cases[] = {
        {"PE32 launcher with version, icons and manifests", launcher(),
         {"16 1 1033", "14 101 1033", "3 3 1033", "3 4 1033", "3 5 1033", "24 1 1033",
          "24 1 1031"},
         {"3 1 1033", "3 2 1033"}, stampedKeepingName},
        {"PE32+ launcher", launcher(true), {"16 1 1033", "14 101 1033", "3 3 1033", "24 1 1033"},
         {"3 1 1033"}, stampedKeepingName},
        {".rsrc followed by .reloc", relocated, {"16 1 1033", "14 101 1033", "24 1 1033"},
         {"3 2 1033"}, stampedKeepingName},
        {"signed launcher", signedLauncher, {"16 1 1033", "14 101 1033"}, {}, stampedKeepingName},
        {"launcher without resources gets them", bare,
         {"16 1 1033", "14 101 1033", "3 1 1033", "3 2 1033", "3 3 1033", "24 1 1033"}, {},
         stamped},
        {"icons of another group stay", otherIcons,
         {"3 7 1033", "14 102 1033", "3 8 1033", "3 9 1033", "3 10 1033"},
         {"3 1 1033", "3 2 1033"}, stampedKeepingName},
    };

    TempDir dir;
    writeBytes(dir.file("setup.ico"), ico);
    writeBytes(dir.file("manifest.bin"), "<assembly>requireAdministrator</assembly>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string target = dir.file("archive.tmp");
        writeBytes(target, buildPe(c.recipe));

        // The signature is removed before the edits, since changing signed bytes would make it
        // invalid.
        ASSERT_TRUE(pm::clearExecutableSignature(pm::HostPath::fromNative(target)).ok());
        CManifestInjection injection;
        // The manifest goes in before the version and icon, so the checks below also prove that
        // the stamp keeps a manifest already injected.
        EXPECT_TRUE(injection.InjectManifest(target, dir.file("manifest.bin")));
        pm::ResourceStampSettings settings = everyText();
        settings.useCustomIcon = true;
        settings.customIconFile = dir.file("setup.ico");
        RecordedMessages messages;
        EXPECT_EQ(pm::stampSetupResources(target, settings, messages), 0);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();

        checkWithEveryReader(target, c.expected, c.absent, c.pefileLines);

        const std::string bytes = readBytes(target);
        pm::PeFile pe;
        ASSERT_TRUE(pe.read(pm::ByteView(bytes.data(), bytes.size())).ok());
        // Data directory 4 is the certificate table; a zero address means that the file no longer
        // points to a signature.
        EXPECT_EQ(pe.dataDirectory(4).address, 0u) << "no stale signature";
        pm::ByteView manifest;
        // This asks only whether manifest 1 can be found; its contents are checked by language in
        // the loop below.
        ASSERT_TRUE(pe.findResource(24, 1, manifest).ok());
        std::vector<pm::PeResource> resources;
        ASSERT_TRUE(pe.readResources(resources).ok());
        for (const pm::PeResource &r : resources) {
            // Only the US English manifest is replaced. The German one, where the launcher has it,
            // must keep its old text.
            if (r.type.is(24) && r.language == 1033) {
                EXPECT_EQ(r.data, "<assembly>requireAdministrator</assembly>");
            }
            if (r.type.is(24) && r.language == 1031) {
                EXPECT_EQ(r.data, "<assembly>deutsch</assembly>");
            }
        }

        // Reading back gives what was stamped: the strings win over the words.
        CBWResourceReplace::VersionRecord record;
        CBWResourceReplace::ReadVersionInfo(target, record);
        // The upper word holds the first part of a version: 2.1 is 2 * 65536 + 1, or 0x00020001.
        EXPECT_EQ(record.fileVersionMS, 0x00020001u);
        EXPECT_EQ(record.fileVersionLS, 0u);
        EXPECT_EQ(record.productVersionMS, 0x00030004u);
        EXPECT_EQ(record.productVersionLS, 0x00050006u);
        EXPECT_EQ(record.texts[CBWResourceReplace::LegalCopyright], settings.copyright);
    }
}

// Checks both ways of handling a failed stamp. Normally it returns 4100 with an E4100 message;
// with suppressStampErrors it returns 0 and the same reason appears as a W7401 warning. Neither
// may change the target.
TEST(ResourceStamping, FailuresGiveTheirCodesAndLeaveTheTargetAlone)
{
    TempDir dir;
    std::string ico = buildIconFile({{16, 16, 32, false}});
    // Cutting the last eight bytes leaves the icon's directory whole, but its image data ends too
    // early. That is why the expected message names image 1.
    writeBytes(dir.file("damaged.ico"), ico.substr(0, ico.size() - 8));
    writeBytes(dir.file("sound.ico"), ico);
    const std::string launcherBytes = buildPe(launcher());
    const std::string notPe = "This is a text file, not a launcher.";

    // Only the icon is switched on here, so the single expected message comes from the icon step.
    pm::ResourceStampSettings damagedIcon;
    damagedIcon.useCustomIcon = true;
    damagedIcon.customIconFile = dir.file("damaged.ico");
    pm::ResourceStampSettings damagedIconWarnOnly = damagedIcon;
    damagedIconWarnOnly.suppressStampErrors = true;
    pm::ResourceStampSettings versionOnNonPe = everyText();
    // With errors suppressed, the failed version step must not stop the icon step. The icon file
    // is sound, so the second warning comes from the target as well.
    pm::ResourceStampSettings versionOnNonPeWarnOnly = everyText();
    versionOnNonPeWarnOnly.suppressStampErrors = true;
    versionOnNonPeWarnOnly.useCustomIcon = true;
    versionOnNonPeWarnOnly.customIconFile = dir.file("sound.ico");
    // With default settings no step is switched on, so the target is not even checked for being a
    // PE file.
    pm::ResourceStampSettings nothing;

    struct Case
    {
        const char *why;
        std::string target;
        pm::ResourceStampSettings settings;
        int result;
        std::vector<std::string> messagePrefixes;
    };
    // Only the beginning of each message is given, which leaves the detail after it free to
    // change.
    const Case cases[] = {
        {"a damaged icon is an error that names it", launcherBytes, damagedIcon, 4100,
         {"E4100 Failed to resource stamp setup runtime (1) Icon file \"" +
          dir.file("damaged.ico") + "\": Image 1 of the icon file"}},
        {"a damaged icon only warns when errors are suppressed", launcherBytes,
         damagedIconWarnOnly, 0,
         {"W7401 Warning: Failed to resource stamp setup runtime. (1) Icon file \"" +
          dir.file("damaged.ico") + "\": Image 1 of the icon"}},
        {"a target that is not a PE file", notPe, versionOnNonPe, 4100,
         {"E4100 Failed to resource stamp setup runtime. (1) Not a PE file"}},
        {"both failures warn and stamping goes on", notPe, versionOnNonPeWarnOnly, 0,
         {"W7401 Warning: Failed to resource stamp setup runtime. (1) Not a PE file",
          "W7401 Warning: Failed to resource stamp setup runtime. (1) Not a PE file"}},
        {"nothing to stamp writes nothing, even into a non-PE target", notPe, nothing, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string target = dir.file("archive.tmp");
        writeBytes(target, c.target);
        RecordedMessages messages;
        EXPECT_EQ(pm::stampSetupResources(target, c.settings, messages), c.result);
        // This must be an ASSERT: the loop below indexes both lists by the same number and would
        // run past the end of a shorter one.
        ASSERT_EQ(messages.lines.size(), c.messagePrefixes.size());
        for (std::size_t i = 0; i < c.messagePrefixes.size(); ++i)
            EXPECT_EQ(messages.lines[i].rfind(c.messagePrefixes[i], 0), 0u) << messages.lines[i];
        EXPECT_EQ(readBytes(target), c.target) << "a failed stamp leaves the file as it was";
    }
}

TEST(ResourceStamping, VersionTextsBecomeWords)
{
    struct Case
    {
        const char *text;
        std::uint32_t ms, ls;
    };
    // Parts one and two fill ms and parts three and four fill ls, 16 bits each. An empty or
    // non-numeric part counts as 0 but keeps its place, so "7..9" puts 9 in the third. 70000 does
    // not fit in 16 bits and leaves 70000 - 65536 = 4464. A fifth part is ignored.
    const Case cases[] = {
        {"2.1", 0x00020001u, 0},
        {"1.2.3.4", 0x00010002u, 0x00030004u},
        {"", 0, 0},
        {"7..9", 0x00070000u, 0x00090000u},
        {"x.5.beta.70000", 0x00000005u, 70000u & 0xFFFF},
        {"1.2.3.4.5", 0x00010002u, 0x00030004u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Both start at 1 so that the empty text passes only if the function really writes zeros.
        std::uint32_t ms = 1, ls = 1;
        CBWResourceReplace::ParseVersionWords(c.text, ms, ls);
        EXPECT_EQ(ms, c.ms);
        EXPECT_EQ(ls, c.ls);
    }
}

// First checks which manifest file is chosen for a platform and level, then that a failed
// injection names its cause and leaves the launcher unchanged. The two halves share the TempDir,
// which serves as the data folder only in the first.
TEST(ManifestInjection, ChoosesTheLevelsFileAndFailsWithoutChanging)
{
    TempDir dir;
    // Held in an optional so that the variable can be restored halfway through the test by
    // reset().
    std::optional<ScopedEnv> data;
    data.emplace("PELLMOOR_DATA", dir.path());
    // The directory manager is a shared instance that may already exist from an earlier test;
    // dropping it makes the next use start with the variable set above.
    CDirectoryManager::DeleteInstance();
    struct Pick
    {
        bool asInvoker;
        int platform, level;
        const char *file; // below the data folder; empty: no manifest
    };
    // asInvoker wins over the level: level 2 would otherwise choose the requireadmin file.
    // Platform 1 gives x64, while 0 and the unknown 7 give x86. Levels 0 to 2 each have a file; 3
    // and -1 lie just outside and give an empty path.
    const Pick picks[] = {
        {true, 0, 2, "Data/x86/invokermanifest.bin"},
        {true, 1, 2, "Data/x64/invokermanifest.bin"},
        {false, 0, 0, "Data/x86/invokermanifest.bin"},
        {false, 0, 1, "Data/x86/highestavailablemanifest.bin"},
        {false, 1, 2, "Data/x64/requireadminmanifest.bin"},
        {false, 7, 1, "Data/x86/highestavailablemanifest.bin"},
        {false, 0, 3, ""},
        {false, 1, -1, ""},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(std::string(p.file) + " level " + std::to_string(p.level));
        const std::string path = pm::getManifestFile(p.asInvoker, p.platform, p.level);
        if (*p.file == '\0') {
            EXPECT_EQ(path, "");
        } else {
            // The start of the path may hold more than the temporary folder, so it is only
            // searched for; the end must match exactly.
            EXPECT_NE(path.find(dir.path()), std::string::npos) << path;
            EXPECT_EQ(path.substr(path.size() - std::string(p.file).size()), p.file);
        }
    }
    // Dropped again so that later tests do not keep paths into this temporary folder, which is
    // deleted at the end.
    CDirectoryManager::DeleteInstance();
    data.reset();

    writeBytes(dir.file("manifest.bin"), "<assembly/>");
    writeBytes(dir.file("text.exe"), "not an executable");
    writeBytes(dir.file("launcher.exe"), buildPe(launcher()));
    // Opening a named pipe for reading waits until somebody writes to it. The injection must
    // therefore refuse it by its file type, or this test would hang.
    ASSERT_EQ(::mkfifo(dir.file("pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.bin"));
    struct Case
    {
        const char *why;
        std::string executable, manifest;
        std::string told; // the file that failed and why
    };
    const std::string cannotRead = "Could not read manifest file: ";
    // Each row breaks one thing and leaves the other file usable, so the message must name the
    // right one. The last text stops after the bracket because the reason inside it is not fixed
    // here.
    const Case cases[] = {
        {"no manifest chosen", dir.file("launcher.exe"), "", "No manifest file was chosen"},
        {"manifest missing", dir.file("launcher.exe"), dir.file("absent.bin"),
         cannotRead + dir.file("absent.bin") + " (No such file or directory)"},
        {"manifest a named pipe", dir.file("launcher.exe"), dir.file("pipe.bin"),
         cannotRead + dir.file("pipe.bin") + " (Not a regular file: a named pipe)"},
        {"manifest a folder", dir.file("launcher.exe"), dir.file("folder.bin"),
         cannotRead + dir.file("folder.bin") + " (Is a directory)"},
        {"executable missing", dir.file("absent.exe"), dir.file("manifest.bin"),
         "Could not find the executable to write it into: " + dir.file("absent.exe") +
             " (No such file or directory)"},
        {"executable a folder", dir.file("folder.bin"), dir.file("manifest.bin"),
         "Could not find the executable to write it into: " + dir.file("folder.bin") +
             " (Not a regular file: a folder)"},
        {"executable not a PE file", dir.file("text.exe"), dir.file("manifest.bin"),
         "Could not write the manifest into " + dir.file("text.exe") + " ("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Read anew for each row and compared afterwards, including rows aimed at another
        // executable.
        const std::string before = readBytes(dir.file("launcher.exe"));
        CManifestInjection injection;
        EXPECT_FALSE(injection.InjectManifest(c.executable, c.manifest));
        EXPECT_EQ(readBytes(dir.file("launcher.exe")), before);
        EXPECT_NE(injection.m_dwLastError, 0u);
        EXPECT_EQ(injection.m_FailureText.substr(0, c.told.size()), c.told);
        // When a path was given, the message ends with the reason in brackets. With no manifest
        // chosen there is no file to report on and so no bracket.
        if (!c.manifest.empty()) {
            EXPECT_TRUE(injection.m_FailureText.ends_with(")")) << injection.m_FailureText;
        }
    }
    // A success leaves no reason behind.
    CManifestInjection injection;
    // The same object first fails, which fills both fields, and then succeeds, which must clear
    // them; a new object would not show that.
    EXPECT_FALSE(injection.InjectManifest(dir.file("launcher.exe"), dir.file("absent.bin")));
    EXPECT_TRUE(injection.InjectManifest(dir.file("launcher.exe"), dir.file("manifest.bin")));
    EXPECT_EQ(injection.m_FailureText, "");
    EXPECT_EQ(injection.m_dwLastError, 0u);
}

// Each field of a build configuration lands in its own field of the version.
TEST(ResourceStamping, TheConfigurationsFieldsReachTheirStrings)
{
    // Each field gets its own text, c1 to c9, so two fields crossed on the way are noticed, which
    // equal texts would hide.
    CBuildConfig config;
    config.m_StampResources = 1;
    config.m_ResourceComments = "c1";
    config.m_ResourceCompanyName = "c2";
    config.m_ResourceFileDescription = "c3";
    config.m_ResourceInternalName = "c4";
    config.m_ResourceCopyright = "c5";
    config.m_ResourceTrademarks = "c6";
    config.m_ResourceProductName = "c7";
    config.m_ResourcePrivateBuild = "c8";
    config.m_ResourceSpecialBuild = "c9";
    config.m_ResourceFileVersion = "1.2.3.4";
    config.m_ResourceProductVersion = "5.6";
    TempDir dir;
    const std::string target = dir.file("archive.tmp");
    writeBytes(target, buildPe(launcher()));
    RecordedMessages messages;
    // An ASSERT, because the strings read back below mean nothing if the stamp failed.
    ASSERT_EQ(pm::stampSetupResources(target, pm::ResourceStampSettings::fromConfig(config, false),
                                      messages),
              0);
    CBWResourceReplace::VersionRecord record;
    CBWResourceReplace::ReadVersionInfo(target, record);
    using R = CBWResourceReplace;
    // The last entry does not come from the configuration: it is the launcher's own
    // OriginalFilename, which has to stay.
    const std::pair<int, const char *> expected[] = {
        {R::Comments, "c1"},         {R::CompanyName, "c2"},    {R::FileDescription, "c3"},
        {R::InternalName, "c4"},     {R::LegalCopyright, "c5"}, {R::LegalTrademarks, "c6"},
        {R::ProductName, "c7"},      {R::PrivateBuild, "c8"},   {R::SpecialBuild, "c9"},
        {R::OriginalFilename, "w32wiz.exe"},
    };
    for (const auto &[field, text] : expected)
        EXPECT_EQ(record.texts[field], text) << R::TextFieldName(field);
    EXPECT_EQ(record.fileVersionMS, 0x00010002u);
    EXPECT_EQ(record.fileVersionLS, 0x00030004u);
    // "5.6" has two parts, so they fill the MS value and the LS value becomes 0.
    EXPECT_EQ(record.productVersionMS, 0x00050006u);
    EXPECT_EQ(record.productVersionLS, 0u);
}
