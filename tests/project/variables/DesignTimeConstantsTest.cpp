/*
 * Tests the constants and session variables that are filled in from the machine a project is
 * designed on. A fake machine answers from maps that each test fills, and a fixed clock gives the
 * time, so the expected values do not depend on the computer running the tests. The fixture
 * gathers these sources, runs the filling and returns the result as a map from name to value. The
 * last test works without the fixture: it reads a project's variables first and then adds the
 * defaults and the built-in values to them.
 */
#include "foundation/system/WinePrefix.h"
#include "foundation/xml/XmlDocument.h"
#include "project/build/CBuildConfigManager.h"
#include "project/variables/CDTSessionVarMgr.h"
#include "project/variables/DesignTimeConstants.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A designing machine with the answers a test gives it.
class FakeMachine : public pm::DesignMachine
{
public:
    // A folder that is not in the map gives an empty string, which is how a test makes the code go
    // on to its next source.
    std::string specialFolder(int csidl) const override
    {
        const auto found = folders.find(csidl);
        return found == folders.end() ? std::string() : found->second;
    }
    // The root is ignored; entries are found by "key|name". On a miss the caller's value stays
    // untouched and the result is false.
    bool registryValue(pm::RegistryRoot, std::string_view key, std::string_view name,
                       std::string &value) const override
    {
        const auto found = registry.find(std::string(key) + "|" + std::string(name));
        if (found == registry.end())
            return false;
        value = found->second;
        return true;
    }
    std::string systemFolder() const override { return "/wine/windows/system32"; }
    std::string tempFolder() const override { return temp; }
    std::string environmentValue(std::string_view name) const override
    {
        // The one environment name that gets an answer; every other name gives an empty string.
        return name == "ProgramW6432" ? programFiles64 : std::string();
    }
    int platformId() const override { return 2; }
    std::string programPath() const override { return "/opt/pellmoor/bin/pellmoor"; }
    bool folderExists(std::string_view) const override { return false; }

    std::map<int, std::string> folders;
    std::map<std::string, std::string> registry;
    std::string temp = "/tmp/work";
    std::string programFiles64;
};

class DesignTimeConstants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.folders[pm::csidl::Windows] = "/wine/windows";
        machine.folders[pm::csidl::System] = "/wine/windows/system32";
    }
    // Runs one filling with the fixture's present state, so a test sets machine, current and
    // programFolder before it calls this. Without a project path the project counts as not yet
    // saved.
    std::map<std::string, std::string> fill(const CBuildConfig *config, std::int64_t now,
                                            std::string_view projectPath = {})
    {
        clock.set(now);
        pm::DesignTimeSources sources;
        sources.configurations = &configs;
        sources.currentConfigName = current;
        sources.projectPath = projectPath;
        sources.sessionVariables = &variables;
        sources.machine = &machine;
        sources.clock = &clock;
        sources.programFolder = programFolder;
        CBuiltInConstExpander constants;
        // Put in beforehand to show that the filling starts by emptying the manager.
        constants.SetVariable("#STALE#", "x", 10);
        pm::FillDesignTimeConstants(constants, config, sources);
        std::map<std::string, std::string> values;
        for (const auto &var : constants.GetVariables()) {
            EXPECT_EQ(var->m_type, 10) << var->m_name;
            // The map keeps one value for each name; if a name came twice, the later value would
            // show.
            values[var->m_name] = var->m_value;
        }
        return values;
    }

    // The expected dates are in UTC, so the time zone is held for as long as the fixture lives.
    pm::test::ScopedTimeZone utc;
    // While this is empty, #PMRDIR# is the folder of the machine's program path,
    // /opt/pellmoor/bin.
    std::string programFolder;
    FakeMachine machine;
    pm::FixedClock clock;
    CBuildConfigManager configs;
    std::string current;
    CSessionVariableManager variables;
};

} // namespace

TEST_F(DesignTimeConstants, DatesAndTimesComeFromTheClock)
{
    struct Row
    {
        std::int64_t now;
        std::map<std::string, std::string> expected;
    };
    // Each row lists just the constants it is about. The second is the last second of a leap day:
    // 59 days after the first row, so the Julian date goes from 2451545 to 2451604 and does not
    // yet move on to the next day.
    const Row rows[] = {
        {946684800,  // 2000-01-01 00:00:00
         {{"#JULIANDATE#", "2451545"}, {"#DATE#", "01/01/00"}, {"#CURRENTMONTH#", "1"},
          {"#CURRENTMONTH2#", "01"}, {"#CURRENTDAY#", "1"}, {"#CURRENTYEAR#", "2000"},
          {"#CURRENTHOUR#", "0"}, {"#CURRENTHOUR2#", "00"}, {"#CURRENTMINUTE#", "00"},
          {"#CURRENTSECOND#", "00"}, {"#ISODATE#", "2000-01-01"}, {"#EUROPEANDATE#", "01/01/00"}}},
        {951868799,  // 2000-02-29 23:59:59
         {{"#JULIANDATE#", "2451604"}, {"#DATE#", "02/29/00"}, {"#CURRENTHOUR#", "23"},
          {"#CURRENTMINUTE#", "59"}, {"#CURRENTSECOND#", "59"}, {"#ISODATE#", "2000-02-29"}}},
        {1741014245,  // 2025-03-03 15:04:05
         {{"#JULIANDATE#", "2460738"}, {"#DATE#", "03/03/25"}, {"#CURRENTMONTH#", "3"},
          {"#CURRENTDAY#", "3"}, {"#CURRENTHOUR#", "15"}, {"#CURRENTHOUR2#", "15"},
          {"#CURRENTMINUTE#", "04"}, {"#CURRENTSECOND#", "05"}, {"#EUROPEANDATE#", "03/03/25"}}},
    };
    for (const Row &row : rows) {
        const auto values = fill(nullptr, row.now);
        for (const auto &[name, value] : row.expected)
            EXPECT_EQ(values.at(name), value) << name << " at " << row.now;
        EXPECT_EQ(values.count("#STALE#"), 0u) << "the manager is emptied first";
    }
}

TEST_F(DesignTimeConstants, FoldersFallBackAsTheMachineAllows)
{
    // The same path as the machine's Windows folder set in the loop; the last row expects it as
    // the fallback for the common files.
    variables.SetVariable("%WindowsFolder%", "/wine/windows", 0);
    struct Row
    {
        std::map<int, std::string> folders;
        std::map<std::string, std::string> registry;
        std::string project;
        std::map<std::string, std::string> expected;
        const char *why;
    };
    // Ends in the separator that FakeMachine puts between key and name, so adding a value's name
    // completes the map key.
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion|";
    const Row rows[] = {
        {{{pm::csidl::ProgramFiles, "/wine/Program Files"}, {pm::csidl::ProgramFilesCommon, "/wine/Common"}},
         {},
         "/home/u/projects/app.pmr",
         {{"#PROGRAMFILESDIR#", "/wine/Program Files"}, {"#COMMONFILESDIR#", "/wine/Common"},
          {"#PROJECTFILEDIR#", "/home/u/projects"}, {"#WINDIR#", "/wine/windows"},
          {"#SYSDIR#", "/wine/windows/system32"}, {"#PMRDIR#", "/opt/pellmoor/bin"}},
         "the shell's folders"},
        {{},
         {{key + "ProgramFilesDir", "D:\\Apps"}, {key + "CommonFilesDir", "D:\\Apps\\Common"}},
         "",
         {{"#PROGRAMFILESDIR#", "D:\\Apps"}, {"#COMMONFILESDIR#", "D:\\Apps\\Common"},
          {"#PROJECTFILEDIR#", "C:\\"}},
         "the registry, and a project never saved"},
        {{}, {}, "app.pmr",
         {{"#PROGRAMFILESDIR#", "C:\\Program Files"}, {"#COMMONFILESDIR#", "/wine/windows"},
          {"#PROJECTFILEDIR#", "C:\\"}},
         "the fixed fallbacks"},
    };
    for (const Row &row : rows) {
        // Replacing the whole map drops the folders of the previous row, but also those from
        // SetUp, so these two are put back.
        machine.folders = row.folders;
        machine.folders[pm::csidl::Windows] = "/wine/windows";
        machine.folders[pm::csidl::System] = "/wine/windows/system32";
        machine.registry = row.registry;
        const auto values = fill(nullptr, 0, row.project);
        for (const auto &[name, value] : row.expected)
            EXPECT_EQ(values.at(name), value) << name << ": " << row.why;
    }
}

TEST_F(DesignTimeConstants, ProgramFolderIsTheDataFolderWhenGiven)
{
    // The program's own files (the global functions script) lie in its data
    // folder, not beside the program file.
    programFolder = "/usr/share/pellmoor/data";
    // The machine's program path would give /opt/pellmoor/bin, so this value can only come from
    // programFolder.
    EXPECT_EQ(fill(nullptr, 0).at("#PMRDIR#"), "/usr/share/pellmoor/data");
}

TEST_F(DesignTimeConstants, ConfigurationConstantsComeFirst)
{
    CBuildConfig *first = configs.AddConfig("Debug");
    CBuildConfig *second = configs.AddConfig("Release");
    // Both configurations get the same constants except for #NAME#, which therefore tells which of
    // them was used.
    for (CBuildConfig *config : {first, second}) {
        config->m_Vars.push_back(std::make_unique<CBCVar>("#NAME#", config->m_Name));
        // For names that start with #asc, in either letter case, the value is a character code: 34
        // is the quotation mark, 233 is é, and 256 is 0x100, whose low byte is zero.
        config->m_Vars.push_back(std::make_unique<CBCVar>("#asc34#", "34"));
        config->m_Vars.push_back(std::make_unique<CBCVar>("#ASCE9#", "233"));
        config->m_Vars.push_back(std::make_unique<CBCVar>("#ASC0#", "256"));
        config->m_Vars.push_back(std::make_unique<CBCVar>("#DATE#", "mine"));
    }
    struct Row
    {
        const CBuildConfig *given;
        std::string current;
        const char *name;
    };
    // A configuration passed in goes before the current name. Otherwise the name is looked up
    // without regard to letter case, and an empty or unknown name gives the first configuration.
    const Row rows[] = {
        {nullptr, "", "Debug"}, {nullptr, "release", "Release"}, {nullptr, "Gone", "Debug"},
        {second, "Debug", "Release"},
    };
    for (const Row &row : rows) {
        current = row.current;
        const auto values = fill(row.given, 946684800);
        EXPECT_EQ(values.at("#NAME#"), row.name) << row.current;
        EXPECT_EQ(values.at("#asc34#"), "\"");
        EXPECT_EQ(values.at("#ASCE9#"), "\xC3\xA9") << "the Windows-1252 character as UTF-8";
        EXPECT_EQ(values.at("#ASC0#"), "") << "a zero low byte gives no character";
        EXPECT_EQ(values.at("#DATE#"), "01/01/00") << "the built-in value wins";
    }
}

TEST(DesignTimeVariables, BuiltInValuesOfTheDesigningMachine)
{
    FakeMachine machine;
    // The trailing slash is deliberate: %WindowsFolder% is expected without it.
    machine.folders[pm::csidl::Windows] = "/wine/windows/";
    machine.folders[pm::csidl::Personal] = "/home/u/Documents";
    machine.folders[pm::csidl::Desktop] = "/home/u/Desktop";
    machine.registry["Software\\Microsoft\\Windows NT\\CurrentVersion|RegisteredOwner"] = "Ann";
    machine.programFiles64 = "C:\\Program Files";
    // With no temporary folder, %TempFolder% falls back to the program's folder.
    machine.temp = "";

    pm::test::TempDir dir;
    const std::string defaults = dir.file("_default_session_vars.xml");
    // %ProductName% is also in the project and must not be overwritten, while %New% is found only
    // here and must be added.
    pm::test::writeBytes(defaults,
                         "<PMR7SessionVars><SessionVar><Name>%ProductName%</Name><Value>Default"
                         "</Value><Type>1</Type></SessionVar><SessionVar><Name>%New%</Name>"
                         "<Value>n</Value><Type>2</Type></SessionVar></PMR7SessionVars>");
    CDTSessionVarMgr variables(machine);
    variables.m_DefaultsFile = defaults;
    CXmlDocument project("<PMR7SessionVars><SessionVar><Name>%ProgramFilesFolder%</Name>"
                         "<Value>old</Value><Type>10</Type></SessionVar><SessionVar><Name>"
                         "%ProductName%</Name><Value>Mine</Value><Type>1</Type></SessionVar>"
                         "</PMR7SessionVars>");
    ASSERT_TRUE(variables.ReadXml(project, true));
    // Has to follow ReadXml, since it merges into the project's list: %ProgramFilesFolder% gets a
    // new value but keeps its place and its type 10.
    variables.InitBuiltInValues();

    ASSERT_GE(variables.GetCount(), 3u);
    EXPECT_EQ(variables.GetVariables()[0]->m_name, "%ProgramFilesFolder%");
    EXPECT_EQ(variables.GetVariables()[0]->m_type, 10) << "a custom variable keeps its type";
    EXPECT_EQ(variables.GetValue("%ProgramFilesFolder%"), "C:\\Program Files");
    EXPECT_EQ(variables.GetValue("%ProductName%"), "Mine") << "the project's value stays";
    EXPECT_EQ(variables.GetVariables()[2]->m_name, "%New%") << "a new default comes last";

    // Some rows show how a value is cut from a path: %SystemDrive% is the first two characters of
    // the Windows folder, which would be "C:" for a drive path, and %SourceDrive% is the first
    // folder of the program path. %DAOPath% is the common files folder, here itself a fallback,
    // with a fixed ending.
    const std::map<std::string, std::string> expected = {
        {"%SourceFilename%", "/opt/pellmoor/bin/pellmoor"},
        {"%SourceFolder%", "/opt/pellmoor/bin"},
        {"%SourceDrive%", "/opt"},
        {"%WindowsFolder%", "/wine/windows"},
        {"%SystemDrive%", "/w"},
        {"%TempFolder%", "/opt/pellmoor/bin"},
        {"%RegOwner%", "Ann"},
        {"%RegOrganization%", ""},
        {"%CommonFilesFolder%", "/wine/windows"},
        {"%MyDocumentsFolder%", "/home/u/Documents"},
        {"%LaunchUserMyDocumentsFolder%", "/home/u/Documents"},
        {"%LaunchUserDesktopFolder%", "/home/u/Desktop"},
        {"%LaunchUserName%", "SampleUserName"},
        {"%LaunchUserDomain%", "SampleUserDomain"},
        {"%ProgramFilesFolder64%", "C:\\Program Files"},
        {"%DAOPath%", "/wine/windows\\Microsoft Shared\\DAO"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(variables.GetValue(name), value) << name;
    // Neither the project nor the defaults name this variable, so it is a newly added one and gets
    // type 0.
    EXPECT_EQ(variables.FindVariable("%SourceFilename%")->m_type, 0);
}
