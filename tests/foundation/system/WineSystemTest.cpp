/*
 * Checks the code that answers Windows questions about registry values, folders, paths, disks and
 * the system version from a Wine prefix or from the host. The text built by systemReg is read in
 * two ways: straight through WineRegistry, and through a FixturePrefix installed as the current
 * prefix, where the free functions look it up and apply the 32-bit view. The current prefix is
 * shared state, so a test that sets one also puts it back to null. The fixture has to be built
 * before the free functions are called.
 */
#include "foundation/system/CBWOSVersionInfo.h"
#include "foundation/system/CBWShellFolders.h"
#include "foundation/system/SystemFunctions.h"
#include "foundation/system/WinePrefix.h"
#include "foundation/system/WineRegistry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using pm::RegistryRoot;

namespace {

// "\Registry\Machine\System\ControlSet001" as Wine stores a link target.
std::string linkHex(std::string_view target)
{
    std::string hex;
    // The registry file holds the target as UTF-16 with the low byte first, so each ASCII
    // character becomes its code and a zero: R gives 52,00. One piece is six characters and a
    // terminator, which fits the eight bytes.
    for (char c : target) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "%02x,00,", static_cast<unsigned char>(c));
        hex += byte;
    }
    // Drops the comma after the last pair. The target must not be empty, as pop_back needs at
    // least one character.
    hex.pop_back();
    return hex;
}

// Backslashes are escaped twice, once for C++ and once for the registry file. The value Where
// stands both in the native key and under Wow6432Node with different texts, so a test can tell
// which view answered. The damaged lines Broken and Unclosed come before After, which shows
// whether reading goes on.
std::string systemReg(const char *arch)
{
    return std::string("WINE REGISTRY Version 2\n"
                       ";; All keys relative to \\\\Machine\n\n#arch=")
           + arch
           + "\n\n"
             "[Software\\\\Classes\\\\.txt] 1600000000\n"
             "#time=1d6c0f2a0b1c2d3\n"
             "@=\"txtfile\"\n"
             "\"Content Type\"=\"text/plain\"\n\n"
             "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1600000000\n"
             "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Common Files\"\n\n"
             "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1600000000\n"
             "\"CommonFilesDir\"=\"C:\\\\Program Files (x86)\\\\Common Files\"\n\n"
             "[Software\\\\Brackwater\\\\Native] 1600000000\n"
             "\"Where\"=\"native\"\n\n"
             "[Software\\\\Wow6432Node\\\\Brackwater\\\\Native] 1600000000\n"
             "\"Where\"=\"32-bit view\"\n\n"
             "[Software\\\\Wow6432Node\\\\Brackwater\\\\Test] 1600000000\n"
             "\"Escapes\"=\"back\\\\slash \\\"quoted\\\" line\\nnext "
             "\\x00e9t\\xe9 \\x20ac \\101\"\n"
             "\"Number\"=dword:0000002a\n"
             "\"Bytes\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
             "  15,16,17,18,\\\n"
             "  19,1a\n"
             "\"Expand\"=hex(2):25,00,54,00,4d,00,50,00,25,00,00,00\n"
             "\"ExpandText\"=str(2):\"%SystemRoot%\\\\system32\"\r\n"
             "\"Multi\"=str(7):\"one\\0two\\0\"\n"
             "\"Empty\"=\"\"\n"
             "\"Broken\"=dword:xyz\n"
             "\"Unclosed\"=\"no end\n"
             "\"After\"=\"still read\"\n"
             "\"Bracket\\\\]\"=\"name with escapes\"\n\n"
             "[Software\\\\Wow6432Node\\\\Brackwater\\\\Test\\\\Empty\\\\Deep] 1600000000\n\n"
             "[System\\\\ControlSet001\\\\Control\\\\Session Manager\\\\Environment] 1600000000\n"
             "\"OS\"=\"Windows_NT\"\n\n"
             "[System\\\\CurrentControlSet] 1600000000\n"
             "#link\n"
             "\"SymbolicLinkValue\"=hex(6):"
           + linkHex("\\Registry\\Machine\\System\\ControlSet001") + "\n";
}

// The folders named here lie under users\elsewhere, apart from the profile folder the fixture
// makes, so a test can tell which of the two supplied a path. The arch line stays win64 even when
// system.reg says win32.
const char *userReg = "WINE REGISTRY Version 2\n"
                      ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                      "#arch=win64\n\n"
                      "[Software\\\\Classes\\\\.txt] 1600000000\n"
                      "\"Content Type\"=\"text/x-user\"\n\n"
                      "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\"
                      "Shell Folders] 1600000000\n"
                      "\"AppData\"=\"C:\\\\users\\\\elsewhere\\\\AppData\\\\Roaming\"\n"
                      "\"Personal\"=\"C:\\\\users\\\\elsewhere\\\\Documents\"\n";

// A Wine prefix laid out as Wine lays it out, installed as the current one.
class FixturePrefix
{
public:
    explicit FixturePrefix(const char *arch = "win64", bool withUserFolders = true)
    {
        // Set in the body because m_dir is declared after root and would not exist yet in root's
        // initializer.
        root = m_dir.file("prefix");
        fs::create_directories(root + "/dosdevices");
        fs::create_symlink("../drive_c", root + "/dosdevices/c:");
        for (const char *folder : {"windows/system32", "windows/syswow64", "windows/Fonts",
                                   "Program Files (x86)/Common Files",
                                   "Program Files/Common Files", "ProgramData"}) {
            fs::create_directories(root + "/drive_c/" + folder);
        }
        pm::test::writeBytes(root + "/system.reg", systemReg(arch));
        pm::test::writeBytes(root + "/user.reg", userReg);
        prefix = std::make_shared<pm::WinePrefix>(root);
        driveC = fs::canonical(root + "/drive_c").string();
        if (withUserFolders) {
            // The profile folder is named after the login name, as Wine does.
            const std::string profile = prefix->specialFolderWindowsPath(pm::csidl::Profile);
            profilePath = driveC + "/users/" + profile.substr(profile.rfind('\\') + 1);
            fs::create_directories(profilePath + "/AppData/Roaming");
            fs::create_directories(profilePath + "/Documents");
        }
        pm::setCurrentWinePrefix(prefix);
    }
    // Takes the prefix out before the members are destroyed, so no later test finds this one still
    // installed.
    ~FixturePrefix() { pm::setCurrentWinePrefix(nullptr); }

    std::string root;
    std::string driveC;
    std::string profilePath;
    std::shared_ptr<pm::WinePrefix> prefix;

private:
    pm::test::TempDir m_dir;
};

std::string read(RegistryRoot root, const char *key, const char *name)
{
    // The start text shows whether the call wrote to the value. If a missing key left it alone,
    // the result would end in "untouched", so the tests check the returned flag and the emptied
    // value in one comparison.
    std::string value = "untouched";
    return ReadRegistryValue(root, key, name, value) ? value : "<no key>" + value;
}

} // namespace

TEST(WineRegistry, ReadsEveryValueFormOfTheTextFile)
{
    pm::WineRegistry hive;
    ASSERT_TRUE(hive.parse(systemReg("win64"), "system.reg").ok());
    EXPECT_EQ(hive.architecture(), "win64");
    const char *key = "Software\\Wow6432Node\\Brackwater\\Test";

    const pm::RegistryValue *escapes = hive.findValue(key, "Escapes");
    ASSERT_NE(escapes, nullptr);
    EXPECT_EQ(escapes->type, pm::regtype::String);
    // A hex escape takes up to four digits: \x00e9 and the shorter \xe9, ended by a space, both
    // give é, and \x20ac gives €. \101 is octal for 65, the letter A.
    EXPECT_EQ(escapes->text(), "back\\slash \"quoted\" line\nnext ét\u00e9 € A");
    EXPECT_EQ(escapes->data.substr(escapes->data.size() - 2), std::string(2, '\0'))
        << "strings keep their terminating zero as Windows does";

    const pm::RegistryValue *number = hive.findValue(key, "number");
    ASSERT_NE(number, nullptr) << "value names ignore case";
    EXPECT_EQ(number->type, pm::regtype::Dword);
    EXPECT_EQ(number->data, std::string("\x2a\0\0\0", 4));

    const pm::RegistryValue *bytes = hive.findValue(key, "Bytes");
    ASSERT_NE(bytes, nullptr) << "a hex list continued over three lines";
    EXPECT_EQ(bytes->type, pm::regtype::Binary);
    // The three lines hold 20, 4 and 2 bytes. The list counts up from 01, so the last byte equals
    // the length: 1a is 26.
    ASSERT_EQ(bytes->data.size(), 26u);
    EXPECT_EQ(bytes->data.back(), '\x1a');

    const pm::RegistryValue *expand = hive.findValue(key, "Expand");
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->type, pm::regtype::ExpandString);
    // The hex(2) list is UTF-16: 25,00 is the percent sign, 54,00 is T, and the last 00,00 is the
    // terminating zero, which text() leaves out.
    EXPECT_EQ(expand->text(), "%TMP%");
    const pm::RegistryValue *expandText = hive.findValue(key, "ExpandText");
    ASSERT_NE(expandText, nullptr) << "a CR LF line end";
    EXPECT_EQ(expandText->type, pm::regtype::ExpandString);
    EXPECT_EQ(expandText->text(), "%SystemRoot%\\system32");
    const pm::RegistryValue *multi = hive.findValue(key, "Multi");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->type, pm::regtype::MultiString);
    // The zero between the strings stays and the closing ones go, which leaves 3 + 1 + 3 bytes.
    // The length is passed because a plain literal would end at the first zero.
    EXPECT_EQ(multi->text(), std::string("one\0two", 7));

    ASSERT_NE(hive.findValue(key, "Empty"), nullptr);
    EXPECT_EQ(hive.findValue(key, "Empty")->text(), "");
    EXPECT_EQ(hive.findValue(key, "Broken"), nullptr) << "a damaged line is skipped";
    EXPECT_EQ(hive.findValue(key, "Unclosed"), nullptr);
    ASSERT_NE(hive.findValue(key, "After"), nullptr) << "reading goes on after a damaged line";
    ASSERT_NE(hive.findValue(key, "Bracket\\]"), nullptr);

    // An empty value name asks for the default value, written as @ in the file. A trailing
    // backslash on the key is accepted too.
    ASSERT_NE(hive.findValue("SOFTWARE\\classes\\.TXT\\", ""), nullptr) << "keys ignore case";
    EXPECT_EQ(hive.findValue("Software\\Classes\\.txt", "")->text(), "txtfile");
    // The text lists just Empty\Deep, so the level above it has to follow from that path.
    EXPECT_TRUE(hive.hasKey("Software\\Wow6432Node\\Brackwater\\Test\\Empty"))
        << "a level Wine leaves out still exists";
    EXPECT_TRUE(hive.hasKey("Software"));
    EXPECT_FALSE(hive.hasKey("Software\\Nothing"));

    // Environment is stored under ControlSet001 alone. The lookup has to follow the link target,
    // which starts with \Registry\Machine, and then go on with the rest of the path.
    const pm::RegistryValue *os =
        hive.findValue("System\\CurrentControlSet\\Control\\Session Manager\\Environment", "OS");
    ASSERT_NE(os, nullptr) << "CurrentControlSet links to ControlSet001";
    EXPECT_EQ(os->text(), "Windows_NT");
}

TEST(WineRegistry, RefusesAFileThatIsNoRegistry)
{
    pm::WineRegistry hive;
    // This header is not the one Wine writes, so nothing may be loaded, and the message has to
    // name the source given as the second argument.
    const pm::Status status = hive.parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n", "old.reg");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("old.reg"), std::string::npos);
    EXPECT_TRUE(hive.empty());

    pm::test::TempDir dir;
    EXPECT_FALSE(hive.loadFile(dir.file("missing.reg")).ok());
    EXPECT_TRUE(hive.parse("", "empty.reg").code() != 0);
}

TEST(WineRegistry, RootsOverlaysAndTheThirtyTwoBitView)
{
    FixturePrefix fixture;
    EXPECT_TRUE(fixture.prefix->is64Bit());

    // The user's .txt key has no default value, so this one comes from the machine's classes. The
    // overlay works value by value: a user key does not hide the whole machine key.
    EXPECT_EQ(read(RegistryRoot::ClassesRoot, ".txt", ""), "txtfile");
    EXPECT_EQ(read(RegistryRoot::ClassesRoot, ".txt", "Content Type"), "text/x-user")
        << "the user's classes come first";
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Classes\\.txt", "Content Type"),
              "text/plain");
    // Both views hold this key. A 64-bit prefix answers as it would a 32-bit program, so the
    // lookup goes through Wow6432Node, and a path that already names it reaches the same key.
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Brackwater\\Native", "Where"),
              "32-bit view");
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Wow6432Node\\Brackwater\\Native",
                   "Where"),
              "32-bit view");
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                   "CommonFilesDir"),
              "C:\\Program Files (x86)\\Common Files");
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Brackwater\\Test", "Missing"), "")
        << "a present key with a missing value";
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Missing", "x"), "<no key>")
        << "a missing key empties the value";
    EXPECT_EQ(read(RegistryRoot::Users, ".DEFAULT", "x"), "<no key>");

    std::string value;
    // The odd start value shows that the call sets the type. The number arrives as its four raw
    // bytes, not as text.
    std::uint32_t type = 99;
    EXPECT_TRUE(ReadRegistryValueByIndex(3, "Software\\Brackwater\\Test", "Number", value, type));
    EXPECT_EQ(type, pm::regtype::Dword);
    EXPECT_EQ(value.size(), 4u);
    // Unlike ReadRegistryValue, this call returns false when the key is there but the value is
    // not.
    EXPECT_FALSE(
        ReadRegistryValueByIndex(3, "Software\\Brackwater\\Test", "Missing", value, type));
    // This special name asks for the key itself and yields the string TRUE when it is found.
    // Software\Brackwater has no section of its own in the text and exists just as a level above
    // other keys.
    EXPECT_TRUE(ReadRegistryValueByIndex(3, "Software\\Brackwater", "**keyexists**", value, type));
    EXPECT_EQ(value, "TRUE");
    EXPECT_EQ(type, pm::regtype::String);
    EXPECT_FALSE(ReadRegistryValueByIndex(3, "Software\\Nowhere", "**keyexists**", value, type));
    EXPECT_TRUE(ReadRegistryValueByIndex(2, "Software\\Classes\\.txt", "**keyexists**", value,
                                         type))
        << "index 2 is the current user";
    EXPECT_FALSE(ReadRegistryValueByIndex(9, "Software\\Classes\\.none", "**keyexists**", value,
                                          type))
        << "an unknown index falls back to the current user";
    // Content Type differs between machine and user, so the text shows which root index 9 reached.
    EXPECT_TRUE(
        ReadRegistryValueByIndex(9, "Software\\Classes\\.txt", "Content Type", value, type));
    EXPECT_EQ(value, "text/x-user");
}

TEST(WineRegistry, AThirtyTwoBitPrefixIsReadAsItIs)
{
    // user.reg still says win64, so the answer comes from the arch line of system.reg. The fixture
    // makes windows/syswow64 here too, yet system32 is returned, so the folder's presence does not
    // decide.
    FixturePrefix fixture("win32");
    EXPECT_FALSE(fixture.prefix->is64Bit());
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software\\Brackwater\\Native", "Where"), "native");
    EXPECT_EQ(fixture.prefix->systemFolderFor(false), fixture.driveC + "/windows/system32");
}

TEST(WineRegistry, NoPrefixReadsAsNotFound)
{
    // The test environment's own prefix is an empty folder.
    pm::setCurrentWinePrefix(nullptr);
    EXPECT_EQ(read(RegistryRoot::LocalMachine, "Software", ""), "<no key>");
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::Windows), "");
    EXPECT_EQ(CBWShellFolders::GetAppDataFolder(), "");
    EXPECT_EQ(GetMyDocumentsFolder(), "");
    EXPECT_EQ(ReplaceSystemFoldersWithConstants("/usr/lib/x.dll", "fallback"), "fallback");

    // A prefix with an empty root must map nothing, just like having no usable prefix.
    pm::setCurrentWinePrefix(std::make_shared<pm::WinePrefix>(""));
    EXPECT_EQ(pm::hostPathForWindowsPath("C:\\windows"), "");
    pm::setCurrentWinePrefix(nullptr);
}

TEST(WinePrefix, WindowsPathsBecomeHostPathsThroughTheDriveLinks)
{
    FixturePrefix fixture;
    const std::string c = fixture.driveC;
    struct Row
    {
        const char *windowsPath;
        std::string host;
        const char *why;
    };
    // An empty host means the path cannot be mapped. Levels are matched against the disk one by
    // one: fonts finds Fonts, but Arial.TTF is not there and stays as typed. Dots cannot climb
    // above the drive, so C:\..\.. gives the drive folder itself.
    const Row rows[] = {
        {"C:\\WINDOWS\\System32", c + "/windows/system32", "levels match without regard to case"},
        {"c:/windows/fonts/Arial.TTF", c + "/windows/Fonts/Arial.TTF",
         "a missing file keeps its case"},
        {"C:\\windows\\..\\ProgramData\\.\\x", c + "/ProgramData/x", "dots fold"},
        {"C:\\..\\..", c, "never above the drive"},
        {"C:", c, "the drive alone"},
        {"\\\\?\\C:\\windows", c + "/windows", "long path prefix"},
        {"D:\\data", "", "a drive the prefix does not map"},
        {"windows\\system32", "", "no drive"},
        {"\\\\server\\share", "", "network path"},
        {"%WindowsFolder%", "", "a variable"},
        {"Z:\\etc\\..\\tmp", "/tmp", "a drive mapped to the root stays absolute"},
        {"Z:\\..\\etc", "/etc", "never above the root"},
        {"z:\\", "/", "the root alone"},
    };
    // Made here because the fixture maps just c:, and before the loop because the Z rows go
    // through it. The link leads to the root, so joining must give /tmp and not //tmp.
    fs::create_symlink("/", fixture.root + "/dosdevices/z:");
    for (const Row &r : rows)
        EXPECT_EQ(pm::hostPathForWindowsPath(r.windowsPath), r.host) << r.why;

    EXPECT_EQ(fixture.prefix->windowsFolder(), c + "/windows");
    EXPECT_EQ(fixture.prefix->systemFolderFor(false), c + "/windows/syswow64");
    EXPECT_EQ(fixture.prefix->systemFolderFor(true), c + "/windows/system32");
}

TEST(WinePrefix, SpecialFoldersComeFromThePrefix)
{
    FixturePrefix fixture;
    const std::string c = fixture.driveC;
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::Windows), c + "/windows");
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::System), c + "/windows/syswow64")
        << "the system folder of a 32-bit program";
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::Fonts), c + "/windows/Fonts");
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::ProgramFiles), c + "/Program Files (x86)");
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::CommonAppData), c + "/ProgramData");
    // user.reg names another AppData folder, but the profile's own folder exists and comes first.
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::AppData), fixture.profilePath + "/AppData/Roaming");
    EXPECT_EQ(GetSpecialFolderPath(pm::csidl::Desktop), "") << "a folder the prefix lacks";
    EXPECT_EQ(GetSpecialFolderPath(0x7777), "") << "an identifier nobody knows";
    EXPECT_EQ(CBWShellFolders::GetAppDataFolder(), fixture.profilePath + "/AppData/Roaming");
    EXPECT_EQ(CBWShellFolders::GetCommonAppDataFolder(), c + "/ProgramData");
    EXPECT_EQ(GetMyDocumentsFolder(), fixture.profilePath + "/Documents");
}

TEST(WinePrefix, ShellFolderKeyStandsInForAMissingProfile)
{
    // The second argument leaves the profile folders out, so the Shell Folders key in user.reg has
    // to answer. Just Documents is then made on disk; AppData is returned all the same, so the
    // folder named by the key need not exist.
    FixturePrefix fixture("win64", false);
    fs::create_directories(fixture.driveC + "/users/elsewhere/Documents");
    EXPECT_EQ(CBWShellFolders::GetAppDataFolder(),
              fixture.driveC + "/users/elsewhere/AppData/Roaming");
    EXPECT_EQ(GetMyDocumentsFolder(), fixture.driveC + "/users/elsewhere/Documents");
}

TEST(WinePrefix, SystemFoldersBecomeFolderConstants)
{
    FixturePrefix fixture;
    const std::string c = fixture.driveC;
    struct Row
    {
        std::string path;
        const char *expected;
        const char *why;
    };
    // The part after the matched folder is kept, with backslashes. syswow64 lies inside windows,
    // so matching Windows first would give %WindowsFolder%\syswow64\x.dll. Common Files is the
    // folder CommonFilesDir names in the 32-bit view, under Program Files (x86), so the one under
    // Program Files gets the fallback text.
    const Row rows[] = {
        {c + "/windows/Fonts/arial.ttf", "%FontsFolder%\\arial.ttf", "fonts"},
        {c + "/windows", "%WindowsFolder%", "the Windows folder itself"},
        {c + "/windows/syswow64/x.dll", "%SystemFolder%\\x.dll", "the deepest folder wins"},
        {c + "/windows/system32/sub/y.dll", "%SystemFolder%\\sub\\y.dll", "the 64-bit system"},
        {c + "/windows/help/z.hlp", "%WindowsFolder%\\help\\z.hlp", "elsewhere in Windows"},
        {c + "/Program Files (x86)/Common Files/Shared/a.dll",
         "%CommonFilesFolder%\\Shared\\a.dll", "Common Files from the 32-bit registry view"},
        {c + "/Program Files/Common Files/a.dll", "other", "the 64-bit Common Files"},
        {fixture.root + "/DRIVE_C/windows/syswow64/x.dll", "other", "folders compare exactly"},
        {"/usr/lib/x.dll", "other", "outside the prefix"},
        {"", "other", "empty"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ReplaceSystemFoldersWithConstants(r.path, "other"), r.expected) << r.why;
}

TEST(SystemInformation, DisksAndAccounts)
{
    pm::test::TempDir dir;
    std::uint64_t free = 1;
    std::uint64_t total = 1;
    EXPECT_EQ(GetDiskFreeSpace64(pm::HostPath::fromNative(dir.path()), free), 0);
    EXPECT_EQ(GetDiskTotalSize(pm::HostPath::fromNative(dir.path()), total), 0);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    // The calls return 0 for success and 1 for failure, and a failing call sets the size to 0, so
    // an earlier result cannot linger.
    EXPECT_EQ(GetDiskFreeSpace64(pm::HostPath::fromNative(dir.file("missing/x")), free), 1);
    EXPECT_EQ(free, 0u);
    EXPECT_EQ(GetDiskTotalSize(pm::HostPath::fromNative(""), total), 1);
    EXPECT_EQ(total, 0u);

    // An administrator is a process with the effective user id 0. Comparing with geteuid lets the
    // test pass for root and for other users; the token answers are the same for both.
    EXPECT_EQ(IsUserAdmin(), ::geteuid() == 0);
    EXPECT_TRUE(IsTokenNotLimited());
    EXPECT_FALSE(IsTokenLimited());
    EXPECT_FALSE(IsAdminWithLimitedToken());
}

TEST(SystemInformation, TheReportedWindowsIsFixed)
{
    // The default constructor reports version 10.0 build 19045. That version has no name, so it
    // reads as Unknown OS with no version flag set.
    const CBWOSVersionInfo fixed;
    EXPECT_EQ(fixed.GetPlatformId(), 2u);
    EXPECT_EQ(fixed.GetMajorVersion(), 10u);
    EXPECT_EQ(fixed.GetMinorVersion(), 0u);
    EXPECT_EQ(fixed.GetBuildNumber(), 19045u);
    EXPECT_EQ(fixed.GetName(), "Unknown OS");
    for (int v = 0; v < CBWOSVersionInfo::VersionCount; ++v)
        EXPECT_FALSE(fixed.Is(static_cast<CBWOSVersionInfo::Version>(v)));

    using R = CBWOSVersionInfo::Reported;
    struct Row
    {
        R reported;
        const char *name;
        int flag; // -1: none
    };
    // The last member tells a workstation from a server: 6.0 is Windows Vista with true and
    // Windows Server 2008 with false. When the first is false the numbers are ignored, and the
    // object falls back to platform 1 and major version 0, which has no name but still sets the
    // Windows95 flag.
    const Row rows[] = {
        {R{true, 1, 4, 0, 0x04000950, true}, "Windows 95", CBWOSVersionInfo::Windows95},
        {R{true, 1, 3, 95, 0, true}, "Windows 95", CBWOSVersionInfo::Windows95},
        {R{true, 1, 4, 10, 2222, true}, "Windows 98", CBWOSVersionInfo::Windows98},
        {R{true, 1, 4, 90, 3000, true}, "Windows ME", CBWOSVersionInfo::WindowsME},
        {R{true, 2, 3, 51, 1057, true}, "Windows NT 3", CBWOSVersionInfo::WindowsNT3},
        {R{true, 2, 4, 0, 1381, true}, "Windows NT 4", CBWOSVersionInfo::WindowsNT4},
        {R{true, 2, 5, 0, 2195, true}, "Windows 2000", CBWOSVersionInfo::Windows2000},
        {R{true, 2, 5, 1, 2600, true}, "Windows XP", CBWOSVersionInfo::WindowsXP},
        {R{true, 2, 5, 2, 3790, false}, "Windows Server,XP x64",
         CBWOSVersionInfo::WindowsServer2003},
        {R{true, 2, 6, 0, 6000, true}, "Windows Vista", CBWOSVersionInfo::WindowsVista},
        {R{true, 2, 6, 0, 6001, false}, "Windows Server 2008",
         CBWOSVersionInfo::WindowsServer2008},
        {R{true, 2, 6, 1, 7600, true}, "Windows 7", CBWOSVersionInfo::Windows7},
        {R{true, 2, 6, 1, 7600, false}, "Windows Server 2008 R2",
         CBWOSVersionInfo::WindowsServer2008R2},
        {R{true, 2, 6, 2, 9200, true}, "Unknown OS", -1},
        {R{false, 2, 10, 0, 1, true}, "Unknown OS", CBWOSVersionInfo::Windows95},
    };
    for (const Row &r : rows) {
        const CBWOSVersionInfo info(r.reported);
        EXPECT_EQ(info.GetName(), r.name);
        // Every flag is compared, so a second one set by mistake would fail the row; -1 equals no
        // version.
        for (int v = 0; v < CBWOSVersionInfo::VersionCount; ++v)
            EXPECT_EQ(info.Is(static_cast<CBWOSVersionInfo::Version>(v)), v == r.flag) << r.name;
    }
    // 0x04000950 carries 4 in its top byte; the low 16 bits leave 0x950, which is 2384.
    EXPECT_EQ(CBWOSVersionInfo(R{true, 1, 4, 0, 0x04000950, true}).GetBuildNumber(), 0x950u)
        << "the Windows 95 family keeps the low 16 bits";
    const CBWOSVersionInfo windows8(R{true, 2, 6, 2, 9200, true});
    EXPECT_EQ(windows8.GetMajorVersion(), 6u);
    EXPECT_EQ(windows8.GetMinorVersion(), 2u);
    const CBWOSVersionInfo unanswered(R{false, 2, 10, 0, 1, true});
    EXPECT_EQ(unanswered.GetPlatformId(), 1u);
    EXPECT_EQ(unanswered.GetMajorVersion(), 0u);
}
