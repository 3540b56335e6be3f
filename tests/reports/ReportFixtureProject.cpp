/*
 * Fills a document's content in memory with one fixed project, section by section, using values
 * picked to strain escaping, the charset and the choice of what is shown. Two local helpers supply
 * file entries and screens with common defaults, which the main function then overrides. Entries
 * are built through a local pointer and moved into the content once filled, so fields have to be
 * set before the move. The report tests compare exact strings, poll counts and golden files made
 * from these values, so a change here can call for changes there.
 */
#include "ReportFixtureProject.h"

#include "document/CDesignDoc.h"
#include "project/files/COSConditionManager.h"
#include "project/screens/screens/ScreenFactory.h"

#include <memory>

namespace pm::test {

namespace {

// Joins the full name from folder and name once. A caller that changes m_Source afterwards leaves
// m_FullName as it was.
std::unique_ptr<CSetupFileData> fileEntry(const std::string &name, const std::string &folder)
{
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = name;
    entry->m_Source = folder;
    entry->m_FullName = folder + "/" + name;
    entry->m_Dest = "%AppFolder%\\bin";
    entry->m_OS = COSConditionManager().MakeDefault();
    // The three times differ, modify being one hour after create, so a report that mixes them up
    // shows it.
    entry->m_TmCreate = 1600000000;
    entry->m_TmModify = 1600003600;
    entry->m_TmAccess = 1700000000;
    return entry;
}

std::unique_ptr<CPMRScreenBase> screen(int type, const std::string &name,
                                       std::vector<std::pair<std::string, std::string>> events)
{
    // Type 999 is built as a 100, so the factory is not asked for the unknown number. The next
    // line then stores 999 in the finished screen.
    auto made = CreateScreenOfType(type == 999 ? 100 : type, 0);
    made->m_Type = type;
    made->m_Name = name;
    // Events the new screen may have come with are dropped, so it holds exactly the ones passed
    // in.
    made->m_Events.clear();
    for (auto &[event, script] : events)
        made->m_Events.push_back(std::make_unique<CBWEvent>(event, script, ""));
    return made;
}

} // namespace

void fillReportFixtureProject(CDesignDoc &doc)
{
    pm::ProjectContent &content = doc.m_Content;
    content.Clear();
    CProjectData &project = content.m_ProjectData;
    // Holds all four characters that have a named reference in the page: '<', '>', '&' and the
    // double quote.
    project.m_ProjFileDesc = "Widget <Installer> & \"Friends\"";
    project.m_ProjFileCompany = "Smith & Sons";
    // "Jürgen € 日本": Windows-1252 holds the first two words, not the last.
    project.m_ProjFileAuthor = "J\xC3\xBCrgen \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC";
    project.m_ProjFileCreatedVer = "9.0.0.0";
    project.m_ProjFileSavedVer = "9.0.1.0";

    // Archive: a verbose file with everything set, and a folder reference.
    auto big = fileEntry("big<1>.dat", "/src/data & more");
    big->m_Desc = "<b>Bold</b> & <script>alert(\"x\")</script>";
    // 5 x 1024 x 1024 x 1024 bytes, which does not fit in 32 bits, so a size cut to 32 bits would
    // show as 1 GB.
    big->m_Size = 5368709120ULL;
    big->m_Attrib = 0x01 | 0x04 | 0x20;
    big->m_UseTrueVer = 1;
    big->m_ProdVerMS = (1u << 16) | 2;
    big->m_ProdVerLS = (3u << 16) | 4;
    big->m_FileVerMS = (5u << 16) | 6;
    big->m_FileVerLS = (7u << 16) | 8;
    big->m_Overwrite = 7;
    big->m_SCDesk = 1;
    big->m_SCCust = 1;
    big->m_CustSCPath = "%Desktop%\\<Tools>";
    big->m_SCDesc = "Run \"big\"";
    big->m_SCArgs = "/x <y>";
    big->m_IcoHK = 0x0641;
    big->m_UseExtIco = 1;
    big->m_IcoFN = "C:\\Icons\\a&b.ico";
    big->m_IcoIdx = 3;
    big->m_RegTTF = 1;
    big->m_TTFName = "Fancy <Font>";
    big->m_UseOrigAttr = 0;
    // Differs from m_Attrib above, so the page shows which of the two fields it was made from.
    big->m_Attr = 0x01 | 0x02;
    big->m_InstallOrder = 500;
    big->m_BuildConfigs = {"Release", "Debug"};
    big->m_Packages = {"Core", "core"};
    big->m_RTCond = "a < b and c > d";
    // The golden file guards this value rather than the HTML checker, which accepts a "</p>" at
    // any place in the text.
    big->m_Notes = "Line one\r\nLine </p> two";
    content.m_ArchiveFiles.push_back(std::move(big));

    auto folder = fileEntry("*.txt", "/src/docs");
    folder->m_FldRef = 1;
    folder->m_Recurse = 0;
    folder->m_MatchMode = 1;
    folder->m_Source = "/src/docs<&>";
    folder->m_Packages = {"Core"};
    folder->m_OS = OSCondition(COSConditionManager::kWordCount, 0);
    content.m_ArchiveFiles.push_back(std::move(folder));

    // With the two archive entries this makes three file entries, a number the cancel test counts
    // on for its 14 polls.
    auto external = fileEntry("readme.txt", "/src/ext");
    external->m_RTSource = "%SrcDir%\\docs";
    external->m_Overwrite = 3;
    external->m_Packages = {"Core"};
    content.m_ExternalFiles.push_back(std::move(external));

    // Session variables: a built-in one is not shown.
    content.m_SessionVars.SetVariable("%Built%", "hidden", CSessionVar::BuiltIn);
    content.m_SessionVars.SetVariable("%ProductName%", "Widget <Pro>",
                                      CSessionVar::ProductInformation);
    content.m_SessionVars.SetVariable("%Mine%", "a&b", CSessionVar::Custom);

    // Screens of the six phases.
    content.m_BeforeScreens.push_back(
        screen(100, "Welcome <1>", {{"On Preload", "-- </code></pre><script>x</script>"},
                                    {"On Next", ""}}));
    content.m_BeforeScreens.push_back(screen(999, "Odd one", {}));
    content.m_DuringInstScreenData.m_ShowProgress = 1;
    content.m_DuringInstScreenData.m_Screens.push_back(
        screen(175, "Progress", {{"On Progress", "if e_Stage < 2 then end"}}));
    content.m_AfterScreens.push_back(
        screen(125, "Finished", {{"On Finish", "Application.Exit();"}}));
    CUninstallData &uninstall = content.m_UninstallData;
    uninstall.m_BeforeScreens.clear();
    // Off here and on for the install phase above, so both states of the flag occur.
    uninstall.m_DuringInstScreenData.m_ShowProgress = 0;
    uninstall.m_DuringInstScreenData.m_Screens.push_back(screen(175, "Removing", {}));
    uninstall.m_AfterScreens.clear();

    // Events: "Global Functions" goes to Resources, its lower-case twin is ordinary.
    project.m_Events.clear();
    project.m_Events.push_back(std::make_unique<CBWEvent>("On Startup", "x = \"<&>\"", ""));
    project.m_Events.push_back(
        std::make_unique<CBWEvent>("Global Functions", "function f() return 1 < 2 end", ""));
    project.m_Events.push_back(std::make_unique<CBWEvent>("global functions", "-- twin", ""));
    uninstall.m_Events.clear();
    uninstall.m_Events.push_back(std::make_unique<CBWEvent>("On Shutdown", "y = 1 > 0", ""));
    uninstall.m_Events.push_back(std::make_unique<CBWEvent>("Global Functions", "hidden()", ""));

    // Packages: "core" differs from "Core" by case only and lists nothing.
    for (const char *id : {"Core", "Extras <opt>"}) {
        // m_Install follows the first letter of the id: 1 for "Core" and 0 for "Extras <opt>", so
        // both states occur.
        auto package = std::make_unique<CPMRPackage>();
        package->m_ID = id;
        package->m_AddSpace = 1024;
        package->m_Install = id[0] == 'C';
        package->m_Enabled = 1;
        content.m_Packages.push_back(std::move(package));
    }

    // Languages.
    for (auto [name, primary, isDefault] :
         {std::tuple{"English", 9, 1}, std::tuple{"Deutsch & Co", 7, 0}}) {
        // Just the first of the two languages is the default, and the second carries an '&' in its
        // name.
        auto language = std::make_unique<CPMRLanguageMap>();
        language->m_name = name;
        language->m_primary = primary;
        language->m_default = isDefault;
        content.m_Languages.push_back(std::move(language));
    }

    // Uninstall settings.
    uninstall.m_CreateUninstall = 1;
    uninstall.m_UninstallFilesFolder = "%AppFolder%\\Uninstall";
    uninstall.m_CfgFile = "uninstall.xml";
    uninstall.m_UninstallEXELocation = "%AppFolder%\\uninstall.exe";
    uninstall.m_CreateCPEntry = 1;
    uninstall.m_CPDesc = "Widget <Pro> & Co";
    uninstall.m_RegKeyName = "Widget\"Pro\"";
    uninstall.m_CreateAppFldSC = 0;
    uninstall.m_AppFldSCDesc = "Uninstall";
    uninstall.m_LFCreate = 1;
    uninstall.m_LFFilename = "%AppFolder%\\uninstall.log";

    // Resources.
    auto module = std::make_unique<CSetupDependency>();
    module->m_Name = "Runtime <X>";
    module->m_RevisionDate = "Monday, March 03, 2025";
    module->m_Description = "Needs & wants";
    module->m_DetectFunction = "isRuntime";
    module->m_DetectScript = "function isRuntime() return a < b end";
    module->m_InstallScript = "File.Run(\"<setup>.exe\")";
    module->m_RuntimeTempFolder = "rt";
    module->m_BuildConfigs = {"All"};
    module->m_SupportFiles.push_back(std::make_unique<CDependencyFile>("/deps/a&b.dll"));
    project.m_DependencyModules.push_back(std::move(module));
    // Only a name and a date are set, and "today" is not in the form of the date above. The other
    // fields keep their defaults, so the page is also made from a nearly empty module.
    auto bare = std::make_unique<CSetupDependency>();
    bare->m_Name = "Bare";
    bare->m_RevisionDate = "today";
    project.m_DependencyModules.push_back(std::move(bare));

    // The test with nothing selected expects a total of exactly 1 primer file, so a second entry
    // here would break it.
    auto primer = std::make_unique<CPrimerFile>();
    primer->m_SourcePath = "/primer/<first>.dll";
    primer->m_BuildConfigs = {"Release"};
    project.m_PrimerFiles.push_back(std::move(primer));

    // One path starts with a placeholder and uses backslashes, the other is an absolute path of
    // the host with a space and an '&'.
    for (const char *file :
         {"#PMRDIR#\\Includes\\Scripts\\_Global.lua", "/home/me/lib & co.lua"}) {
        auto include = std::make_unique<CGlobalIncludeLuaFile>();
        include->m_Filename = file;
        content.m_GlobalIncludes.GetFiles().push_back(std::move(include));
    }
    auto plugin = std::make_unique<CActionPluginInfo>();
    plugin->m_RelativePath = "Actions\\<Zip>.lmd";
    plugin->m_BuildConfigs = {"Release", "Debug"};
    project.m_ActionPlugins.push_back(std::move(plugin));

    // Build configurations: custom segments over 4 GB with an odd unit, a
    // pre-build program without arguments, a constant with markup.
    auto &configs = content.m_BuildConfigs.GetConfigs();
    // Drops whatever the list holds by now, so Release and Debug are the only configurations.
    configs.clear();
    auto release = std::make_unique<CBuildConfig>();
    release->m_Name = "Release";
    release->m_OutputFolder = "/out/<rel>";
    release->m_Filename = "setup&go.exe";
    release->m_SegmentSizeMode = 5;
    release->m_CustomSegSize = 5368709120ULL;
    release->m_CustomSegSizeMode = 0;
    release->m_PreBuildProg = "/bin/prep";
    // Set while m_PostBuildProg is not, so this command line has no program to go with. It is the
    // reverse of the pre-build program above, which has no arguments.
    release->m_PostBuildCmdLine = "ignored";
    release->m_Vars.push_back(std::make_unique<CBCVar>("#VERSION#", "1.<2>"));
    configs.push_back(std::move(release));
    auto debug = std::make_unique<CBuildConfig>();
    debug->m_Name = "Debug";
    debug->m_OutputFolder = "/out/debug";
    debug->m_SegmentSizeMode = 5;
    debug->m_CustomSegSize = 650;
    // Both configurations use size mode 5 and differ in the size and unit: 5368709120 with 0 in
    // Release, 650 with 7 here.
    debug->m_CustomSegSizeMode = 7;
    debug->m_PostBuildProg = "/bin/after";
    debug->m_PostBuildCmdLine = "--all \"x\"";
    debug->m_PostBuildWait = 1;
    configs.push_back(std::move(debug));
}

} // namespace pm::test
