/*
 * Drives the designer's new-project wizard as a user would and checks what it leaves in the
 * project, the undo history and the stored profile. WizardFixture prepares a data folder, a
 * document, a main window and the file commands. A test then either starts one of these commands,
 * with a ModalDialogDriver script acting inside the dialog, or shows a CProjectWizard directly
 * over its values. Questions are answered from the fixture's scripted answers, which have to be
 * set before the page that asks is left. An assertion that fails inside a script ends just that
 * script, so results are kept in locals and checked after the command.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/newproject/CProjectWizard.h"
#include "desktop/designer/newproject/CProjectWizardRuntimesPage.h"
#include "desktop/designer/newproject/CProjectWizardThemePage.h"
#include "desktop/designer/newproject/CProjectWizardWindowStyle.h"
#include "desktop/projectfiles/ProjectFileController.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "desktop/files/CDesignView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// The profile entries that tell a finished wizard from a cancelled one: anyWizardKey looks for
// them under "Preferences", and the tests expect none of them after Cancel or while the wizard is
// switched off.
constexpr const char *kWizardKeys[] = {"LastProjWiz_Company", "LastProjWiz_Platform",
                                       "LastProjWiz_Theme", "LastProjWiz_SrcDir",
                                       "LastProjWiz_Uninstall"};

// The main window over a new project with the program's project-file
// commands and the project wizard wired as the designer wires them.
struct WizardFixture
{
    // The order matters. The data folder is filled before the new document and the main window are
    // set up, so both find it complete; the window comes before the ProjectFileController that
    // takes a pointer to it, and installProjectWizard needs both.
    WizardFixture()
    {
        // With overwrite_existing the copy replaces a column file that is already in the data
        // folder; without it copy_file would throw on an existing target.
        for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"})
            fs::copy_file(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name,
                          f.m_dataFolder + "/Data/" + name, fs::copy_options::overwrite_existing);
        fs::copy(std::string(PELLMOOR_SOURCE_DIR) + "/data/Screens/Select Shortcut Folder",
                 f.m_dataFolder + "/Screens/Select Shortcut Folder", fs::copy_options::recursive);
        fs::create_directories(f.m_dataFolder + "/Dependencies");
        // One module template, written as the text the template manager itself makes for it, gives
        // the Dependencies page exactly one row to check.
        CSetupDependency module;
        module.m_Name = "Runtime A";
        pm::test::writeBytes(f.m_dataFolder + "/Dependencies/a.xml",
                             CDependencyModuleTemplateManager::TemplateText(module));
        fs::create_directories(f.file("source"));
        // Two files, so that taking this folder into a project shows up as two rows in the first
        // file view.
        pm::test::writeBytes(f.file("source/one.txt"), "1");
        pm::test::writeBytes(f.file("source/two.txt"), "2");
        pm::useDesignerIcons();
        doc->OnNewDocument();
        doc->Workspace().m_Preferences.m_ScanDLL = 0;
        doc->Workspace().m_Preferences.m_AutoSaveEnabled = 0;
        // The preparation above must not count as an edit: the tests read IsModified to learn
        // whether the wizard marked the project, so the flag starts out clear.
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile(), f.file("cmdbars.dat")});
        frame->CreateFileViews();
        files = std::make_unique<pm::ProjectFileController>(frame.get(), *doc);
        pm::installProjectWizard(*files, *frame, *doc, profile());
        frame->RestoreWindowPlacement();
        QApplication::setActiveWindow(frame.get());
        // Keys and focus checks need an active window. The wait gives up after kEventGuardMs and
        // records a failure; it is an EXPECT because the return inside ASSERT is not allowed in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get(), pm::test::kEventGuardMs));
    }
    ~WizardFixture()
    {
        // The controller goes before the window it points to, and both go before the document they
        // refer to, which as a member is destroyed after this body.
        files.reset();
        frame.reset();
    }

    pm::SettingsProfile &profile() { return doc->Application().Profile(); }
    bool anyWizardKey()
    {
        for (const char *key : kWizardKeys)
            if (profile().GetProfileString("Preferences", key, "<none>") != "<none>")
                return true;
        return false;
    }

    // Members are built from top to bottom: the scripted answers take over user interaction before
    // the document is made, and the document is there before the window and the controller that
    // refer to it.
    DocumentFixture f;
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<pm::ProjectFileController> files;
};

// The project as its binary image: every list and setting.
std::string projectImage(CDesignDoc &doc)
{
    // The archive writes into the memory file, so the file is declared first and outlives it.
    // Comparing two such images covers whatever Serialize writes, without naming the settings one
    // by one.
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    doc.Serialize(ar);
    return std::string(file.bytes());
}

CProjectWizard &wizardOf(QWidget &dialog)
{
    auto *wizard = qobject_cast<CProjectWizard *>(&dialog);
    EXPECT_NE(wizard, nullptr);
    return *wizard;
}

void press(CProjectWizard &wizard, QWizard::WizardButton which)
{
    QAbstractButton *button = wizard.button(which);
    // A hidden or disabled button fails the test here instead of being clicked to no effect. The
    // assertion returns from this function alone, so a caller that depends on the move checks the
    // page itself, as nextTo does.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << which;
    pm::test::clickAsUser(*button);
}

// Looks for a control by type and object name below one page, so the same name on another page is
// not picked up. The result is null when nothing fits both.
template <typename T>
T *on(CProjectWizard &wizard, int page, const char *name)
{
    return wizard.page(page)->findChild<T *>(QString::fromLatin1(name));
}

// Next from the current page to `page`.
void nextTo(CProjectWizard &wizard, int page)
{
    // The page is checked after each press. When a page refuses to be left, the failed assertion
    // returns and so ends the loop, which would otherwise go on pressing Next. A target at or
    // before the current page presses nothing.
    while (wizard.currentId() < page) {
        const int before = wizard.currentId();
        press(wizard, QWizard::NextButton);
        ASSERT_EQ(wizard.currentId(), before + 1);
    }
}

TEST(ProjectWizard, WalkedToTheEndAndBackThenFinished)
{
    WizardFixture t;
    // The first Next on the source folder skips the step ("C:\My Project"
    // is no folder here).
    t.ui.answers = {true};
    bool ran = false;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CProjectWizard &wizard = wizardOf(dialog);
        // A new project wears "Default"; a name the list does not hold shows
        // any change.
        t.doc->m_Content.m_ProjectData.m_ProjectTheme = "Old";
        // The pages are compared with stored pictures, so the window gets a fixed size, and the
        // layout work this causes is done before the first picture is taken.
        wizard.resize(640, 440);
        pm::test::processPendingEvents();
        // Going by index also pins the order of the pages: on each pass the wizard must stand on
        // the page of that number. Back shows from the second page on, Finish on the optional
        // features page alone.
        for (int page = 0; page < CProjectWizard::PageCount; ++page) {
            ASSERT_EQ(wizard.currentId(), page);
            EXPECT_EQ(wizard.button(QWizard::BackButton)->isVisible(), page > 0) << page;
            EXPECT_EQ(wizard.button(QWizard::FinishButton)->isVisible(),
                      page == CProjectWizard::OptionalFeatures)
                << page;
            if (page == CProjectWizard::GeneralInformation)
                on<QLineEdit>(wizard, page, "Company")->setText(QStringLiteral("Brackwater"));
            if (page == CProjectWizard::Theme) {
                auto &themePage = *static_cast<CProjectWizardThemePage *>(wizard.page(page));
                // The list falls back to "Default" because the project's theme was just set to
                // "Old", a name it does not hold.
                EXPECT_EQ(themePage.Themes()->currentText().toStdString(), "Default");
                EXPECT_FALSE(themePage.PreviewImage().isNull());
                EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Old")
                    << "the preview leaves the project's theme alone";
            }
            // One F1 on each page leaves one help topic a page; the topics are compared with the
            // full list after the wizard has closed.
            pm::test::pressKey(wizard, Qt::Key_F1);
            // The stored pictures count from 1, so page index 0 is compared with
            // project_wizard_page1.
            expectMatchesGolden(wizard.grab().toImage(),
                                "project_wizard_page" + std::to_string(page + 1));
            if (page + 1 < CProjectWizard::PageCount)
                press(wizard, QWizard::NextButton);
        }
        // The one question came from leaving the source folder page, and it used up the single
        // scripted answer.
        EXPECT_EQ(t.ui.questions.size(), 1u);
        // Back to the start: what was typed is still there.
        while (wizard.currentId() > 0)
            press(wizard, QWizard::BackButton);
        EXPECT_EQ(on<QLineEdit>(wizard, 0, "Company")->text().toStdString(), "Brackwater");
        // Walking through all the pages has written nothing into the project yet. The theme
        // becomes "Default" through Finish, as the checks after the command show.
        EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Old");

        nextTo(wizard, CProjectWizard::SourceFolder);
        // This folder exists, so leaving the page needs no answer, and Finish takes its two files
        // into the project.
        on<QLineEdit>(wizard, CProjectWizard::SourceFolder, "SourceFolder")
            ->setText(QString::fromStdString(t.f.file("source")));
        nextTo(wizard, CProjectWizard::Dependencies);
        auto *modules = on<QListWidget>(wizard, CProjectWizard::Dependencies, "Modules");
        ASSERT_EQ(modules->count(), 1);
        modules->item(0)->setCheckState(Qt::Checked);
        nextTo(wizard, CProjectWizard::OptionalFeatures);
        on<QCheckBox>(wizard, CProjectWizard::OptionalFeatures, "Uninstall")->setChecked(false);
        EXPECT_EQ(t.ui.questions.size(), 1u) << "a folder that exists is not questioned";
        // Set just before Finish. A failed assertion further up leaves the lambda early, and this
        // flag shows that the script came this far.
        ran = true;
        press(wizard, QWizard::FinishButton);
    });
    // The call comes back after the wizard has closed, so the driver has to exist beforehand. The
    // result does not tell Finish from Cancel: the cancel test expects true as well.
    ASSERT_TRUE(t.files->createNewProject(true));
    ASSERT_TRUE(driver.ran());
    EXPECT_TRUE(ran);

    const std::vector<std::string> topics = t.doc->Workspace().m_Help.ShownTopics();
    // Eight topics, one for each page in order. Going back to the start and forward again added
    // none, because F1 was not pressed on that second pass.
    const std::vector<std::string> expected = {
        "PROJ_WIZ_GENERAL_INFORMATION", "PROJ_WIZ_PLATFORM",     "PROJ_WIZ_SOURCE_FOLDER",
        "PROJ_WIZ_WINDOW_SETTINGS",     "PROJ_WIZ_THEME",        "PROJ_WIZ_MULTILINGUAL",
        "PROJ_WIZ_DEPENDENCIES",        "PROJ_WIZ_OPTIONAL_FEATURES"};
    EXPECT_EQ(topics, expected);

    EXPECT_TRUE(t.doc->IsModified());
    EXPECT_EQ(t.doc->m_Content.m_SessionVars.GetValue("%CompanyName%"), "Brackwater");
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Default");
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_BaseFolderArchive, t.f.file("source"));
    EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, 0);
    ASSERT_EQ(t.doc->m_Content.m_ProjectData.m_DependencyModules.size(), 1u);
    EXPECT_EQ(t.frame->FileView(0)->GetRowCount(), 2);
    EXPECT_EQ(t.profile().GetProfileString("Preferences", "LastProjWiz_Company"), "Brackwater");
    // The files came in with the rest of the answers as one step.
    ASSERT_TRUE(t.doc->Project().Undo());
    EXPECT_TRUE(t.doc->m_Content.m_ArchiveFiles.empty());
}

// The control the author reads first on a page: the first that takes the
// Tab key, in reading order (top to bottom, then left to right).
QWidget *firstControlShown(QWidget &page)
{
    // Holds the best control so far. With controls at (10, 40), (200, 40) and (5, 80) the one at
    // (10, 40) is returned: the smallest y wins, and x decides between equal heights. A page
    // without a control to tab to gives null.
    QWidget *first = nullptr;
    QPoint firstAt;
    for (QWidget *control : page.findChildren<QWidget *>()) {
        if (!control->isVisible() || !control->isEnabled()
            || (control->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        // A widget's own position is relative to its direct parent, so controls nested in other
        // widgets are mapped to the page before they are compared.
        const QPoint at = control->mapTo(&page, QPoint(0, 0));
        if (first == nullptr || at.y() < firstAt.y()
            || (at.y() == firstAt.y() && at.x() < firstAt.x())) {
            first = control;
            firstAt = at;
        }
    }
    return first;
}

std::string describe(const QWidget *widget)
{
    // The text form lets a failed comparison show names. No focus widget at all becomes "none",
    // and a widget without an object name is shown by its class.
    if (widget == nullptr)
        return "none";
    if (!widget->objectName().isEmpty())
        return widget->objectName().toStdString();
    return widget->metaObject()->className();
}

// Each page, reached with Next as the author reaches it, starts with the focus
// on its first control, so the keys go where the eye starts.
TEST(ProjectWizard, EachPageStartsWithTheFocusOnItsFirstControl)
{
    WizardFixture t;
    t.ui.answers = {true}; // the source folder's step is skipped
    std::vector<std::string> focused;
    std::vector<std::string> expected;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CProjectWizard &wizard = wizardOf(dialog);
        for (int page = 0; page < CProjectWizard::PageCount; ++page) {
            ASSERT_EQ(wizard.currentId(), page);
            // Layout and focus changes queued by the page change are carried out first; otherwise
            // the positions and the focus read below could be those from before.
            pm::test::processPendingEvents();
            QWidget *first = firstControlShown(*wizard.page(page));
            ASSERT_NE(first, nullptr) << page;
            const QWidget *focus = QApplication::focusWidget();
            // The page number goes in front, counted from 1, so the last page at index 7 gives "8
            // Uninstall".
            expected.push_back(std::to_string(page + 1) + " " + describe(first));
            focused.push_back(std::to_string(page + 1) + " " + describe(focus));
            if (page + 1 < CProjectWizard::PageCount)
                press(wizard, QWizard::NextButton);
        }
        wizard.reject();
    });
    (void)t.files->createNewProject(true);
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(focused, expected);
    // A script ended early by an assertion would leave two short but equal lists. The count
    // catches that, and it makes sure that back() below has an element to give.
    ASSERT_EQ(focused.size(), std::size_t(CProjectWizard::PageCount));
    EXPECT_EQ(focused.back(), "8 Uninstall") << "the first of the three check boxes";
}

TEST(ProjectWizard, CancelLeavesTheProjectUnchangedAndUnmarked)
{
    WizardFixture t;
    t.ui.answers = {true};
    // Counted before the command, so that the new project and the cancelled wizard together must
    // add no undo step.
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    std::string before;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CProjectWizard &wizard = wizardOf(dialog);
        // Changed inside the dialog, because creating the new project gives it the "Default"
        // theme. The image taken next records the state that Cancel must leave behind.
        t.doc->m_Content.m_ProjectData.m_ProjectTheme = "Old";
        before = projectImage(*t.doc);
        on<QLineEdit>(wizard, 0, "Company")->setText(QStringLiteral("Changed"));
        // The way to the theme page passes the source folder question and brings up a preview, so
        // Cancel comes after steps that could have touched the project.
        nextTo(wizard, CProjectWizard::Theme);
        auto &themePage = *static_cast<CProjectWizardThemePage *>(wizard.page(wizard.currentId()));
        EXPECT_FALSE(themePage.PreviewImage().isNull());
        press(wizard, QWizard::CancelButton);
    });
    ASSERT_TRUE(t.files->createNewProject(true));
    ASSERT_TRUE(driver.ran());
    EXPECT_FALSE(t.doc->IsModified());
    // Compared inside EXPECT_TRUE, so that a difference does not print two binary images, as
    // EXPECT_EQ would.
    EXPECT_TRUE(projectImage(*t.doc) == before) << "the project is as the wizard found it";
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Old");
    EXPECT_NE(t.doc->m_Content.m_SessionVars.GetValue("%CompanyName%"), "Changed");
    EXPECT_TRUE(t.doc->m_Content.m_ArchiveFiles.empty());
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots);
    EXPECT_FALSE(t.anyWizardKey());
}

TEST(ProjectWizard, NewWithTheWizardChosenInTheStartupDialog)
{
    WizardFixture t;
    t.ui.answers = {true};
    // Declared outside the startup script, since the wizard opens after that dialog is accepted
    // and its driver must live on until then. It stays null when the script ends before making it.
    std::unique_ptr<ModalDialogDriver> wizardDriver;
    bool finished = false;
    ModalDialogDriver startup([&](QWidget &dialog) {
        auto *useWizard = dialog.findChild<QCheckBox *>(QStringLiteral("useWizard"));
        ASSERT_NE(useWizard, nullptr);
        useWizard->setChecked(true);
        // Made while the startup dialog is up and before OK is clicked, so that it is in place
        // when the wizard opens.
        wizardDriver = std::make_unique<ModalDialogDriver>([&](QWidget &running) {
            CProjectWizard &wizard = wizardOf(running);
            nextTo(wizard, CProjectWizard::OptionalFeatures);
            finished = true;
            press(wizard, QWizard::FinishButton);
        });
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    t.files->newProject();
    ASSERT_TRUE(startup.ran());
    ASSERT_NE(wizardDriver, nullptr);
    EXPECT_TRUE(wizardDriver->ran());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(t.doc->IsModified());
    // Nothing was typed, so the company name the wizard offers by itself goes into both the
    // project and the profile.
    EXPECT_EQ(t.doc->m_Content.m_SessionVars.GetValue("%CompanyName%"), "Your Company");
    EXPECT_EQ(t.profile().GetProfileString("Preferences", "LastProjWiz_Company"), "Your Company");
}

TEST(ProjectWizard, NothingIsShownWhileTheWizardIsSwitchedOff)
{
    WizardFixture t;
    // A new project reads the preferences again from their file.
    t.doc->Workspace().m_Preferences.m_ShowProjWizard = 0;
    ASSERT_TRUE(t.doc->Workspace().m_Preferences.Save());
    // The empty script is there to notice a dialog: ran() would become true if one opened.
    ModalDialogDriver driver([](QWidget &) {}, 500);
    ASSERT_TRUE(t.files->createNewProject(true));
    // Gives a dialog opened through the event loop 50 ms to appear before the driver is asked.
    QTest::qWait(50);
    EXPECT_FALSE(driver.ran());
    EXPECT_FALSE(t.doc->IsModified());
    EXPECT_FALSE(t.anyWizardKey());
}

TEST(ProjectWizard, PagesRefuseAsTheirChecksSay)
{
    WizardFixture t;
    // Here the wizard is shown without blocking, so the test can act on it directly and needs no
    // driver. Choices reach `values` as they are made, which the language checks rely on; it is
    // declared first so that it outlives the wizard.
    CProjectWizardValues values;
    pm::loadProjectWizardValues(*t.doc, t.profile(), values);
    CProjectWizard wizard(*t.doc, values, t.frame.get());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard, pm::test::kEventGuardMs));

    // Source folder: No keeps the page.
    t.ui.answers = {false};
    nextTo(wizard, CProjectWizard::SourceFolder);
    // Clicked directly, because nextTo asserts that the page changes, and here it must not.
    pm::test::clickAsUser(*wizard.button(QWizard::NextButton));
    EXPECT_EQ(wizard.currentId(), CProjectWizard::SourceFolder);
    ASSERT_EQ(t.ui.questions.size(), 1u);
    EXPECT_EQ(t.ui.questions[0].text, pm::kWizardNoSourceFolder);

    // Window style: the enable matrix on the controls.
    t.ui.answers = {true};
    nextTo(wizard, CProjectWizard::WindowStyle);
    auto *style = static_cast<CProjectWizardWindowStyle *>(wizard.page(wizard.currentId()));
    QWidget *solid = on<QWidget>(wizard, CProjectWizard::WindowStyle, "SolidColor");
    QWidget *image = on<QWidget>(wizard, CProjectWizard::WindowStyle, "BackgroundImage");
    // Style 0 turns both background controls off. Style 1 with background choice 2 opens the image
    // and keeps the solid color closed.
    pm::test::clickAsUser(*style->AppStyles()->button(0));
    EXPECT_FALSE(solid->isEnabled());
    EXPECT_FALSE(image->isEnabled());
    pm::test::clickAsUser(*style->AppStyles()->button(1));
    pm::test::clickAsUser(*style->Backgrounds()->button(2));
    EXPECT_FALSE(solid->isEnabled());
    EXPECT_TRUE(image->isEnabled());

    // Languages: none checked.
    nextTo(wizard, CProjectWizard::Languages);
    QListWidget *languages = on<QListWidget>(wizard, CProjectWizard::Languages, "Languages");
    for (int row = 0; row < languages->count(); ++row)
        languages->item(row)->setCheckState(Qt::Unchecked);
    // Emptied so that the count below covers this one refusal.
    t.ui.messages.clear();
    pm::test::clickAsUser(*wizard.button(QWizard::NextButton));
    EXPECT_EQ(wizard.currentId(), CProjectWizard::Languages);
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].text, pm::kWizardNoLanguage);
    // The two languages with their own language files.
    for (const char *name : {"English *", "German *"})
        languages->findItems(QString::fromLatin1(name), Qt::MatchExactly)
            .value(0)
            ->setCheckState(Qt::Checked);
    QComboBox *defaults = on<QComboBox>(wizard, CProjectWizard::Languages, "DefaultLanguage");
    ASSERT_EQ(defaults->count(), 2);
    defaults->setCurrentIndex(defaults->findText(QStringLiteral("German")));
    // The values follow the check marks and the default box at once, without Next. The list shows
    // "German *", while the box and the values hold plain "German"; one language carries the
    // default mark 1, the other 0.
    ASSERT_EQ(values.m_Languages.size(), 2u);
    for (const auto &map : values.m_Languages)
        EXPECT_EQ(map->m_default, map->m_name == "German" ? 1 : 0) << map->m_name;
    // The default unchecked: the first remaining language becomes the default.
    languages->findItems(QStringLiteral("German *"), Qt::MatchExactly).value(0)->setCheckState(
        Qt::Unchecked);
    ASSERT_EQ(defaults->count(), 1);
    EXPECT_EQ(defaults->currentText().toStdString(), "English");
    ASSERT_EQ(values.m_Languages.size(), 1u);
    EXPECT_EQ(values.m_Languages[0]->m_default, 1);

    // Dependencies: a scan without a file.
    nextTo(wizard, CProjectWizard::Dependencies);
    auto *runtimes = static_cast<CProjectWizardRuntimesPage *>(wizard.page(wizard.currentId()));
    EXPECT_FALSE(runtimes->ProjectFile()->isEnabled());
    pm::test::clickAsUser(*runtimes->Scan());
    EXPECT_TRUE(runtimes->ProjectFile()->isEnabled());
    // Emptied by hand, so that the refusal is tested whatever the field held when the scan was
    // switched on.
    runtimes->ProjectFile()->clear();
    t.ui.messages.clear();
    pm::test::clickAsUser(*wizard.button(QWizard::NextButton));
    EXPECT_EQ(wizard.currentId(), CProjectWizard::Dependencies);
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].text, pm::kWizardNoVBFile);
    wizard.reject();
}

// The mnemonic letter of a text ("< &Back" gives 'b'); none for a text without one.
QChar mnemonicOf(const QString &text)
{
    // Stops one short of the end so that text[i + 1] exists; a single '&' as the last character
    // therefore gives no mnemonic.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // "&&" stands for a plain ampersand, so both characters are passed over. In "Save &&
        // &Exit" the pair at 5 and 6 is skipped and the '&' at 8 gives 'e'; without this step the
        // second '&' of the pair would give the blank after it.
        ++i;
    }
    return {};
}

// Enter goes on to the next page as Next does, and on the window style page
// every control's letter is its own, so Alt and the letter pick it.
TEST(ProjectWizard, EnterGoesOnAndEachLetterOfThePagePicksOneControl)
{
    WizardFixture t;
    CProjectWizardValues values;
    pm::loadProjectWizardValues(*t.doc, t.profile(), values);
    CProjectWizard wizard(*t.doc, values, t.frame.get());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard, pm::test::kEventGuardMs));

    QLineEdit *company = on<QLineEdit>(wizard, CProjectWizard::GeneralInformation, "Company");
    company->setFocus();
    // Return is tried from inside an edit field and Enter on the wizard itself, so both keys and
    // both places are covered.
    pm::test::pressKey(*company, Qt::Key_Return);
    ASSERT_EQ(wizard.currentId(), CProjectWizard::Platform) << "Enter is Next";
    pm::test::pressKey(wizard, Qt::Key_Enter);
    ASSERT_EQ(wizard.currentId(), CProjectWizard::SourceFolder);

    t.ui.answers = {true};
    nextTo(wizard, CProjectWizard::WindowStyle);
    // Maps each letter to the text that took it. emplace leaves an existing entry alone, so on a
    // clash `at` still points to the first text and the message can name both.
    std::map<QChar, QString> letters;
    const auto take = [&](const QString &text) {
        const QChar letter = mnemonicOf(text);
        if (letter.isNull())
            return;
        const auto [at, added] = letters.emplace(letter, text);
        EXPECT_TRUE(added) << "\"" << text.toStdString() << "\" and \""
                           << at->second.toStdString() << "\" share a letter";
    };
    // The search takes in the whole wizard with its navigation buttons, because a letter pressed
    // with Alt is matched across the window. Buttons on the other pages are hidden and do not
    // count.
    for (QAbstractButton *button : wizard.findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            take(button->text());
    }
    ASSERT_EQ(letters.count(QLatin1Char('b')), 1u) << "Back keeps its letter";

    auto *style = static_cast<CProjectWizardWindowStyle *>(wizard.page(wizard.currentId()));
    // Style 0 is chosen first, so that style 1 starts unchecked and the key below has to check it.
    pm::test::clickAsUser(*style->AppStyles()->button(0));
    const QChar background = mnemonicOf(style->AppStyles()->button(1)->text());
    ASSERT_FALSE(background.isNull());
    // The letter keys follow one another from Qt::Key_A: for 'c' the difference to 'a' is 2, which
    // gives Key_C. This works because mnemonicOf returns the letter in lower case.
    pm::test::pressKey(wizard, Qt::Key(Qt::Key_A + (background.unicode() - 'a')), Qt::AltModifier);
    // A mnemonic clicks the way a button's animated click does: the click
    // comes once the button is let up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return style->AppStyles()->button(1)->isChecked(); },
                                pm::test::kEventGuardMs));
    // A move to another page that is still waiting in the event queue would take place here,
    // before the page is checked.
    pm::test::processPendingEvents();
    EXPECT_EQ(wizard.currentId(), CProjectWizard::WindowStyle) << "the letter does not go Back";
    EXPECT_TRUE(style->AppStyles()->button(1)->isChecked());
    wizard.reject();
}

} // namespace
