/*
 * Takes the new project wizard through its stages without a window: values are loaded from the
 * profile and the project, a callback edits them in place of the dialog, and finishing writes them
 * into the document and back into the profile. The fixture's tests share one document whose
 * modified flag is cleared beforehand, so whatever differs afterwards was done by the wizard.
 * Source files are added through an interface that a recording class implements here. Further
 * tests cover the checks the wizard's pages make on their input, and one saves and reopens a
 * finished project built from the program's own data folder.
 */
#include "support/TestSupport.h"
#include "document/DocumentFixture.h"

#include "program/NewProjectWizard.h"
#include "builder/steps/CVBProjectScanner.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "project/build/CBuildConfig.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/ScreenListXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using pm::test::DocumentFixture;

// The profile keys a finished wizard leaves behind. The tests use the list both ways: after a
// cancel none may exist, after a finish with a usable source folder all must.
const char *const kAllKeys[] = {
    "LastProjWiz_Company",   "LastProjWiz_ProductName", "LastProjWiz_Version",
    "LastProjWiz_URL",       "LastProjWiz_Platform",    "LastProjWiz_SrcDir",
    "LastProjWiz_IncSubFld", "LastProjWiz_AppStyle",    "LastProjWiz_BGStyle",
    "LastProjWiz_SolidClr",  "LastProjWiz_GradTop",     "LastProjWiz_GradBtm",
    "LastProjWiz_BGImagePath", "LastProjWiz_Theme",     "LastProjWiz_ScanVB",
    "LastProjWiz_VBFile",    "LastProjWiz_VBVer",       "LastProjWiz_Uninstall",
    "LastProjWiz_Logs",      "LastProjWiz_Admin"};

// The default is a text no answer uses, so a key stored with an empty value still counts as
// present.
bool profileHas(const pm::SettingsProfile &profile, const char *key)
{
    return profile.GetProfileString("Preferences", key, "<absent>") != "<absent>";
}

// Adds the folder's files straight to the list and remembers what it was asked.
class RecordingFiles : public pm::ProjectWizardFiles
{
public:
    // The target works on the document's own file list, so the document must outlive this object.
    explicit RecordingFiles(CDesignDoc &doc) : m_target(doc.m_Content.m_ArchiveFiles) {}

    // Takes the regular files directly in the folder and merely records the subfolder switch
    // without following it. The iterator throws for a folder that does not exist, so a test with a
    // missing folder would fail loudly if this were called.
    void addSourceFolder(const std::string &folder, bool subfolders) override
    {
        folders.push_back(folder);
        withSubfolders = subfolders;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                m_target.AddFile(entry.path().string());
    }
    // Files found by a scan go through the same target, and so into the same list, as those of a
    // source folder.
    pm::VBScanTarget &scanTarget() override { return m_target; }

    std::vector<std::string> folders;
    bool withSubfolders = false;

private:
    pm::DocumentFileTarget m_target;
};

// Gives each test a new document and a data folder that holds a single dependency module template.
class NewProjectWizard : public testing::Test
{
protected:
    void SetUp() override
    {
        doc = fixture.makeDocument();
        // A fatal failure in SetUp keeps the test body from running on a half-made document.
        ASSERT_TRUE(doc->OnNewDocument());
        // Cleared last, so that a later IsModified() reports the wizard's change and not the
        // creation of the document.
        doc->SetModifiedFlag(false);
        std::filesystem::create_directories(fixture.m_dataFolder + "/Dependencies");
        CSetupDependency module;
        module.m_Name = "Runtime A";
        // The file is called a.xml but the module inside is Runtime A. The tests ask for the
        // module's name, so a lookup by file name would not find it.
        pm::test::writeBytes(fixture.m_dataFolder + "/Dependencies/a.xml",
                       CDependencyModuleTemplateManager::TemplateText(module));
    }

    pm::SettingsProfile &profile() { return doc->Application().Profile(); }

    // A full set of answers for a source folder holding two files.
    CProjectWizardValues answers()
    {
        CProjectWizardValues values;
        // Loading first fills the fields not set below, among them the languages, which the finish
        // also applies.
        pm::loadProjectWizardValues(*doc, profile(), values);
        values.m_strCompany = "Brackwater";
        values.m_strProductName = "Tide Tables";
        values.m_strVersion = "2.5";
        values.m_strURL = "https://example.org";
        values.m_nPlatform = 1;
        values.m_nAppStyle = 1;
        values.m_nBGStyle = 1;
        // Two different colours, so that a mix-up of top and bottom would show.
        values.m_GradTopColor = 0x112233;
        values.m_GradBottomColor = 0x445566;
        values.m_strTheme = "Default";
        // The three switches are 1 by default. With 0 the tests can see that the answer, not the
        // default, reached the project.
        values.m_bUninstall = 0;
        values.m_bLogs = 0;
        values.m_bAdmin = 0;
        values.m_OSCond = {3, 7};
        const std::string source = fixture.file("source");
        std::filesystem::create_directories(source);
        pm::test::writeBytes(source + "/one.txt", "1");
        pm::test::writeBytes(source + "/two.txt", "2");
        // Ends in a slash although the project is expected to store the folder without one; the
        // profile keeps the text as entered.
        values.m_strSourceDir = source + "/";
        values.m_bIncludeSubFolders = 0;
        return values;
    }

    DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc;
};

TEST_F(NewProjectWizard, StartsFromTheDefaultsAndTheProject)
{
    CProjectWizardValues values;
    // Set before loading, because the theme is taken from the project and not from a fixed
    // default.
    doc->m_Content.m_ProjectData.m_ProjectTheme = "Default";
    pm::loadProjectWizardValues(*doc, profile(), values);
    EXPECT_EQ(values.m_strCompany, "Your Company");
    EXPECT_EQ(values.m_strProductName, "Your Product");
    EXPECT_EQ(values.m_strVersion, "1.0");
    EXPECT_EQ(values.m_strURL, pm::kProjectWizardDefaultURL);
    EXPECT_EQ(values.m_strSourceDir, "C:\\My Project");
    EXPECT_EQ(values.m_bIncludeSubFolders, 1);
    EXPECT_EQ(values.m_nAppStyle, 0);
    EXPECT_EQ(values.m_nBGStyle, 0);
    // The same value as 0x808000, which the background test expects in the project for a solid
    // colour.
    EXPECT_EQ(values.m_SolidColor, 8421376u);
    EXPECT_EQ(values.m_GradTopColor, 11956569u);
    EXPECT_EQ(values.m_GradBottomColor, 14926516u);
    EXPECT_EQ(values.m_strTheme, "Default");
    EXPECT_EQ(values.m_nVBVersion, 1);
    EXPECT_EQ(values.m_bUninstall, 1);
    EXPECT_EQ(values.m_bLogs, 1);
    EXPECT_EQ(values.m_bAdmin, 1);
    EXPECT_TRUE(values.m_Modules.empty());
    // The loop indexes both lists, so their sizes must agree before it starts.
    ASSERT_EQ(values.m_Languages.size(), doc->m_Content.m_Languages.size());
    // The pointers must differ: the wizard edits its own copies, and a cancel leaves the
    // document's languages as they were.
    for (std::size_t i = 0; i < values.m_Languages.size(); ++i)
        EXPECT_NE(values.m_Languages[i].get(), doc->m_Content.m_Languages[i].get());
}

TEST_F(NewProjectWizard, CancelWritesNothing)
{
    const std::size_t snapshots = doc->Project().GetUndoSnapshotCount();
    const std::string theme = doc->m_Content.m_ProjectData.m_ProjectTheme;
    bool shown = false;
    // The callback edits the values and then returns false, which means cancel. Both edits must be
    // lost along with the values object.
    EXPECT_FALSE(pm::runProjectWizard(*doc, profile(),
                                      [&shown](CProjectWizardValues &values) {
                                          shown = true;
                                          values.m_strTheme = "Other";
                                          values.m_strCompany = "Changed";
                                          return false;
                                      },
                                      nullptr));
    EXPECT_TRUE(shown);
    for (const char *key : kAllKeys)
        EXPECT_FALSE(profileHas(profile(), key)) << key;
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), snapshots);
    EXPECT_EQ(doc->m_Content.m_ProjectData.m_ProjectTheme, theme);
    EXPECT_EQ(doc->m_Content.m_SessionVars.GetValue("%CompanyName%"), "");
}

TEST_F(NewProjectWizard, NothingIsShownWhileThePreferenceIsOff)
{
    doc->Workspace().m_Preferences.m_ShowProjWizard = 0;
    bool shown = false;
    EXPECT_FALSE(pm::runProjectWizard(*doc, profile(),
                                      [&shown](CProjectWizardValues &) {
                                          // Returning true would finish the wizard, so a callback
                                          // called by mistake would also leave the document
                                          // modified.
                                          shown = true;
                                          return true;
                                      },
                                      nullptr));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(NewProjectWizard, FinishMakesTheProjectOfTheAnswers)
{
    CProjectWizardValues values = answers();
    // The first name differs from the template in case and is still found. The second has no
    // template: it costs one notice, and the rest of the finish goes on.
    values.m_Modules = {"runtime a", "No Such Module"};
    const std::string source = fixture.file("source");
    RecordingFiles files(*doc);
    // front() is called on this list further down, which needs at least one entry.
    ASSERT_FALSE(doc->m_Content.m_BuildConfigs.GetConfigs().empty());

    pm::finishProjectWizard(*doc, profile(), values, &files);

    const CSessionVariableManager &vars = doc->m_Content.m_SessionVars;
    EXPECT_EQ(vars.GetValue("%CompanyName%"), "Brackwater");
    EXPECT_EQ(vars.GetValue("%ProductName%"), "Tide Tables");
    EXPECT_EQ(vars.GetValue("%ProductVer%"), "2.5");
    EXPECT_EQ(vars.GetValue("%CompanyURL%"), "https://example.org");
    // Stops the test before the next line follows a null pointer.
    ASSERT_NE(vars.FindVariable("%CompanyURL%"), nullptr);
    EXPECT_EQ(vars.FindVariable("%CompanyURL%")->m_type, 1);
    // The platform answer goes to the first build configuration rather than to the project's own
    // data.
    EXPECT_EQ(doc->m_Content.m_BuildConfigs.GetConfigs().front()->m_Platform, 1);

    const CProjectData &data = doc->m_Content.m_ProjectData;
    EXPECT_EQ(data.m_MainWindowSettings.m_ShowBackGroundWindow, 1);
    EXPECT_EQ(data.m_MainWindowSettings.m_WindowAppearance, 1);
    EXPECT_EQ(data.m_MainWindowSettings.m_GradientForeColor, 0x112233u);
    EXPECT_EQ(data.m_MainWindowSettings.m_GradientBackColor, 0x445566u);
    EXPECT_EQ(data.m_ProjectTheme, "Default");
    EXPECT_EQ(doc->m_Content.m_Languages.size(), values.m_Languages.size());

    ASSERT_EQ(data.m_DependencyModules.size(), 1u);
    EXPECT_EQ(data.m_DependencyModules[0]->m_Name, "Runtime A");
    ASSERT_EQ(fixture.m_ui.messages.size(), 1u);
    EXPECT_EQ(fixture.m_ui.messages[0].text,
              "Failed to add dependency module to project: No Such Module");
    EXPECT_EQ(fixture.m_ui.messages[0].caption, "Notice");

    EXPECT_EQ(doc->m_Content.m_UninstallData.m_CreateUninstall, 0);
    // One answer about logs is expected in two places, the installation's data and the
    // uninstaller's.
    EXPECT_EQ(data.m_LFCreate, 0);
    EXPECT_EQ(doc->m_Content.m_UninstallData.m_LFCreate, 0);
    EXPECT_EQ(data.m_SetupRequirements.m_AdminReq, 0);
    EXPECT_EQ(data.m_SetupRequirements.m_OSCond, (OSCondition{3, 7}));

    // The trailing slash of the answer is gone here and in the folder handed to the file adder.
    EXPECT_EQ(data.m_BaseFolderArchive, source);
    ASSERT_EQ(files.folders.size(), 1u);
    EXPECT_EQ(files.folders[0], source);
    EXPECT_FALSE(files.withSubfolders);
    // The two files that answers() wrote, counted and not named because a directory is read in no
    // fixed order.
    EXPECT_EQ(doc->m_Content.m_ArchiveFiles.size(), 2u);

    EXPECT_TRUE(doc->IsModified());
    for (const char *key : kAllKeys)
        EXPECT_TRUE(profileHas(profile(), key)) << key;
    EXPECT_EQ(profile().GetProfileString("Preferences", "LastProjWiz_SrcDir"), source + "/");
    // Colours are stored as integers. A key that is missing or unreadable would give the default 0
    // and fail the comparison.
    EXPECT_EQ(profile().GetProfileInt("Preferences", "LastProjWiz_GradTop", 0), 0x112233);
}

TEST_F(NewProjectWizard, TheAddedFilesAreOneStepToUndo)
{
    CProjectWizardValues values = answers();
    RecordingFiles files(*doc);
    // Puts a known step on the undo stack first, so that the count afterwards measures the wizard
    // alone.
    doc->Project().recordChange(0, "Change");
    const std::size_t snapshots = doc->Project().GetUndoSnapshotCount();
    pm::finishProjectWizard(*doc, profile(), values, &files);
    ASSERT_EQ(doc->m_Content.m_ArchiveFiles.size(), 2u);
    // Two files were added but the stack grew by one, so a single Undo removes both and a single
    // Redo brings both back.
    EXPECT_EQ(doc->Project().GetUndoSnapshotCount(), snapshots + 1);
    ASSERT_TRUE(doc->Project().Undo());
    EXPECT_TRUE(doc->m_Content.m_ArchiveFiles.empty());
    ASSERT_TRUE(doc->Project().Redo());
    EXPECT_EQ(doc->m_Content.m_ArchiveFiles.size(), 2u);
}

TEST_F(NewProjectWizard, BackgroundAnswers)
{
    struct Row
    {
        const char *why;
        int appStyle;
        int bgStyle;
        std::uint8_t shown;
        std::int32_t appearance;
        std::uint32_t solid;
        std::string image;
    };
    // The last four columns are what the project must hold afterwards. With style 2 and
    // backgrounds on, appearance becomes 2 and the image new.png, while the solid colour keeps its
    // earlier 1. With backgrounds off, the same style 2 changes nothing but the switch.
    const Row rows[] = {
        {"wizard only changes only the switch", 0, 2, 0, 7, 1, "old.png"},
        {"solid colour", 1, 0, 1, 0, 0x808000, "old.png"},
        {"image", 1, 2, 1, 2, 1, "new.png"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CMainWindowSettings &window = doc->m_Content.m_ProjectData.m_MainWindowSettings;
        // Set to the opposite of the expected value, so that the check passes only if the finish
        // wrote it. The document is shared by the rows, which is why each row sets all four fields
        // anew.
        window.m_ShowBackGroundWindow = 1 - row.shown;
        window.m_WindowAppearance = 7;
        window.m_SolidBackColor = 1;
        window.m_ImageFile = "old.png";
        CProjectWizardValues values;
        pm::loadProjectWizardValues(*doc, profile(), values);
        // Without a source folder no files are added, so the finish can be given a null file
        // adder.
        values.m_strSourceDir.clear();
        values.m_nAppStyle = row.appStyle;
        values.m_nBGStyle = row.bgStyle;
        values.m_strBGImagePath = "new.png";
        pm::finishProjectWizard(*doc, profile(), values, nullptr);
        EXPECT_EQ(window.m_ShowBackGroundWindow, row.shown);
        EXPECT_EQ(window.m_WindowAppearance, row.appearance);
        EXPECT_EQ(window.m_SolidBackColor, row.solid);
        EXPECT_EQ(window.m_ImageFile, row.image);
        // The image path is remembered for next time in each row, even where the project does not
        // take it over.
        EXPECT_EQ(profile().GetProfileString("Preferences", "LastProjWiz_BGImagePath"), "new.png");
    }
}

TEST_F(NewProjectWizard, AMissingSourceFolderAddsNothing)
{
    // An empty text and a path that does not exist must be treated alike.
    for (const std::string &folder : {std::string(), fixture.file("missing")}) {
        SCOPED_TRACE(folder);
        CProjectWizardValues values = answers();
        values.m_strSourceDir = folder;
        // A marker that would be overwritten if the finish took over the folder after all.
        doc->m_Content.m_ProjectData.m_BaseFolderArchive = "kept";
        RecordingFiles files(*doc);
        pm::finishProjectWizard(*doc, profile(), values, &files);
        EXPECT_EQ(doc->m_Content.m_ProjectData.m_BaseFolderArchive, "kept");
        EXPECT_TRUE(files.folders.empty());
        // An unusable folder is not remembered either, nor is its subfolder switch. The remaining
        // answers are still applied, as the modified flag shows.
        EXPECT_FALSE(profileHas(profile(), "LastProjWiz_SrcDir"));
        EXPECT_FALSE(profileHas(profile(), "LastProjWiz_IncSubFld"));
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(NewProjectWizard, AFailedScanAddsNoRuntime)
{
    CProjectWizardValues values = answers();
    values.m_strSourceDir.clear();
    values.m_bScanVB = 1;
    // This file is never created, so the scan cannot succeed.
    values.m_strVBFile = fixture.file("missing.vbp");
    values.m_nVBVersion = 1;
    pm::finishProjectWizard(*doc, profile(), values, nullptr);
    // The scan tells first why it failed (here: no dependency data).
    ASSERT_FALSE(fixture.m_ui.messages.empty());
    // Looks at the last message, because the scan's own explanation comes before it.
    EXPECT_EQ(fixture.m_ui.messages.back().text, "Failed to scan Visual Basic project.");
    EXPECT_EQ(fixture.m_ui.messages.back().caption, "Status");
    EXPECT_TRUE(doc->m_Content.m_ProjectData.m_DependencyModules.empty());
}

TEST_F(NewProjectWizard, ASuccessfulScanAddsTheVisualBasicRuntime)
{
    const std::string source = PELLMOOR_SOURCE_DIR "/data/";
    // The names are relative, so each file lands at the same place below the test's data folder as
    // it has in the source tree. Its folder is created first, since copy_file does not create one.
    for (const char *name :
         {"Data/vbdata/vb6.ini", "Data/negativelist.ini", "Dependencies/vb6_runtime.xml"}) {
        std::filesystem::create_directories(
            std::filesystem::path(fixture.m_dataFolder + "/" + name).parent_path());
        std::filesystem::copy_file(source + name, fixture.m_dataFolder + "/" + name);
    }
    const std::string project = fixture.file("App.vbp");
    // One line is enough of a project for the scan to succeed.
    pm::test::writeBytes(project, "Type=Exe\r\n");
    CProjectWizardValues values = answers();
    values.m_strSourceDir.clear();
    values.m_Modules = {"Runtime A"};
    values.m_bScanVB = 1;
    values.m_strVBFile = project;
    values.m_nVBVersion = 1;
    pm::finishProjectWizard(*doc, profile(), values, nullptr);
    std::vector<std::string> names;
    for (const auto &module : doc->m_Content.m_ProjectData.m_DependencyModules)
        names.push_back(module->m_Name);
    // The order matters as well: the modules picked in the wizard come first, the runtime added by
    // the scan after them.
    EXPECT_EQ(names, (std::vector<std::string>{"Runtime A", "Visual Basic 6.0 Runtime"}));
    // Other messages are allowed; the test rejects those that speak of a failure.
    for (const auto &message : fixture.m_ui.messages)
        EXPECT_EQ(message.text.find("Failed"), std::string::npos) << message.text;
    EXPECT_EQ(profile().GetProfileString("Preferences", "LastProjWiz_VBFile"), project);
    EXPECT_EQ(profile().GetProfileInt("Preferences", "LastProjWiz_ScanVB", 0), 1);
}

TEST(NewProjectWizardChecks, SourceFolder)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("file.txt"), "x");
    EXPECT_TRUE(pm::isUsableSourceFolder(dir.path()));
    EXPECT_TRUE(pm::isUsableSourceFolder(dir.path() + "/"));
    // The path of an ordinary file is accepted too, so a caller cannot conclude from true that it
    // may list the path as a directory.
    EXPECT_TRUE(pm::isUsableSourceFolder(dir.file("file.txt")));
    EXPECT_FALSE(pm::isUsableSourceFolder(""));
    EXPECT_FALSE(pm::isUsableSourceFolder(dir.file("missing")));
}

TEST(NewProjectWizardChecks, WindowStyleEnabling)
{
    struct Row
    {
        int appStyle;
        int bgStyle;
        bool backgrounds, solid, gradient, image;
    };
    // App style 1 opens the background choices, and the background style then enables one group: 0
    // solid, 1 gradient, 2 image. With -1, where no style is picked, the choices are open but no
    // group is. With another app style everything stays off, whatever the background style.
    const Row rows[] = {
        {0, 0, false, false, false, false}, {0, 2, false, false, false, false},
        {1, 0, true, true, false, false},   {1, 1, true, false, true, false},
        {1, 2, true, false, false, true},   {1, -1, true, false, false, false},
        {-1, 1, false, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.appStyle << "/" << row.bgStyle);
        const pm::WindowStyleEnabling enabling =
            pm::windowStyleEnabling(row.appStyle, row.bgStyle);
        EXPECT_EQ(enabling.backgrounds, row.backgrounds);
        EXPECT_EQ(enabling.solid, row.solid);
        EXPECT_EQ(enabling.gradient, row.gradient);
        EXPECT_EQ(enabling.image, row.image);
    }
}

// The names of the events of each screen of both while lists, or why one is
// not a progress screen in while-installing mode.
std::vector<std::string> whileListEvents(const CDesignDoc &doc)
{
    // Problems are added to the same list as the events, so a comparison with the expected lines
    // fails and prints the reason.
    std::vector<std::string> found;
    for (pm::ScreenPhase phase : {pm::ScreenPhase::WhileInstalling,
                                  pm::ScreenPhase::WhileUninstalling}) {
        const CPMRScreenList *screens = doc.GetScreens(phase);
        // The null test must come first, as empty() is called through the pointer.
        if (!screens || screens->empty()) {
            found.push_back("an empty while list");
            continue;
        }
        for (const auto &screen : *screens) {
            // Gives null for a screen of another type, and the condition below then stops before
            // it asks for the mode.
            const auto *progress = dynamic_cast<const CPMRProgressScreenBase *>(screen.get());
            if (!progress || progress->GetWhileInstallingMode() != 1)
                found.push_back(screen->m_Name + " not in while-installing mode");
            // Builds one line per screen, such as "Installing: On Preload On Progress On Cancel",
            // so the order of the events is compared too.
            std::string events = screen->m_Name + ":";
            for (const auto &event : screen->m_Events)
                events += " " + event->m_name;
            found.push_back(events);
        }
    }
    return found;
}

// A project the wizard makes from the program's own data folder shows its
// progress screens while it installs and uninstalls, with the events of that
// mode, and keeps them so when saved and opened again.
TEST(NewProjectWizardDefaults, TheProgressScreensAreInWhileInstallingMode)
{
    pm::test::TempDir dir;
    pm::HeadlessInteraction quiet;
    // Refers to quiet, which is declared before it and so is destroyed after it.
    pm::ScopedUserInteraction answering(quiet);
    pm::HeadlessApplication app;
    // The program's data comes from the build tree, while the user's and the documents' folders
    // lie in the temporary directory, apart from those of whoever runs the test.
    CDirectoryManager folders(CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data",
                                                       dir.file("user"), dir.file("documents")});
    pm::ScopedOverride<CDirectoryManager> inUse(folders);
    CDesignDoc doc(CDesignDoc::Environment{app, folders});
    ASSERT_TRUE(doc.OnNewDocument());
    CProjectWizardValues values;
    // The loaded values are passed on unedited, as if the user had accepted each page as it came.
    pm::loadProjectWizardValues(doc, app.Profile(), values);
    pm::finishProjectWizard(doc, app.Profile(), values, nullptr);

    const std::vector<std::string> expected = {
        "Installing: On Preload On Progress On Cancel",
        "Uninstalling: On Preload On Progress On Cancel",
    };
    EXPECT_EQ(whileListEvents(doc), expected);
    const pm::HostPath saved = pm::HostPath::fromNative(dir.file("made.pmr"));
    ASSERT_TRUE(doc.OnSaveDocument(saved).ok());
    // A second document, so that the events compared below can come only from the saved file and
    // not from the first document's memory.
    CDesignDoc reopened(CDesignDoc::Environment{app, folders});
    ASSERT_TRUE(reopened.OnOpenDocument(saved).ok());
    EXPECT_EQ(whileListEvents(reopened), expected);
}

TEST(NewProjectWizardChecks, LanguagesInTheirOrder)
{
    struct Row
    {
        int checked, withFile;
        bool chosen, hasFile;
        const char *refusal;
    };
    // The tests run from left to right and the first failure decides. The second row has a good
    // default language but none checked, and is refused for the missing check. In the last row one
    // file for two checked languages is enough, provided the default has its own.
    const Row rows[] = {
        {0, 0, false, false, pm::kWizardNoLanguage},
        {0, 0, true, true, pm::kWizardNoLanguage},
        {2, 0, true, true, pm::kWizardNoLanguageFile},
        {2, 1, false, false, pm::kWizardNoDefaultLanguage},
        {2, 1, true, false, pm::kWizardDefaultWithoutFile},
        {2, 1, true, true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.refusal);
        EXPECT_EQ(pm::checkWizardLanguages(row.checked, row.withFile, row.chosen, row.hasFile),
                  row.refusal);
    }
}

TEST(NewProjectWizardChecks, VisualBasicProject)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("app.vbp"), "Type=Exe\n");
    // With the scan switched off the file is not looked at: an empty path and a missing file both
    // pass. With it switched on, the two get different refusals.
    EXPECT_EQ(pm::checkWizardVBProject(false, ""), "");
    EXPECT_EQ(pm::checkWizardVBProject(false, dir.file("none.vbp")), "");
    EXPECT_EQ(pm::checkWizardVBProject(true, ""), pm::kWizardNoVBFile);
    EXPECT_EQ(pm::checkWizardVBProject(true, dir.file("none.vbp")), pm::kWizardVBFileMissing);
    EXPECT_EQ(pm::checkWizardVBProject(true, dir.file("app.vbp")), "");
}

} // namespace
