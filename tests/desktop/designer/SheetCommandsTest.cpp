/*
 * Drives the designer's main window through its menus, task panel, settings sheets and Customize
 * sheet, and compares what the windows show with what the document holds afterwards. Most tests
 * build a FrameFixture, which owns the document, the profile and the frame, and give its sheets
 * either plain test pages or the program's own pages. A modal sheet blocks the call that opens it,
 * so a driver holding the work to do inside is created first and its findings are checked after
 * the call returns. Cancel and Undo are judged by comparing serialized images of the document, so
 * the starting state is recorded as a change before the first image is taken. A restart is played
 * by destroying the frame and making another over the same profile and command bar file.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "program/TaskPanelTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CMainTabbedView.h"
#include "desktop/designer/CustomizeDialog.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/customize/CCustomizeThemePage.h"
#include "desktop/designer/customize/CustomizeCommandsPage.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "desktop/designer/themes/GuiThemes.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/build/CBuildConfig.h"
#include "project/build/CBuildConfigManager.h"
#include "project/files/CSetupFileData.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/conditions/CBuildConfigNameDlg.h"
#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"
#include "desktop/settings/build/CBldSettingsSetupFile.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"
#include "desktop/settings/packages/CPackagesPage.h"
#include "desktop/settings/languages/CLanguageManager.h"
#include "desktop/settings/project/CProjSettingsLogsPage.h"
#include "desktop/settings/scripts/CScriptPage.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "foundation/records/BWEvent.h"
#include "desktop/settings/uninstall/CUninstallBasicSettingsPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTabWidget>
#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using pm::SettingsSheet;
using pm::test::DocumentFixture;
using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// The document's serialized bytes, kept in a string so that two states can be compared as a whole.
// A difference in anything Serialize writes makes the strings unequal, while state it does not
// write goes unnoticed.
std::string image(CDesignDoc &doc)
{
    pm::MemoryFile file(32768);
    {
        // The archive lives in a block of its own so that it is finished and destroyed before the
        // bytes are taken from the file.
        pm::Archive store(file, pm::Archive::Store);
        doc.Serialize(store);
    }
    return std::string(file.bytes());
}

// A page standing for a settings page: one text field, filled from and read
// into the page set's copy.
class TestPage : public CBWPropertyPage
{
public:
    // The role names the page object and is also its label. Each page gets both the edit field and
    // the check box whatever its role; TestPageSet decides which of them is tied to the document.
    explicit TestPage(const QString &role)
    {
        setObjectName(role);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(role));
        m_edit = new QLineEdit(this);
        layout->addWidget(m_edit);
        m_check = new QCheckBox(QStringLiteral("Create an uninstall"), this);
        layout->addWidget(m_check);
    }
    // Shows the value that Fill left in m_value, so Fill has to come first: a value set after this
    // call would not reach the field and would be overwritten when the page is left.
    void OnInitDialog() override { m_edit->setText(m_value); }
    // Takes the text back into m_value and agrees to the page being left. WriteBack reads m_value
    // and not the field, so on OK the edited page has to pass through here before the set writes
    // back.
    bool OnKillActive() override
    {
        m_value = m_edit->text();
        return true;
    }

    // The copy that stands between the document and the edit field: Fill sets it, OnKillActive
    // updates it and WriteBack stores it. On Cancel it is simply dropped.
    QString m_value;
    QLineEdit *m_edit;
    // Tied to the document only on the first page of Uninstall Settings; elsewhere ticking it
    // changes nothing.
    QCheckBox *m_check;
};

// The pages of any sheet, one test page per page of its table. Project
// Settings' Log Files page edits the log file name as a copy; Uninstall
// Settings' first page switches the uninstall on and off at once, as the real
// one does.
class TestPageSet : public pm::SheetPageSet
{
public:
    // Making the set is logged before the pages are built. The log belongs to the caller and has
    // to outlive the set, since Fill and WriteBack add to it too.
    TestPageSet(const pm::SheetPageContext &context, std::vector<std::string> &calls)
        : m_context(context), m_calls(calls)
    {
        m_calls.push_back("made");
        // One page per table entry, in table order, so an index into m_pages is also the page's
        // index in the sheet. The role is converted with its length given, so it does not depend
        // on a terminating null character.
        for (const pm::SheetPageInfo &page : pm::sheetLayout(context.sheet).pages)
            m_pages.push_back(new TestPage(QString::fromUtf8(page.role.data(),
                                                             qsizetype(page.role.size()))));
    }
    // Loads the document's values into the pages. Only two sheets have anything to load; for the
    // others the call just leaves its mark in the log.
    void Fill() override
    {
        m_calls.push_back("fill");
        CDesignDoc &doc = m_context.document;
        // Index 3 is Log Files in the Project Settings table. The value goes into the page's copy,
        // not into the field, which takes it over in OnInitDialog.
        if (m_context.sheet == SettingsSheet::ProjectSettings)
            m_pages[3]->m_value = QString::fromStdString(doc.m_Content.m_ProjectData.m_LFFilename);
        if (m_context.sheet == SettingsSheet::UninstallSettings) {
            // The box gets its state before the signal is connected, so filling the page writes
            // nothing to the document. The other way round, ticking the box here would already
            // count as a user's change.
            m_pages[0]->m_check->setChecked(doc.m_Content.m_UninstallData.m_CreateUninstall != 0);
            // With the page as the context object the connection ends when the page is destroyed.
            // The lambda keeps a reference to the document, which therefore has to outlive the
            // page.
            QObject::connect(m_pages[0]->m_check, &QCheckBox::toggled, m_pages[0],
                             [&doc](bool on) {
                                 doc.m_Content.m_UninstallData.m_CreateUninstall = on ? 1 : 0;
                             });
        }
    }
    // Builds a new list each time because the pages are held as TestPage pointers and the
    // interface wants QWidget pointers. The order stays that of the table.
    std::vector<QWidget *> Pages() override { return {m_pages.begin(), m_pages.end()}; }
    // Only the log file name was edited as a copy and needs storing. The uninstall switch is
    // already in the document by now, so nothing is done for it. The log entry lets a test tell OK
    // from Cancel: after a cancelled sheet the log holds just "made" and "fill".
    void WriteBack() override
    {
        m_calls.push_back("write back");
        if (m_context.sheet == SettingsSheet::ProjectSettings)
            m_context.document.m_Content.m_ProjectData.m_LFFilename =
                m_pages[3]->m_value.toStdString();
    }

    pm::SheetPageContext m_context;
    // A reference to the fixture's log, so the entries can still be read after the sheet has
    // closed and the set is gone.
    std::vector<std::string> &m_calls;
    std::vector<TestPage *> m_pages;
};

// A new document with a main frame over it, not yet shown. The order of the members matters: they
// are built from top to bottom and destroyed from bottom to top, so the frame goes before the
// document and profile it works on, and those go before the temporary folder behind `f`.
struct FrameFixture
{
    FrameFixture()
    {
        pm::useDesignerIcons();
        // Lets the event loop run whenever the program reports through this hook that it wants to
        // stay responsive, so windows go on handling their events during longer work.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        // The modified flag is cleared after the document is made, so a later IsModified answers
        // for the test's own steps alone. The frame comes last, over a document that is ready.
        doc->SetModifiedFlag(false);
        frame = makeFrame();
    }
    // Makes a frame over the same document, profile and command bar file each time. Tests call it
    // again after destroying the first frame to play a restart: whatever the new frame knows of
    // the old one's layout then comes from what was saved. The frame is returned without being
    // shown.
    std::unique_ptr<CMainFrame> makeFrame()
    {
        return std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
    }
    // Registers a factory that makes a TestPageSet when the sheet is opened, not now. The factory
    // keeps a pointer to this fixture, so the frame must not open the sheet once the fixture is
    // gone.
    void givePages(CMainFrame &window, SettingsSheet sheet)
    {
        window.Sheets().SetPageFactory(sheet, [this](const pm::SheetPageContext &context) {
            // A copy of the context is kept because the tests look at it after the sheet has
            // closed. They then read only its sheet and start page, which are plain values.
            lastContext = std::make_unique<pm::SheetPageContext>(context);
            // Cancel reads the configurations back: their names outlive them.
            shownConfig = context.buildConfig != nullptr ? context.buildConfig->m_Name : "";
            return std::make_unique<TestPageSet>(context, calls);
        });
    }
    // Brings the frame to a fixed size, which the pictures and mouse positions rely on, and waits
    // until it is exposed so that clicks have a window to land in. A failed ASSERT here leaves
    // this helper only; the calling test records the failure but goes on.
    void show(CMainFrame &window)
    {
        window.resize(1000, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, pm::test::kEventGuardMs));
    }
    // Finds a command's action only if it sits on the menu of that object name, so a null result
    // also covers a command that exists but is on another menu. It searches the fixture's own
    // frame, not one a test got from makeFrame itself.
    QAction *menuAction(const QString &menu, int id) const
    {
        for (QMenu *m : frame->menuBar()->findChildren<QMenu *>()) {
            if (m->objectName() != menu)
                continue;
            for (QAction *a : m->actions()) {
                if (a == frame->action(id))
                    return a;
            }
        }
        return nullptr;
    }

    DocumentFixture f;
    ScriptedAnswers ui;
    // Puts `ui` in charge of the program's questions for as long as the fixture lives. It is
    // declared after `ui` so that it is destroyed first and never leaves a reference to a dead
    // object in use.
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
    // The steps of all page sets made through givePages, in the order they happened. An empty log
    // means that no sheet with test pages was opened.
    std::vector<std::string> calls;
    std::unique_ptr<pm::SheetPageContext> lastContext;
    // The configuration's name as text, taken while the sheet was being made; empty when the sheet
    // was given no configuration.
    std::string shownConfig;
};

// What a sheet showed when it came up.
struct Shown
{
    std::string caption;
    // The value -1 is no page index, so it shows up in a comparison if the sheet never came up and
    // nothing was recorded.
    int active = -1;
    std::string activeTitle;
    int pages = 0;
    std::string placement;
    std::string helpKey;
    bool tabIcons = false;
};

// Returns a driver that notes how the sheet looked and then runs `then`, if one is given. The
// driver must exist before the call that opens the sheet, and `shown` must outlive it because it
// is filled by reference. Tests that pass no `then`, or one that does not close the sheet, count
// on the driver to close it, and the sheet then ends as cancelled.
ModalDialogDriver recordSheet(Shown &shown, std::function<void(CBWResizePropSheet &)> then = {})
{
    return ModalDialogDriver([&shown, then](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        // The ASSERT leaves the lambda only. If another kind of window came up, `shown` keeps its
        // defaults and the test's comparisons fail as well.
        ASSERT_NE(sheet, nullptr);
        shown.caption = sheet->windowTitle().toStdString();
        shown.active = sheet->GetActiveIndex();
        shown.activeTitle = sheet->TabControl()->tabText(shown.active).toStdString();
        shown.pages = sheet->GetPageCount();
        shown.placement = sheet->PlacementName();
        shown.helpKey = sheet->ActiveHelpKey();
        // Only the first tab is looked at for an icon; the others are not checked.
        shown.tabIcons = !sheet->TabControl()->tabIcon(0).isNull();
        // The extra work runs after everything is recorded, so `shown` describes the sheet as it
        // opened even when `then` changes the page.
        if (then)
            then(*sheet);
    });
}

TEST(SheetCommands, EnabledCommandsAndTaskLinksOpenTheirSheetAtTheStartPage)
{
    FrameFixture t;
    // Just these three sheets are given pages. The sheets left without are needed at the end of
    // the test, where their commands and links have to be disabled.
    for (SettingsSheet sheet : {SettingsSheet::ProjectSettings, SettingsSheet::UninstallSettings,
                                SettingsSheet::ProjectFileProperties})
        t.givePages(*t.frame, sheet);
    t.show(*t.frame);
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_NE(panel, nullptr);

    // Each row is one command with the sheet and start page it should open. Several rows share a
    // sheet and differ in the page: the Log Files command, for example, opens Project Settings at
    // page 3, and so does link 40020.
    const struct
    {
        const char *menu;
        int command;
        int link; // 0: no task link
        const char *caption;
        int page;
        const char *title;
    } cases[] = {
        {"Project", pm::ID_SESSION_VARIABLES, 40017, "Project Settings", 0, "Session Variables"},
        {"Project", pm::ID_BACKGROUND_WINDOW, 40018, "Project Settings", 1, "Background Window"},
        {"Project", pm::ID_SYSTEM_REQUIREMENTS, 40019, "Project Settings", 2,
         "System Requirements"},
        {"Project", pm::ID_LOG_FILES, 40020, "Project Settings", 3, "Log Files"},
        {"Project", pm::ID_ADVANCED, 0, "Project Settings", 4, "Advanced"},
        {"Project", pm::ID_SKIN, 0, "Project Settings", 5, "Skin"},
        {"Uninstall", pm::ID_UNINSTALL_SETTINGS, 40041, "Uninstall Settings", 0, "Settings"},
        {"Uninstall", pm::ID_UNINSTALL_BACKGROUND_WINDOW, 40047, "Uninstall Settings", 1,
         "Background Window"},
        {"Uninstall", pm::ID_UNINSTALL_CONTROL_PANEL, 40042, "Uninstall Settings", 2,
         "Control Panel"},
        {"Uninstall", pm::ID_UNINSTALL_SHORTCUT, 40043, "Uninstall Settings", 3, "Shortcut"},
        {"Uninstall", pm::ID_UNINSTALL_LOG_FILES, 40044, "Uninstall Settings", 4, "Log Files"},
        {"File", pm::ID_PROJECT_FILE_PROPERTIES, 0, "Project File Properties", 0, "General"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QAction *action = t.menuAction(QString::fromLatin1(c.menu), c.command);
        ASSERT_NE(action, nullptr) << "on its menu";
        ASSERT_TRUE(action->isEnabled());
        Shown fromMenu;
        {
            // The driver is set up before the trigger because trigger returns only once the sheet
            // has closed. The block ends the driver before the next one is made for the task link.
            auto driver = recordSheet(fromMenu);
            action->trigger();
            EXPECT_TRUE(driver.ran());
        }
        EXPECT_EQ(fromMenu.caption, c.caption);
        EXPECT_EQ(fromMenu.active, c.page);
        EXPECT_EQ(fromMenu.activeTitle, c.title);
        EXPECT_TRUE(fromMenu.tabIcons);
        if (c.link == 0)
            continue;
        QToolButton *link = panel->ItemButton(c.link);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isEnabled());
        // The group is expanded first so that the link is on show when it is clicked. The group is
        // chosen by the link's number: 40019 is below 40040 and so belongs to group 40016, while
        // 40041 belongs to group 40040.
        panel->SetExpanded(
            c.command == pm::ID_PROJECT_FILE_PROPERTIES ? 0 : (c.link < 40040 ? 40016 : 40040),
            true);
        Shown fromLink;
        {
            auto driver = recordSheet(fromLink);
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_TRUE(driver.ran());
        }
        EXPECT_EQ(fromLink.caption, c.caption);
        EXPECT_EQ(fromLink.active, c.page);
    }
    // The last row of the table has no task link, so the last context noted is the one its menu
    // command made.
    EXPECT_EQ(t.lastContext->sheet, SettingsSheet::ProjectFileProperties);
    EXPECT_EQ(pm::sheetLayout(SettingsSheet::ProjectFileProperties).placementKey, "ProjFileProps");

    // Sheets without pages in this version: their commands and links stay disabled.
    for (int command : {pm::ID_SCREENS, pm::ID_ACTIONS, pm::ID_PACKAGES, pm::ID_LANGUAGES,
                        pm::ID_DEPENDENCIES, pm::ID_GLOBAL_FUNCTIONS, pm::ID_UNINSTALL_SCREENS,
                        pm::ID_UNINSTALL_ACTIONS, pm::ID_BUILD_SETTINGS})
        EXPECT_FALSE(t.frame->action(command)->isEnabled()) << command;
    for (int link : {40022, 40023, 40025, 40028, 111, 40035, 40039, 40045, 40046})
        EXPECT_FALSE(panel->IsItemEnabled(link)) << link;
    // Opening a sheet with test pages would add to the log, so an unchanged length means the click
    // opened none of them.
    std::size_t before = t.calls.size();
    QTest::mouseClick(panel->ItemButton(40025), Qt::LeftButton);
    EXPECT_EQ(t.calls.size(), before) << "a disabled link does nothing";
}

TEST(SheetCommands, EverySheetShowsItsCaptionPlacementTitlesAndHelpOnItsLastPage)
{
    FrameFixture t;
    // Every sheet of the table gets pages here, so each of them can be run whether or not the
    // program has pages for it.
    for (const pm::SheetLayout &layout : pm::sheetLayouts())
        t.givePages(*t.frame, layout.sheet);
    for (const pm::SheetLayout &layout : pm::sheetLayouts()) {
        SCOPED_TRACE(layout.caption);
        // Starting at the last page shows that the start page is obeyed, since a sheet that
        // ignored it would open at the first. A sheet with five pages starts at index 4.
        const int last = static_cast<int>(layout.pages.size()) - 1;
        std::vector<std::string> titles;
        Shown shown;
        {
            auto driver = recordSheet(shown, [&titles](CBWResizePropSheet &sheet) {
                for (int i = 0; i < sheet.GetPageCount(); ++i)
                    titles.push_back(sheet.TabControl()->tabText(i).toStdString());
            });
            // The extra work only reads the tab titles and leaves the sheet open, so the driver
            // closes it and Run has to report it as cancelled.
            EXPECT_EQ(t.frame->Sheets().Run(layout.sheet, last), pm::SheetOutcome::Cancelled);
        }
        EXPECT_EQ(shown.caption, layout.caption);
        EXPECT_EQ(shown.active, last);
        EXPECT_EQ(shown.pages, static_cast<int>(layout.pages.size()));
        // The titles are read with at(), which throws if fewer tabs were collected than the table
        // has pages instead of reading past the end.
        for (std::size_t i = 0; i < layout.pages.size(); ++i)
            EXPECT_EQ(titles.at(i), layout.pages[i].title);
        // A layout without a placement key has no name to compare, so it is passed over.
        if (!layout.placementKey.empty()) {
            EXPECT_EQ(shown.placement, layout.placementKey);
        }
        EXPECT_EQ(shown.helpKey, layout.pages.back().helpKey);
        EXPECT_TRUE(shown.tabIcons);
        EXPECT_EQ(t.lastContext->sheet, layout.sheet);
        EXPECT_EQ(t.lastContext->startPage, last);
    }
    EXPECT_FALSE(t.doc->IsModified()) << "every sheet was cancelled";
}

TEST(SheetCommands, CancelLeavesTheProjectAndOkIsOneUndoStep)
{
    FrameFixture t;
    t.givePages(*t.frame, SettingsSheet::ProjectSettings);
    t.doc->m_Content.m_ProjectData.m_LFFilename = "%AppFolder%\\install.log";
    // Recording the starting values as a change makes them the state that a single Undo returns
    // to. Without it the Undo at the end would go back past the log file name set above.
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
    const std::string before = image(*t.doc);
    // Makes the work for the driver, once for Cancel and once for OK, so that both runs edit
    // exactly the same things. `ok` is captured by value because the returned lambda outlives this
    // call.
    const auto editAndClose = [&t](bool ok) {
        return [&t, ok](CBWResizePropSheet &sheet) {
            // The session variables page edits the project's list in place;
            // the log page's field is a copy.
            t.doc->m_Content.m_SessionVars.SetVariable("%Added%", "1", 0);
            sheet.SetActivePage(3);
            // TestPage declares no Q_OBJECT of its own, so qobject_cast cannot be used on it and
            // the cast goes through C++ type information.
            auto *page = dynamic_cast<TestPage *>(sheet.GetPage(3));
            page->m_edit->setText(QStringLiteral("%TempFolder%\\setup.log"));
            ASSERT_TRUE(pm::test::clickButton(sheet, ok ? QStringLiteral("OK")
                                                         : QStringLiteral("Cancel")));
        };
    };

    Shown shown;
    {
        auto driver = recordSheet(shown, editAndClose(false));
        t.frame->Sheets().Run(SettingsSheet::ProjectSettings, 0);
    }
    EXPECT_EQ(image(*t.doc), before) << "cancelled: the project as it was";
    EXPECT_FALSE(t.doc->IsModified());
    // There is no "write back" after Cancel. That covers the log file name, which was only a copy;
    // the variable added in place is covered by the image comparison above, because the sheet has
    // to take it out again.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"made", "fill"}));

    // Counted after the cancelled run, so the comparison below measures the OK run alone.
    const std::size_t snapshots = t.doc->Project().GetUndoSnapshotCount();
    {
        auto driver = recordSheet(shown, editAndClose(true));
        t.frame->Sheets().Run(SettingsSheet::ProjectSettings, 0);
    }
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_LFFilename, "%TempFolder%\\setup.log");
    EXPECT_NE(t.doc->m_Content.m_SessionVars.FindVariable("%Added%"), nullptr);
    EXPECT_TRUE(t.doc->IsModified());
    // One more snapshot although two things were changed, one in place and one through the copy:
    // the whole sheet is a single step.
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), snapshots + 1);
    ASSERT_TRUE(t.frame->action(pm::ID_EDIT_UNDO)->isEnabled());
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), before) << "one Undo restores the project";
}

TEST(SheetCommands, CancellingUninstallSettingsPutsTheUninstallSwitchBack)
{
    FrameFixture t;
    t.givePages(*t.frame, SettingsSheet::UninstallSettings);
    t.doc->m_Content.m_UninstallData.m_CreateUninstall = 1;
    // Cancel comes first on purpose. It has to put the switch back to 1, and the second round
    // needs that: with the box already unticked, setChecked(false) would send no signal and the
    // document would not change.
    for (const bool ok : {false, true}) {
        Shown shown;
        auto driver = recordSheet(shown, [&t, ok](CBWResizePropSheet &sheet) {
            auto *page = dynamic_cast<TestPage *>(sheet.GetPage(0));
            page->m_check->setChecked(false);
            // Read while the sheet is still open, before either button is pressed: this switch
            // does not wait for OK, so Cancel has something to undo.
            EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, 0) << "changed live";
            pm::test::clickButton(sheet, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        });
        t.frame->Sheets().Run(SettingsSheet::UninstallSettings, 0);
        EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, ok ? 0 : 1);
    }
}

// The program's own pages, as the designer installs them.
TEST(SheetCommands, TheProgramsPagesOpenAtTheirStartPageCancelAndUndoInOneStep)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    t.doc->m_Content.m_ProjectData.m_LFCreate = 1;
    t.doc->m_Content.m_ProjectData.m_LFFilename = "%AppFolder%\\install.log";
    // The uninstall is on in the starting state, so the single click on its check box further down
    // turns it off.
    t.doc->m_Content.m_UninstallData.m_CreateUninstall = 1;
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
    const std::string before = image(*t.doc);

    // Each menu command opens its page; Skin is the sixth.
    struct Start
    {
        int command;
        const char *title;
        const char *help;
    };
    // The four rows cover three sheets, and Project Settings appears twice with different start
    // pages. Each sheet is rejected without a change so that the image compared after the loop is
    // still the starting one.
    for (const Start &start :
         {Start{pm::ID_SESSION_VARIABLES, "Session Variables", "SESSION_VARIABLES"},
          Start{pm::ID_SKIN, "Skin", "PROJECT_SETTINGS_SKIN"},
          Start{pm::ID_UNINSTALL_SETTINGS, "Settings", "UNINSTALL_SETTINGS"},
          Start{pm::ID_PROJECT_FILE_PROPERTIES, "General", "PROJECT_PROP_GENERAL"}}) {
        SCOPED_TRACE(start.command);
        ASSERT_TRUE(t.frame->action(start.command)->isEnabled());
        Shown shown;
        {
            auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) { sheet.reject(); });
            t.frame->action(start.command)->trigger();
            EXPECT_TRUE(driver.ran());
        }
        EXPECT_EQ(shown.activeTitle, start.title);
        EXPECT_EQ(shown.helpKey, start.help);
    }
    // Opening and cancelling alone must not alter the project, for instance by writing back values
    // the pages had tidied up.
    EXPECT_EQ(image(*t.doc), before);

    // The same edit as in the test with test pages, but on the program's own log page. Page 3 is
    // made active first, and the text is set through the page's field so that it takes the page's
    // own way into the project.
    const auto editLogName = [](bool ok) {
        return [ok](CBWResizePropSheet &sheet) {
            sheet.SetActivePage(3);
            auto *page = qobject_cast<CProjSettingsLogsPage *>(sheet.GetPage(3));
            ASSERT_NE(page, nullptr);
            page->FileNameEdit()->setText(QStringLiteral("%TempFolder%\\setup.log"));
            ASSERT_TRUE(pm::test::clickButton(sheet, ok ? QStringLiteral("OK")
                                                         : QStringLiteral("Cancel")));
        };
    };
    Shown shown;
    {
        auto driver = recordSheet(shown, editLogName(false));
        t.frame->Sheets().Run(SettingsSheet::ProjectSettings, 0);
    }
    EXPECT_EQ(image(*t.doc), before) << "cancelled: the project as it was";
    EXPECT_FALSE(t.doc->IsModified());
    {
        auto driver = recordSheet(shown, editLogName(true));
        t.frame->Sheets().Run(SettingsSheet::ProjectSettings, 0);
    }
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_LFFilename, "%TempFolder%\\setup.log");
    EXPECT_TRUE(t.doc->IsModified());
    // The cancelled run left no step behind, so this one Undo takes back the OK run and arrives at
    // the starting image.
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), before) << "one Undo restores the project";

    // The uninstall switch changes live and comes back on Cancel.
    {
        auto driver = recordSheet(shown, [&t](CBWResizePropSheet &sheet) {
            auto *page = qobject_cast<CUninstallBasicSettingsPage *>(sheet.GetPage(0));
            ASSERT_NE(page, nullptr);
            // click() toggles the box as a user would. The switch was 1, so the document has to
            // read 0 at once, and the check after Run expects 1 again because the sheet was
            // cancelled.
            page->CreateCheck()->click();
            EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, 0);
            pm::test::clickButton(sheet, QStringLiteral("Cancel"));
        });
        t.frame->Sheets().Run(SettingsSheet::UninstallSettings, 0);
    }
    EXPECT_EQ(t.doc->m_Content.m_UninstallData.m_CreateUninstall, 1);
}

// What of a sheet's current page and tabs cannot be read whole: a tab cut
// off or behind the tab bar's arrows, a label or button narrower than its
// text.
std::vector<std::string> cutOff(CBWResizePropSheet &sheet)
{
    // Collects one line of text per thing that is cut off, so a failed comparison names the
    // culprit. An empty list means that nothing was found on the current page.
    std::vector<std::string> found;
    QTabBar *tabs = sheet.TabControl()->tabBar();
    // The arrows are tool buttons that a QTabBar creates as its own children. They appear when the
    // tabs do not fit in the bar, so their being visible is the sign to look for.
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>()) {
        if (arrow->isVisible())
            found.push_back("the tab bar shows its scroll arrows");
    }
    for (int i = 0; i < tabs->count(); ++i) {
        // Both rectangles are in the tab bar's coordinates. contains() demands the whole tab, so a
        // tab cut by a single pixel is reported.
        if (!tabs->rect().contains(tabs->tabRect(i)))
            found.push_back("tab \"" + tabs->tabText(i).toStdString() + "\"");
    }
    // Only the current page is examined, so the caller has to activate each page in turn and let
    // it be laid out first.
    QWidget *page = sheet.TabControl()->currentWidget();
    // Hidden and empty labels have nothing to read. Labels that wrap are left out because they may
    // be narrower than their size hint and still show all their words.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->sizeHint().width())
            found.push_back("label \"" + label->text().toStdString() + "\"");
    }
    // QAbstractButton takes in check boxes and radio buttons as well as push buttons. The measure
    // is the size hint, so a button hinted at 90 pixels wide but laid out at 80 is reported.
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty()
            && button->width() < button->sizeHint().width())
            found.push_back("button \"" + button->text().toStdString() + "\"");
    }
    return found;
}

// The sheets open large enough for every tab and every text of every page.
TEST(SheetCommands, TheProgramsSheetsOpenLargeEnoughForTheirTabsAndTexts)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    for (int command : std::initializer_list<int>{
             pm::ID_SESSION_VARIABLES, pm::ID_UNINSTALL_SETTINGS, int(pm::ID_BUILD_SETTINGS)}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(t.frame->action(command)->isEnabled());
        Shown shown;
        {
            auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) {
                // The sheet has only just come up. Its posted layout events are handled first so
                // that the sizes measured are those the user sees.
                pm::test::processPendingEvents();
                for (int i = 0; i < sheet.GetPageCount(); ++i) {
                    sheet.SetActivePage(i);
                    ASSERT_EQ(sheet.GetActiveIndex(), i);
                    // The page's layout is laid out by the events it posted.
                    pm::test::processPendingEvents();
                    // Comparing with an empty list rather than testing for emptiness prints the
                    // texts that were cut off when the check fails.
                    EXPECT_EQ(cutOff(sheet), std::vector<std::string>{})
                        << sheet.TabControl()->tabText(i).toStdString();
                }
                sheet.reject();
            });
            t.frame->action(command)->trigger();
            EXPECT_TRUE(driver.ran());
        }
    }
}

// Builds one language entry, owned by the caller until it is moved into a list. The default mark
// is held as 1 or 0, and it is up to the caller to mark just one entry of a list.
std::unique_ptr<CPMRLanguageMap> languageMap(const char *name, int primary, const char *msgFile,
                                             bool isDefault)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_secondary = {1};
    map->m_msgFile = msgFile;
    map->m_default = isDefault ? 1 : 0;
    return map;
}

// English and German installed; English, and German too when `withGerman`,
// in the project, saved as one undo step and not modified.
void setUpLanguages(FrameFixture &t, bool withGerman)
{
    // Both lists are emptied first so that the tests do not depend on the languages the workspace
    // and the new project come with. The project gets entries of its own rather than sharing the
    // installed ones, so changing the default in the project leaves the installed list alone.
    CPMRLanguageMapList &installed = t.doc->Workspace().m_LanguageMapManager.GetMaps();
    installed.clear();
    installed.push_back(languageMap("English", 9, "english.xml", true));
    installed.push_back(languageMap("German", 7, "german.xml", false));
    CPMRLanguageMapList &project = t.doc->m_Content.m_Languages;
    project.clear();
    project.push_back(languageMap("English", 9, "english.xml", true));
    if (withGerman)
        project.push_back(languageMap("German", 7, "german.xml", false));
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
}

TEST(SheetCommands, LanguagesAddedMadeDefaultOldDefaultRemovedAndOneUndoRestores)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    setUpLanguages(t, false);
    // A reference to the project's live list, so the checks after the sheet has closed see what OK
    // wrote.
    const CPMRLanguageMapList &project = t.doc->m_Content.m_Languages;
    const std::string before = image(*t.doc);
    ASSERT_TRUE(t.frame->action(pm::ID_LANGUAGES)->isEnabled());

    Shown shown;
    std::vector<QString> offered;
    QString refusal;
    {
        auto driver = recordSheet(shown, [&](CBWResizePropSheet &sheet) {
            auto *page = qobject_cast<CLanguageManager *>(sheet.GetPage(0));
            ASSERT_NE(page, nullptr);
            CLanguagesListCtrl *list = page->List();
            // Column 0 holds the language's name and column 1 the text "TRUE" for the default, or
            // nothing. English is the only row at this point.
            EXPECT_EQ(list->GetCellTextAt(0, 1), "TRUE");
            EXPECT_FALSE(page->RemoveAction()->isEnabled()) << "nothing selected";
            // The keys are the list's.
            const auto press = [list](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
                QTest::keyClick(list, key, modifiers);
            };
            {
                // The driver for the inner dialog is made inside the one for the sheet, just
                // before the key that opens it, because the key press does not return until the
                // dialog has closed.
                ModalDialogDriver add([&offered](QWidget &dialog) {
                    auto *languages = dialog.findChild<QListWidget *>(QStringLiteral("Languages"));
                    ASSERT_NE(languages, nullptr);
                    // The whole offer is collected to be checked at the end. English is installed
                    // too, but it is in the project already, so German must be the only entry.
                    for (int i = 0; i < languages->count(); ++i)
                        offered.push_back(languages->item(i)->text());
                    languages->setCurrentRow(0);
                    ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
                });
                press(Qt::Key_Insert);
                EXPECT_TRUE(add.ran());
            }
            ASSERT_EQ(list->GetRowCount(), 2);
            EXPECT_EQ(list->GetCellTextAt(1, 0), "German");
            EXPECT_TRUE(page->SetDefaultAction()->isEnabled()) << "German has a message file";
            // Ctrl+D acts on the row that was just added, which is still selected. The mark has to
            // move, not be doubled: row 1 gains it and row 0 loses it.
            press(Qt::Key_D, Qt::ControlModifier);
            EXPECT_EQ(list->GetCellTextAt(1, 1), "TRUE");
            EXPECT_EQ(list->GetCellTextAt(0, 1), "");
            // Pending events are handled first so that the picture shows the list with the mark
            // already moved.
            QApplication::processEvents();
            expectMatchesGolden(page->grab().toImage(), "languages_page");
            // The old default goes now; the new one would be refused.
            list->SelectRow(1);
            {
                // Removing the default language is answered with a message box instead. Its title
                // is kept for the check at the end, and both rows must still be there afterwards.
                ModalDialogDriver box([&refusal](QWidget &dialog) {
                    refusal = dialog.windowTitle();
                    ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
                });
                press(Qt::Key_Delete);
                EXPECT_TRUE(box.ran());
            }
            EXPECT_EQ(list->GetRowCount(), 2);
            // Row 0 is English, which lost the default mark above, so this time Delete goes
            // through without a box and one row remains.
            list->SelectRow(0);
            press(Qt::Key_Delete);
            ASSERT_EQ(list->GetRowCount(), 1);
            EXPECT_FALSE(t.doc->IsModified()) << "Remove marks nothing itself";
            ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        });
        t.frame->action(pm::ID_LANGUAGES)->trigger();
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(shown.helpKey, "LANGUAGES");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], QStringLiteral("German")) << "no message file on disk: no mark";
    EXPECT_EQ(refusal, QStringLiteral("Cannot Remove Item"));
    ASSERT_EQ(project.size(), 1u);
    EXPECT_EQ(project[0]->m_name, "German");
    EXPECT_EQ(project[0]->m_default, 1);
    EXPECT_TRUE(t.doc->IsModified());
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), before) << "one Undo restores the languages";
}

// A row chosen with the mouse enables what the row allows, as the keys do:
// Set Default for a language with its own file, Remove for one not the default.
TEST(SheetCommands, LanguagesARowChosenWithTheMouseEnablesSetDefaultAndRemove)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    // German is in the project from the start, so the list has two rows and no dialog is needed to
    // add one.
    setUpLanguages(t, true);
    const CPMRLanguageMapList &project = t.doc->m_Content.m_Languages;
    const std::string before = image(*t.doc);

    {
        auto driver = ModalDialogDriver([&](QWidget &window) {
            auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            auto *page = qobject_cast<CLanguageManager *>(sheet->GetPage(0));
            ASSERT_NE(page, nullptr);
            CLanguagesListCtrl *list = page->List();
            // Clicks in the middle of the row's first cell. The click goes to the viewport because
            // an item view receives its mouse events there and visualRect is given in its
            // coordinates.
            const auto clickRow = [list](int row) {
                const QRect cell = list->visualRect(list->model()->index(row, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            };
            EXPECT_FALSE(page->RemoveButton()->isEnabled()) << "nothing chosen yet";
            EXPECT_FALSE(page->SetDefaultButton()->isEnabled());

            clickRow(1);
            EXPECT_EQ(list->GetSelectedCount(), 1);
            EXPECT_TRUE(page->SetDefaultButton()->isEnabled()) << "German has its own file";
            EXPECT_TRUE(page->RemoveButton()->isEnabled());
            // The button is clicked rather than its action triggered, so the test also shows that
            // the button follows the selection and is wired to the command.
            QTest::mouseClick(page->SetDefaultButton(), Qt::LeftButton);
            EXPECT_EQ(list->GetCellTextAt(1, 1), "TRUE");
            EXPECT_EQ(list->GetCellTextAt(0, 1), "");

            // With German the default, choosing English has to enable both buttons: it may become
            // the default again and, no longer being it, may be removed.
            clickRow(0);
            EXPECT_TRUE(page->SetDefaultButton()->isEnabled()) << "English may be it again";
            ASSERT_TRUE(page->RemoveButton()->isEnabled()) << "English is no longer the default";
            QTest::mouseClick(page->RemoveButton(), Qt::LeftButton);
            ASSERT_EQ(list->GetRowCount(), 1);
            // Rows move up when one is removed, so German is now row 0.
            EXPECT_EQ(list->GetCellTextAt(0, 0), "German");
            ASSERT_TRUE(pm::test::clickButton(*sheet, QStringLiteral("OK")));
        });
        t.frame->action(pm::ID_LANGUAGES)->trigger();
        EXPECT_TRUE(driver.ran());
    }
    ASSERT_EQ(project.size(), 1u);
    EXPECT_EQ(project[0]->m_name, "German");
    EXPECT_EQ(project[0]->m_default, 1);
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), before) << "one Undo restores the languages";
}

// Checks which configuration the sheet is given at the start: the last one used if it still
// exists, whatever the case of its name, otherwise the first in the list. Without any
// configuration the sheet does not open.
TEST(SheetCommands, BuildSettingsStartsOnTheFirstConfigurationWhenTheLastIsGone)
{
    FrameFixture t;
    t.givePages(*t.frame, SettingsSheet::BuildSettings);
    CBuildConfigManager &configs = t.doc->m_Content.m_BuildConfigs;
    // Added to the configurations a new document comes with, so "Debug" is not the first. That
    // makes the fallback further down distinguishable from finding the last one used.
    configs.AddConfig("Debug");
    // Written in another case than the configuration's name, which must still be found;
    // shownConfig then holds the name as the configuration spells it.
    t.frame->Sheets().m_strLastBuildConfig = "DEBUG";
    {
        Shown shown;
        auto driver = recordSheet(shown);
        t.frame->action(pm::ID_BUILD_SETTINGS)->trigger();
        EXPECT_EQ(shown.caption, "Build Settings");
    }
    EXPECT_EQ(t.shownConfig, "Debug");
    // No configuration has this name, so the sheet has to fall back to the first of the list.
    t.frame->Sheets().m_strLastBuildConfig = "Deleted";
    {
        Shown shown;
        auto driver = recordSheet(shown);
        t.frame->Sheets().Run(SettingsSheet::BuildSettings, 0);
    }
    EXPECT_EQ(t.shownConfig, configs.GetConfigs().front()->m_Name);
    EXPECT_NE(t.shownConfig, "Debug");

    // With the list empty even the fallback has nothing to offer. Run then shows a message box,
    // reports NotShown and never reaches the page factory.
    configs.DeleteAllConfigs();
    QString text;
    {
        ModalDialogDriver driver([&text](QWidget &box) {
            text = static_cast<QMessageBox &>(box).text();
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Build Configurations Error"));
        });
        EXPECT_EQ(t.frame->Sheets().Run(SettingsSheet::BuildSettings, 0),
                  pm::SheetOutcome::NotShown);
    }
    EXPECT_EQ(text.toStdString(), pm::kNoBuildConfigurations);
}

// The program's Build Settings pages: a configuration renamed and another
// removed change the configurations at once, the files' configuration lists
// only on OK; Cancel puts everything back.
TEST(SheetCommands, BuildSettingsRenamesAndRemovesReachTheFilesListsOnOkOnly)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    CBuildConfigManager &configs = t.doc->m_Content.m_BuildConfigs;
    // The new document's own configurations are replaced so that names, count and order are known.
    configs.DeleteAllConfigs();
    for (const char *name : {"Default", "Debug", "Full"})
        configs.AddConfig(name)->m_OutputFolder = "/srv/setups";
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FileName = "readme.txt";
    // The file belongs to two of the three configurations: one will be renamed and the other
    // removed, so its list is touched by both operations.
    entry->m_BuildConfigs = {"Default", "Debug"};
    t.doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
    const std::string before = image(*t.doc);
    ASSERT_TRUE(t.frame->action(pm::ID_BUILD_SETTINGS)->isEnabled());

    // Renames Default to Release, then removes Debug, and ends with the button asked for. It runs
    // twice, and the second run needs Cancel to have restored the names: it looks for "Default"
    // and "Debug" again.
    const auto renameAndRemove = [](bool ok) {
        return [ok](CBWResizePropSheet &sheet) {
            auto *page = qobject_cast<CBldSettingsSetupFile *>(sheet.GetPage(0));
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->ConfigBar()->Combo()->currentText(), QStringLiteral("Default"));
            {
                // Answers the name dialog that OnRenameConfig opens below. accept() is called
                // directly in place of clicking OK.
                ModalDialogDriver rename([](QWidget &dialog) {
                    auto *named = qobject_cast<CBuildConfigNameDlg *>(&dialog);
                    ASSERT_NE(named, nullptr);
                    named->NameEdit()->setText(QStringLiteral("Release"));
                    named->accept();
                });
                page->ConfigBar()->OnRenameConfig();
                EXPECT_TRUE(rename.ran());
            }
            const int debug = page->ConfigBar()->Combo()->findText(QStringLiteral("Debug"));
            page->ConfigBar()->Combo()->setCurrentIndex(debug);
            // Setting the index from code does not send activated, which a QComboBox sends only
            // for a user's choice. It is sent by hand so that the bar really switches to Debug
            // before removing it.
            emit page->ConfigBar()->Combo()->activated(debug);
            page->ConfigBar()->OnRemoveConfig();
            EXPECT_EQ(page->ConfigBar()->Combo()->currentText(), QStringLiteral("Full"))
                << "the first entry gone, the second shown";
            pm::test::clickButton(sheet, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        };
    };
    Shown shown;
    {
        auto driver = recordSheet(shown, renameAndRemove(false));
        t.frame->action(pm::ID_BUILD_SETTINGS)->trigger();
        EXPECT_TRUE(driver.ran());
    }
    // The rename and the removal had already reached the configurations while the sheet was open,
    // so this shows that Cancel restores the configurations themselves and not just the files'
    // lists.
    EXPECT_EQ(image(*t.doc), before) << "cancelled: the project as it was";
    EXPECT_FALSE(t.doc->IsModified());
    // From the Publish menu (Build Settings has no task link).
    QAction *fromMenu = t.menuAction(QStringLiteral("Publish"), pm::ID_BUILD_SETTINGS);
    ASSERT_NE(fromMenu, nullptr);
    {
        auto driver = recordSheet(shown, renameAndRemove(true));
        fromMenu->trigger();
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(shown.helpKey, "SETUP_FILE");
    // The list was Default and Debug. The rename turns the first into Release and the removal
    // drops the second, which leaves Release alone.
    EXPECT_EQ(t.doc->m_Content.m_ArchiveFiles.front()->m_BuildConfigs,
              (std::vector<std::string>{"Release"}));
    // Three configurations less the removed one; the rename changes no count.
    EXPECT_EQ(configs.GetConfigs().size(), 2u);
    EXPECT_NE(configs.FindConfig("Release"), nullptr);
    EXPECT_EQ(t.doc->Workspace().m_CurrentBuildConfig, "Full") << "the configuration shown last";
    EXPECT_TRUE(t.doc->IsModified());
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(t.doc->m_Content.m_ArchiveFiles.front()->m_BuildConfigs,
              (std::vector<std::string>{"Default", "Debug"}))
        << "one Undo puts the lists back";
}

// The Setup File page shows the custom segment size a configuration holds,
// whichever configuration the sheet shows first and for a configuration
// copied from it; an OK that changed nothing saves the project byte for byte.
TEST(SheetCommands, BuildSettingsShowTheSegmentSizeTheConfigurationHoldsAndOkKeepsIt)
{
    // `mode`, `size` and `unit` go into the configuration as they are; the two texts are what the
    // page has to show for them.
    struct Case
    {
        const char *why;
        std::int32_t mode;
        std::uint64_t size;
        std::int32_t unit;
        const char *shownSize;
        const char *shownUnit;
    };
    // The first two rows use mode 0, where no custom size is in force, yet the size and unit must
    // still be shown and kept. The units in use are 0 for bytes, 1 for KB and 2 for MB, so 700
    // with unit 1 has to read "700" and "KB".
    const Case cases[] = {
        {"a single file keeping a new configuration's 100 MB", 0, 100, 2, "100", "MB"},
        {"a single file with 0 bytes", 0, 0, 0, "0", "bytes"},
        {"custom segments of 700 KB", 5, 700, 1, "700", "KB"},
    };
    // Compares everything the page shows for one configuration. The radio buttons carry the mode
    // as their id, so the checked id can be compared with it directly.
    const auto shows = [](CBldSettingsSetupFile &page, const char *name, std::int32_t mode,
                          const char *size, const char *unit) {
        SCOPED_TRACE(name);
        EXPECT_EQ(page.ConfigBar()->Combo()->currentText().toStdString(), name);
        EXPECT_EQ(page.SegmentButtons()->checkedId(), mode);
        EXPECT_EQ(page.CustomSizeEdit()->text().toStdString(), size);
        EXPECT_EQ(page.CustomUnitList()->currentText().toStdString(), unit);
        // The field can be edited only in the custom mode, but the checks above demand the held
        // value in the other modes as well.
        EXPECT_EQ(page.CustomSizeEdit()->isEnabled(), mode == CBuildConfig::SegmentsCustom);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Gives a fixture two configurations: Default with the values of the case and Release with
        // custom segments of 3 MB. The two differ in what they show, so fields left over from the
        // other configuration would be noticed.
        const auto holding = [&c](FrameFixture &t) {
            pm::installSheetPages(t.frame->Sheets());
            t.show(*t.frame);
            CBuildConfigManager &configs = t.doc->m_Content.m_BuildConfigs;
            configs.DeleteAllConfigs();
            CBuildConfig *main = configs.AddConfig("Default");
            main->m_OutputFolder = "/srv/setups";
            main->m_SegmentSizeMode = c.mode;
            main->m_CustomSegSize = c.size;
            main->m_CustomSegSizeMode = c.unit;
            CBuildConfig *other = configs.AddConfig("Release");
            other->m_OutputFolder = "/srv/setups";
            other->m_SegmentSizeMode = CBuildConfig::SegmentsCustom;
            other->m_CustomSegSize = 3;
            other->m_CustomSegSizeMode = CBuildConfig::UnitMB;
            t.doc->Project().recordChange(0, "Change");
        };

        // Starting with Release makes the page switch from 3 MB to the case's values, while
        // starting with Default shows them straight away. A new fixture for each round keeps the
        // first round's changes out of the second.
        for (const char *first : {"Default", "Release"}) {
            SCOPED_TRACE(first);
            FrameFixture t;
            holding(t);
            const std::string path = t.f.file("Segments.pmr");
            ASSERT_TRUE(t.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
            // The bytes on disk before the sheet is opened. The same path is written again after
            // OK, so they have to be read now.
            const std::string saved = pm::test::readBytes(path);
            t.frame->Sheets().m_strLastBuildConfig = first;
            Shown shown;
            {
                auto driver = recordSheet(shown, [&](CBWResizePropSheet &sheet) {
                    auto *page = qobject_cast<CBldSettingsSetupFile *>(sheet.GetPage(0));
                    ASSERT_NE(page, nullptr);
                    if (std::string(first) == "Release") {
                        shows(*page, "Release", CBuildConfig::SegmentsCustom, "3", "MB");
                        CBuildConfigSelectorCombo *combo = page->ConfigBar()->Combo();
                        const int index = combo->findText(QStringLiteral("Default"));
                        combo->setCurrentIndex(index);
                        // As the index was set from code, activated is sent by hand to make the
                        // page load Default.
                        emit combo->activated(index);
                    }
                    shows(*page, "Default", c.mode, c.shownSize, c.shownUnit);
                    ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
                });
                t.frame->Sheets().Run(SettingsSheet::BuildSettings, 0);
                EXPECT_TRUE(driver.ran());
            }
            EXPECT_TRUE(t.doc->IsModified()) << "OK is a change";
            ASSERT_TRUE(t.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
            const std::string again = pm::test::readBytes(path);
            // Finds where the two files part, for the message only. The form with four iterators
            // stops at the end of the shorter file, so files of different length are handled too.
            const auto differ = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
            // Compared inside EXPECT_TRUE so that a failure does not print both files whole. The
            // message gives the position and up to 60 bytes from there; if the new file is only
            // longer, the position is the old file's end and the excerpt is empty.
            EXPECT_TRUE(again == saved)
                << "saved byte for byte as before; first difference at byte "
                << (differ.first - saved.begin()) << ": "
                << saved.substr(static_cast<std::size_t>(differ.first - saved.begin()), 60);
        }

        // A configuration copied from it holds and shows the same.
        FrameFixture t;
        holding(t);
        Shown shown;
        {
            auto driver = recordSheet(shown, [&](CBWResizePropSheet &sheet) {
                auto *page = qobject_cast<CBldSettingsSetupFile *>(sheet.GetPage(0));
                ASSERT_NE(page, nullptr);
                shows(*page, "Default", c.mode, c.shownSize, c.shownUnit);
                {
                    // Fills in the dialog for a new configuration: a name of its own, and Default
                    // chosen by its text as the one to copy from.
                    ModalDialogDriver add([](QWidget &window) {
                        auto *dialog = qobject_cast<CNewBuildConfigDlg *>(&window);
                        ASSERT_NE(dialog, nullptr);
                        dialog->NameEdit()->setText(QStringLiteral("Copy"));
                        dialog->CopyList()->setCurrentIndex(
                            dialog->CopyList()->findText(QStringLiteral("Default")));
                        ASSERT_TRUE(pm::test::clickButton(*dialog, QStringLiteral("OK")));
                    });
                    page->ConfigBar()->OnAddConfig();
                    EXPECT_TRUE(add.ran());
                }
                // The new configuration is the one shown after the dialog closes, and it must show
                // the copied size even in a mode that does not use it.
                shows(*page, "Copy", c.mode, c.shownSize, c.shownUnit);
                ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
            });
            t.frame->Sheets().Run(SettingsSheet::BuildSettings, 0);
            EXPECT_TRUE(driver.ran());
        }
        // Both are read from the document after OK: the source must be unchanged, and the copy
        // must hold the same three values and not those of a fresh configuration.
        for (const char *name : {"Default", "Copy"}) {
            SCOPED_TRACE(name);
            const CBuildConfig *config = t.doc->m_Content.m_BuildConfigs.FindConfig(name);
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->m_SegmentSizeMode, c.mode);
            EXPECT_EQ(config->m_CustomSegSize, c.size);
            EXPECT_EQ(config->m_CustomSegSizeMode, c.unit);
        }
    }
}

TEST(SheetCommands, TaskLinksDuringABuildAndFileLinksOnTheActiveList)
{
    FrameFixture t;
    t.givePages(*t.frame, SettingsSheet::ProjectSettings);
    // Makes the file views before the window is shown, since the second half of the test switches
    // between their tabs.
    t.frame->CreateFileViews();
    t.show(*t.frame);
    t.doc->SetBuilding(1);
    // Calls the handler directly, past the disabled link, so the handler itself is shown to refuse
    // while a build runs. The log staying empty proves it; the return value is 0 in each of these
    // calls.
    EXPECT_EQ(t.frame->Sheets().OnTaskPanelNotify(1, 40017), 0);
    EXPECT_TRUE(t.calls.empty()) << "no sheet while a build runs";
    EXPECT_FALSE(t.frame->TaskPanel()->IsItemEnabled(40017));
    t.doc->SetBuilding(0);
    EXPECT_TRUE(t.frame->TaskPanel()->IsItemEnabled(40017));
    // The build is over, so it can no longer be the reason for doing nothing. This call has a
    // valid link with another code, and the next one has the right code with another link.
    EXPECT_EQ(t.frame->Sheets().OnTaskPanelNotify(2, 40017), 0);
    EXPECT_EQ(t.frame->Sheets().OnTaskPanelNotify(1, 40021), 0);
    EXPECT_TRUE(t.calls.empty()) << "other codes and ids do nothing";

    // Add Files is posted to the list that is active when it runs.
    std::vector<int> tabs;
    // The handler of the command is replaced by one that notes which tab is current at the moment
    // it runs, which is what decides the list the files go to.
    t.frame->setCommandHandler(pm::ID_ADD_FILES,
                               [&] { tabs.push_back(t.frame->TabbedView()->currentIndex()); });
    t.frame->TabbedView()->setCurrentIndex(1);
    t.frame->TaskPanel()->SetExpanded(40011, true);
    QTest::mouseClick(t.frame->TaskPanel()->ItemButton(40012), Qt::LeftButton);
    // The click has returned but the command has not run yet. It runs once the events are
    // processed below and then finds tab 1 current.
    EXPECT_TRUE(tabs.empty()) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs, (std::vector<int>{1}));
}

TEST(TaskPanel, ExpandedGroupsSurviveARestart)
{
    FrameFixture t;
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_EQ(panel->GroupIds().size(), 6);
    // On a first start the profile holds nothing for the panel, so only group 40040 is open.
    for (int group : panel->GroupIds())
        EXPECT_EQ(panel->IsExpanded(group), group == 40040) << "first start: " << group;
    t.show(*t.frame);
    expectMatchesGolden(t.frame->TasksPane()->grab().toImage(), "task_panel_first_start");

    // The user opens Files and Resources and closes Uninstall.
    QTest::mouseClick(panel->GroupButton(40011), Qt::LeftButton);
    QTest::mouseClick(panel->GroupButton(40034), Qt::LeftButton);
    QTest::mouseClick(panel->GroupButton(40040), Qt::LeftButton);
    t.frame->SaveLayouts();
    // Each group is stored under its id, 1 for open and 0 for closed. The default of -1 is
    // neither, so a key that was never written would fail the comparison.
    EXPECT_EQ(t.profile.GetProfileInt("TaskPanelStates", "Group40011", -1), 1);
    EXPECT_EQ(t.profile.GetProfileInt("TaskPanelStates", "Group40040", -1), 0);
    // The first frame is gone before the second is made, so the second can know the states only
    // from the profile.
    t.frame.reset();

    auto second = t.makeFrame();
    // The reverse of the first start: the two groups opened by the clicks are open, and 40040,
    // open at first, is closed.
    for (int group : second->TaskPanel()->GroupIds())
        EXPECT_EQ(second->TaskPanel()->IsExpanded(group), group == 40011 || group == 40034)
            << group;
    // A value that is not a state leaves the group as made.
    t.profile.WriteProfileInt("TaskPanelStates", "Group40040", -1);
    t.profile.WriteProfileString("TaskPanelStates", "Group40011", "x");
    second.reset();
    auto third = t.makeFrame();
    // A group as made is open for 40040 and closed for 40011. The second frame had both the other
    // way round, so the check would notice if its states had been carried over.
    EXPECT_TRUE(third->TaskPanel()->IsExpanded(40040));
    EXPECT_FALSE(third->TaskPanel()->IsExpanded(40011));
}

// A command dragged out of the Customize sheet and dropped onto a bar of the
// main window, through the window as the user drops it.
void dropOn(QWidget &bar, int command, QPoint at)
{
    // The data stays owned here, since no QDrag is made that would take it over. `at` is in the
    // bar's coordinates. The ASSERT ends this helper only, so a test also checks the bar's actions
    // itself.
    std::unique_ptr<QMimeData> data(CustomizeCommandsPage::commandData(command));
    ASSERT_TRUE(pm::test::dropAsUser(bar, *data, at)) << "the bar takes the drop";
}

// Runs Customize on `page` from the main window; `action` works on the sheet
// while it is open (it blocks no window), which is cancelled when the action
// left it open.
void customize(CMainFrame &frame, int page, const std::function<void(CustomizeDialog &)> &action)
{
    bool ran = false;
    // Queued now and run by the event loop while ShowCustomize is keeping the sheet open. The
    // lambda uses this function's locals by reference, which holds because ShowCustomize returns
    // only after the sheet has closed; `ran` below shows that it really ran in that time.
    QTimer::singleShot(0, &frame, [&] {
        auto *dialog = frame.findChild<CustomizeDialog *>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the sheet blocks no window";
        ran = true;
        // The action may close the sheet, and the sheet may be deleted with that. The QPointer
        // turns null in that case, where a plain pointer would be left dangling.
        QPointer<CustomizeDialog> open(dialog);
        action(*dialog);
        if (open && open->isVisible())
            open->reject();
    });
    frame.ShowCustomize(page);
    EXPECT_TRUE(ran);
}

// The menu of the menu bar with that name.
QMenu *menuNamed(CMainFrame &frame, const QString &name)
{
    // Takes the frame as a parameter, so it also serves a frame made after a restart. The search
    // covers submenus, and the result is null if no menu has the name.
    for (QMenu *menu : frame.menuBar()->findChildren<QMenu *>()) {
        if (menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

TEST(Customize, ACommandDraggedOntoAToolbarOrIntoAMenuSurvivesARestart)
{
    FrameFixture t;
    t.show(*t.frame);
    QToolBar *standard = t.frame->ToolBar(QStringLiteral("Standard"));
    QAction *build = t.frame->action(pm::ID_BUILD);
    QAction *sessionVariables = t.frame->action(pm::ID_SESSION_VARIABLES);
    QAction *buildSettings = t.frame->action(pm::ID_BUILD_SETTINGS);
    const int buildAt = static_cast<int>(standard->actions().indexOf(build));
    // Above 0 means that the button was found and is not the first, so the indexes compared later
    // cannot agree by accident with -1 or with the front of the bar.
    ASSERT_GT(buildAt, 0);

    // Dropped and cancelled: the bar is as it was.
    customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QTabWidget *>()->currentIndex(), CustomizeDialog::Commands);
        // A drop on the middle of Build counts as its first half, so the command goes in before
        // Build.
        dropOn(*standard, pm::ID_SESSION_VARIABLES,
               standard->widgetForAction(build)->geometry().center());
        // The bar changes at once, while the sheet is open. That is why Cancel has something to
        // take back.
        EXPECT_TRUE(standard->actions().contains(sessionVariables));
        dialog.reject();
    });
    EXPECT_FALSE(standard->actions().contains(sessionVariables));

    QMenu *editMenu = menuNamed(*t.frame, QStringLiteral("Edit"));
    QMenu *projectMenu = menuNamed(*t.frame, QStringLiteral("Project"));
    ASSERT_NE(editMenu, nullptr);
    ASSERT_NE(projectMenu, nullptr);
    // The place of File Properties before the drop. A command inserted just above it takes over
    // exactly this index.
    const qsizetype propertiesAt =
        projectMenu->actions().indexOf(t.frame->action(pm::ID_FILE_PROPERTIES));
    ASSERT_GT(propertiesAt, 0);
    customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
        // "All Commands" lists every command.
        QListWidget *categories = dialog.CommandsPage()->Categories();
        const auto all = categories->findItems(QStringLiteral("All Commands"), Qt::MatchExactly);
        ASSERT_EQ(all.size(), 1);
        categories->setCurrentItem(all.first());
        EXPECT_GT(dialog.CommandsPage()->Commands()->count(), 50);
        dropOn(*standard, pm::ID_SESSION_VARIABLES,
               standard->widgetForAction(build)->geometry().center());
        // A command already on the bar is not put there twice.
        dropOn(*standard, pm::ID_SESSION_VARIABLES, QPoint(2, 2));

        // Into a menu as the user puts it there: Build Settings dragged out of
        // the Publish commands over the menu bar, whose titles open their
        // menus, and dropped between two entries of the menu that opened.
        const auto publish = categories->findItems(QStringLiteral("Publish"), Qt::MatchExactly);
        ASSERT_EQ(publish.size(), 1);
        pm::test::clickAsUser(*categories->viewport(),
                              categories->visualItemRect(publish.first()).center());
        // The list now holds the commands of the category just clicked. They are fetched after the
        // click because the earlier contents were those of "All Commands".
        QListWidget *commands = dialog.CommandsPage()->Commands();
        const auto settings =
            commands->findItems(QStringLiteral("Build Settings..."), Qt::MatchExactly);
        ASSERT_EQ(settings.size(), 1);
        const QPoint pressAt = commands->visualItemRect(settings.first()).center();
        // What the list's own drag carries.
        std::unique_ptr<QMimeData> data(
            commands->model()->mimeData({commands->indexFromItem(settings.first())}));
        // Checks that the list's own data names the command before the drags below rely on it.
        ASSERT_EQ(CustomizeCommandsPage::commandOf(data.get()), pm::ID_BUILD_SETTINGS);
        QMenuBar *bar = t.frame->menuBar();
        // The middle of a menu's title, in the menu bar's coordinates, as moveTo on the bar
        // expects it.
        const auto title = [bar](QMenu *menu) {
            return bar->actionGeometry(menu->menuAction()).center();
        };
        {
            // The first drag shows how the menus follow the pointer. moveTo and drop tell whether
            // the target takes the command; a title refuses it and only opens its menu, so nothing
            // may be added by this drag.
            pm::test::UserDrag drag(*commands->viewport(), pressAt, *data);
            EXPECT_FALSE(drag.moveTo(*bar, title(editMenu))) << "a title takes no command";
            EXPECT_TRUE(editMenu->isVisible()) << "over Edit, its menu opens";
            EXPECT_FALSE(drag.moveTo(*bar, title(projectMenu)));
            EXPECT_FALSE(editMenu->isVisible()) << "on to Project, Edit closes";
            EXPECT_TRUE(projectMenu->isVisible()) << "and Project opens";
            EXPECT_FALSE(drag.drop()) << "dropped on its title";
        }
        EXPECT_FALSE(projectMenu->actions().contains(buildSettings));
        EXPECT_FALSE(bar->actions().contains(buildSettings));
        // The refused drop left the Project menu open. It is closed so that the second drag starts
        // with no menu open and has to open it again.
        QTest::keyClick(projectMenu, Qt::Key_Escape);
        EXPECT_FALSE(projectMenu->isVisible());
        {
            pm::test::UserDrag drag(*commands->viewport(), pressAt, *data);
            drag.moveTo(*bar, title(projectMenu));
            ASSERT_TRUE(projectMenu->isVisible());
            const QRect above = projectMenu->actionGeometry(t.frame->action(pm::ID_DELETE));
            const QRect below = projectMenu->actionGeometry(t.frame->action(pm::ID_FILE_PROPERTIES));
            // The middle of the seam between the two entries. With Delete ending at 49 and File
            // Properties starting at 50 the sum is (49 + 50 + 1) / 2 = 50.
            const QPoint between(above.center().x(), (above.bottom() + below.top() + 1) / 2);
            EXPECT_TRUE(drag.moveTo(*projectMenu, between)) << "the menu takes the command";
            EXPECT_TRUE(drag.drop());
        }
        EXPECT_EQ(projectMenu->actions().indexOf(buildSettings), propertiesAt)
            << "between Delete and File Properties";
        QTest::keyClick(projectMenu, Qt::Key_Escape);
        EXPECT_FALSE(projectMenu->isVisible());
        QAbstractButton *ok = pm::test::findButton(dialog, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        pm::test::clickAsUser(*ok);
    });
    // Asked again after OK: the commands must stay where they were dropped once the sheet has
    // closed.
    const qsizetype menuAt = projectMenu->actions().indexOf(buildSettings);
    EXPECT_EQ(menuAt, propertiesAt);
    EXPECT_EQ(standard->actions().indexOf(sessionVariables), buildAt);
    // The whole file is compared, so it may hold these two lines and nothing else: one per changed
    // menu or bar, with the position and then the command's number. If the menu position were 7,
    // the first line would read "@Menu/Project=7:33044". The command dropped twice on the toolbar
    // appears once, and the cancelled drop not at all.
    EXPECT_EQ(pm::test::readBytes(t.f.file("cmdbars.dat")),
              "@Menu/Project=" + std::to_string(menuAt) + ":33044\n@Standard="
                  + std::to_string(buildAt) + ":33069\n");
    t.frame.reset();

    auto second = t.makeFrame();
    QToolBar *again = second->ToolBar(QStringLiteral("Standard"));
    EXPECT_EQ(again->actions().indexOf(second->action(pm::ID_SESSION_VARIABLES)), buildAt);
    // The command took the place of Build, which has moved one to the right.
    EXPECT_EQ(again->actions().indexOf(second->action(pm::ID_BUILD)), buildAt + 1);
    QMenu *menuAgain = menuNamed(*second, QStringLiteral("Project"));
    ASSERT_NE(menuAgain, nullptr);
    EXPECT_EQ(menuAgain->actions().indexOf(second->action(pm::ID_BUILD_SETTINGS)), menuAt);
}

// A command dragged onto a toolbar goes into the gap nearest to where it was
// dropped: either half of a button, the gap between two, the bar's handle
// before the first button, and the room past the last one.
TEST(Customize, ADroppedCommandGoesIntoTheGapNearestToTheDrop)
{
    FrameFixture t;
    t.show(*t.frame);
    QToolBar *standard = t.frame->ToolBar(QStringLiteral("Standard"));
    // A button's geometry is relative to the toolbar, the same coordinates dropOn works with.
    const auto placeOf = [&](int id) {
        return standard->widgetForAction(t.frame->action(id))->geometry();
    };
    // The command's position on the bar, or -1 if it is not there.
    const auto indexOf = [&](int id) {
        return static_cast<int>(standard->actions().indexOf(t.frame->action(id)));
    };
    // Measured once for all rows. That works because each round ends with Cancel, which returns
    // the bar to this layout.
    const QRect build = placeOf(pm::ID_BUILD);
    const QRect fileNew = placeOf(pm::ID_FILE_NEW);
    const QRect fileOpen = placeOf(pm::ID_FILE_OPEN);
    const QRect last = placeOf(pm::ID_HELP_CONTENTS);
    // The row "between New and Open" needs a real gap; without one its point would lie on a button
    // and test something else.
    ASSERT_LT(fileNew.right(), fileOpen.left());
    const struct
    {
        const char *where;
        QPoint at;
        // A positive id means just before that command and a negative one just after it, so
        // -ID_BUILD expects the place following Build.
        int beforeId; // 0: at the end
    } rows[] = {
        {"first half of Build", QPoint(build.left() + 1, build.center().y()), pm::ID_BUILD},
        {"middle of Build", build.center(), pm::ID_BUILD},
        {"second half of Build", QPoint(build.right() - 1, build.center().y()), -pm::ID_BUILD},
        {"between New and Open", QPoint((fileNew.right() + fileOpen.left() + 1) / 2,
                                        fileNew.center().y()),
         pm::ID_FILE_OPEN},
        {"the handle before New", QPoint(std::max(0, fileNew.left() - 2), fileNew.center().y()),
         pm::ID_FILE_NEW},
        {"second half of the last button", QPoint(last.right() - 1, last.center().y()), 0},
        {"past the last button",
         QPoint(std::min(last.right() + 2, standard->width() - 1), last.center().y()), 0},
    };
    // The last row aims two pixels past the last button but stays inside the bar. For a button
    // ending at 400 in a bar 402 wide it picks 401, which is past the button only because this
    // check holds.
    ASSERT_GT(standard->width() - 1, last.right()) << "the bar has room past its last button";
    for (const auto &row : rows) {
        int index = -1;
        int expected = -1;
        customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
            // The expected place is worked out before the drop, since inserting the command shifts
            // the buttons behind it. At the end, the count of actions before the drop is the index
            // the new one gets.
            const int count = static_cast<int>(standard->actions().size());
            if (row.beforeId > 0)
                expected = indexOf(row.beforeId);
            else if (row.beforeId < 0)
                expected = indexOf(-row.beforeId) + 1;
            else
                expected = count;
            dropOn(*standard, pm::ID_SESSION_VARIABLES, row.at);
            index = indexOf(pm::ID_SESSION_VARIABLES);
            dialog.reject();
        });
        EXPECT_EQ(index, expected) << row.where;
        EXPECT_EQ(indexOf(pm::ID_SESSION_VARIABLES), -1) << row.where << ": Cancel takes it off";
    }
}

// F1 and Help on each page of the sheet show that page's help, a page of the
// help that is there.
TEST(Customize, F1AndHelpShowThePagesHelp)
{
    FrameFixture t;
    t.show(*t.frame);
    CPMRHelpTopicDisplayer help;
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    // Loads the topic map from the program's own data folder, so the test also notices a page of
    // the sheet whose topic is missing there.
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    // Puts this displayer in use while the sheet is open, so the topics it is asked to show can be
    // read from it afterwards.
    pm::ScopedOverride<CPMRHelpTopicDisplayer> displayer(help);
    bool helpButton = false;
    customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
        for (const int page : {CustomizeDialog::Commands, CustomizeDialog::Toolbars,
                               CustomizeDialog::Keyboard, CustomizeDialog::Options,
                               CustomizeDialog::Theme}) {
            dialog.setCurrentPage(page);
            // Not in the key field, which takes F1 as a key to assign.
            dialog.findChild<QTabWidget *>()->tabBar()->setFocus();
            // Goes through the window as a key press of the user, so the sheet has to work out the
            // current page's topic itself.
            pm::test::pressKey(dialog, Qt::Key_F1);
        }
        // The loop has left the sheet on the Theme page, so the Help button adds the topic of
        // Theme a second time. That is why it ends the expected list twice.
        QAbstractButton *button = pm::test::findButton(dialog, QStringLiteral("Help"));
        helpButton = button != nullptr;
        if (button != nullptr)
            pm::test::clickAsUser(*button);
        dialog.reject();
    });
    EXPECT_TRUE(helpButton);
    const std::vector<std::string> expected = {
        "CUSTOMIZE_COMMANDS", "CUSTOMIZE_TOOLBARS", "CUSTOMIZE_KEYBOARD",
        "CUSTOMIZE_OPTIONS",  "CUSTOMIZE_THEME",    "CUSTOMIZE_THEME"};
    EXPECT_EQ(help.ShownTopics(), expected);
    for (const std::string &key : expected) {
        const CPMRHelpTopicID *topic = help.FindTopic(key);
        ASSERT_NE(topic, nullptr) << key;
        // Cuts off the part that leads to a place inside a page: "/a.htm#b" becomes "/a.htm".
        // Without a '#' find gives npos and the whole path stays. No separator is added when the
        // path is joined below, so it has to begin with one.
        const std::string page = topic->m_Path.substr(0, topic->m_Path.find('#'));
        EXPECT_TRUE(std::filesystem::is_regular_file(data + "/Docs/help" + page)) << key;
    }
}

TEST(Customize, AThemeChosenOnTheThemePageChangesTheWindowBeforeTheSheetCloses)
{
    FrameFixture t;
    // Set before the window is shown. Nothing in the table matches it, so the window takes the
    // look of 0, and the theme page must show no selection rather than pretend that 0 was chosen.
    t.doc->Workspace().m_Preferences.m_GUIPaintTheme = 9; // not a look of this version
    t.show(*t.frame);
    EXPECT_EQ(t.frame->palette().color(QPalette::Window),
              pm::paintPalette(0).color(QPalette::Window));
    QColor whileOpen;
    std::string savedWhileOpen;
    {
        customize(*t.frame, CustomizeDialog::Theme, [&](CustomizeDialog &dialog) {
            CCustomizeThemePage *page = dialog.ThemePage();
            ASSERT_NE(page, nullptr);
            QComboBox *paint = page->List(1046);
            EXPECT_EQ(paint->currentIndex(), -1) << "9 shows no selection";
            EXPECT_EQ(page->List(1047)->currentIndex(), 0);
            expectMatchesGolden(dialog.grab().toImage(), "customize_theme");
            paint->setCurrentIndex(3);
            // The page reacts to a user's choice, which setCurrentIndex alone does not report, so
            // the signal is sent by hand.
            emit paint->activated(3);
            whileOpen = t.frame->palette().color(QPalette::Window);
            // The preferences file is read while the sheet is still open, which shows that the
            // choice was saved before any closing button.
            savedWhileOpen = pm::test::readBytes(t.doc->Workspace().m_Preferences.GetFilePath());
            page->List(1049)->setCurrentIndex(11);
            emit page->List(1049)->activated(11);
            dialog.reject();
        });
    }
    EXPECT_EQ(whileOpen, QColor(pm::paintLooks()[3].window));
    EXPECT_NE(savedWhileOpen.find("<GUIPaintTheme>3</GUIPaintTheme>"), std::string::npos)
        << "saved at once";
    // The theme is unlike the toolbar changes of this sheet: it takes effect when it is chosen,
    // and rejecting the sheet leaves it in place.
    EXPECT_EQ(t.doc->Workspace().m_Preferences.m_GUIPaintTheme, 3) << "Cancel does not undo it";
    EXPECT_EQ(t.doc->Workspace().m_Preferences.m_TaskPanelTheme, 11);
    EXPECT_EQ(t.frame->palette().color(QPalette::Window), QColor(pm::paintLooks()[3].window));
    expectMatchesGolden(t.frame->TasksPane()->grab().toImage(), "task_panel_shortcut_bar");
}

TEST(GuiThemes, EachPreferenceMapsThroughItsTable)
{
    const QColor standard = pm::paintPalette(0).color(QPalette::Window);
    // Values below and above the table all fall back to the standard look. The value 5 is the
    // nearest one outside, since the table has five entries numbered 0 to 4.
    for (std::int64_t value : {-1LL, 5LL, 9LL, 1000000LL})
        EXPECT_EQ(pm::paintPalette(value).color(QPalette::Window), standard) << value;
    // The values inside the table other than 0 each take the window colour of their own entry.
    for (std::int64_t value = 1; value < 5; ++value)
        EXPECT_EQ(pm::paintPalette(value).color(QPalette::Window),
                  QColor(pm::paintLooks()[std::size_t(value)].window)) << value;
    EXPECT_EQ(pm::paintLooks().size(), 5u);
    EXPECT_EQ(pm::dockLooks().size(), 9u);
    EXPECT_EQ(pm::taskPanelLooks().size(), 12u);
    EXPECT_EQ(pm::taskPanelAnimations().size(), 3u);
    // Docking-pane value 9 is past the table: the look of 0.
    EXPECT_EQ(pm::lookIndex(9, pm::dockLooks().size()), 0u);
    // The docking table has nine entries, so 8 is the last that maps to itself and 9 already falls
    // back to 0.
    EXPECT_EQ(pm::lookIndex(8, pm::dockLooks().size()), 8u);
    const QPalette window = pm::paintPalette(0);
    EXPECT_EQ(pm::taskPanelStyle(11, window).header, QColor(pm::taskPanelLooks()[11].header));
    // The task panel table has twelve entries: 11 is the last with a look of its own, and 12 is
    // drawn like 0.
    EXPECT_EQ(pm::taskPanelStyle(12, window).header, pm::taskPanelStyle(0, window).header);
    EXPECT_TRUE(pm::taskPanelAnimated(1));
    EXPECT_FALSE(pm::taskPanelAnimated(2));
    // 7 is past the three entries of the table, so it has to behave like 0, whatever that is.
    EXPECT_EQ(pm::taskPanelAnimated(7), pm::taskPanelAnimated(0));

    // Applied to a window: palette, tab shape and panel.
    FrameFixture t;
    t.doc->Workspace().m_Preferences.m_DockingPaneTheme = 4;
    t.doc->Workspace().m_Preferences.m_TaskPanelAnimation = 1;
    // Changing the preferences alone does nothing to the window; this call reads them and applies
    // them.
    t.frame->ApplyGuiThemes();
    EXPECT_EQ(t.frame->tabShape(), QTabWidget::Triangular);
    EXPECT_TRUE(t.frame->TaskPanel()->IsAnimated());
    t.doc->Workspace().m_Preferences.m_DockingPaneTheme = 9;
    t.frame->ApplyGuiThemes();
    // The 9 is out of range and gives the look of 0. Since the tabs were triangular just before,
    // this also shows that applying a look replaces the earlier one.
    EXPECT_EQ(t.frame->tabShape(), QTabWidget::Rounded);
}

TEST(Customize, CommandsAndOptionsPagesLookAsBefore)
{
    FrameFixture t;
    customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
        QListWidget *categories = dialog.CommandsPage()->Categories();
        QStringList names;
        for (int i = 0; i < categories->count(); ++i)
            names.append(categories->item(i)->text());
        // Only the last three entries and the first are compared here; the categories in between
        // are covered by the picture.
        EXPECT_EQ(names.mid(names.size() - 3),
                  (QStringList{QStringLiteral("All Commands"), QStringLiteral("Built-in Menus"),
                               QStringLiteral("New Menu")}));
        EXPECT_EQ(names.first(), QStringLiteral("File"));
        expectMatchesGolden(dialog.grab().toImage(), "customize_commands");
        dialog.setCurrentPage(CustomizeDialog::Options);
        expectMatchesGolden(dialog.grab().toImage(), "customize_options");
        dialog.reject();
    });
}

TEST(Customize, TheCommandsPageLabelsAreTheMnemonicsOfTheirLists)
{
    FrameFixture t;
    t.frame->show();
    QStringList shown;
    QString afterG;
    QString afterA;
    // The object name of the widget that has the keyboard focus, or an empty string when none has
    // it, so a lost focus fails the comparison instead of crashing.
    const auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    };
    customize(*t.frame, CustomizeDialog::Commands, [&](CustomizeDialog &dialog) {
        for (QLabel *label : dialog.CommandsPage()->findChildren<QLabel *>()) {
            if (label->text().contains(QLatin1Char('&'))) {
                shown.append(label->text());
                // A QLabel turns the & into a shortcut only when it has a buddy to give the focus
                // to. Without one the character would appear in the text.
                EXPECT_NE(label->buddy(), nullptr)
                    << label->text().toStdString() << ": without a buddy the & shows";
            }
        }
        dialog.activateWindow();
        // Qt delivers a label's shortcut only in the active window, so the keys have to wait until
        // the sheet is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        pm::test::pressKey(dialog, Qt::Key_G, Qt::AltModifier);
        // Noted at once, because the next key moves the focus on.
        afterG = focused();
        pm::test::pressKey(dialog, Qt::Key_A, Qt::AltModifier);
        afterA = focused();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Cate&gories:"), QStringLiteral("Comm&ands:")}));
    EXPECT_EQ(afterG, QStringLiteral("Categories"));
    EXPECT_EQ(afterA, QStringLiteral("Commands"));
}

} // namespace

namespace {

// The first column of the top rows, in the order shown: in the packages tree these are the package
// IDs.
QStringList topLevelTexts(QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

// The texts below the package with that ID. The result is empty both when the package has no files
// and when it is not there, so a test that cares checks the top rows as well.
QStringList childTexts(QTreeWidget &tree, const QString &package)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree.topLevelItem(i);
        if (item->text(0) != package)
            continue;
        for (int c = 0; c < item->childCount(); ++c)
            texts << item->child(c)->text(0);
    }
    return texts;
}

// Makes the package's row the current one. If there is no such ID the current row stays as it was.
void selectPackage(QTreeWidget &tree, const QString &id)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(0) == id)
            tree.setCurrentItem(tree.topLevelItem(i));
    }
}

} // namespace

TEST(SheetCommands, PackagesKeepTheFilesMembershipsThroughTheirUndoAndOneUndoAfterOk)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    pm::ProjectContent &content = t.doc->m_Content;
    // Starts from a single known package, so the IDs the page makes up for new ones can be
    // foretold: Package01 and then Package02.
    content.m_Packages.clear();
    content.m_Packages.push_back(std::make_unique<CPMRPackage>());
    content.m_Packages.back()->m_ID = "Docs";
    // Puts a file that belongs to Docs into the given list. It is used for one archive and one
    // external file, since the page has to keep the memberships of both lists.
    const auto addFile = [](CSetupFileDataList &list, const char *name) {
        list.push_back(std::make_unique<CSetupFileData>());
        list.back()->m_FileName = name;
        list.back()->m_Dest = "%AppFolder%\\Docs";
        list.back()->m_Source = std::string("/src/") + name;
        list.back()->m_Packages = {"Docs"};
    };
    addFile(content.m_ArchiveFiles, "readme.txt");
    addFile(content.m_ExternalFiles, "manual.pdf");
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
    const std::string before = image(*t.doc);

    ASSERT_TRUE(t.frame->action(pm::ID_PACKAGES)->isEnabled()) << "Packages has its page";
    Shown shown;
    {
        auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) {
            auto *page = qobject_cast<CPackagesPage *>(sheet.GetPage(0));
            ASSERT_NE(page, nullptr);
            QTreeWidget &tree = *page->Tree();
            // A file is shown as its kind, then its destination folder and name. The order is
            // archive first, then external.
            const QStringList docsFiles{QStringLiteral("(Archive) %AppFolder%\\Docs\\readme.txt"),
                                        QStringLiteral("(External) %AppFolder%\\Docs\\manual.pdf")};
            EXPECT_EQ(childTexts(tree, QStringLiteral("Docs")), docsFiles);
            EXPECT_FALSE(page->RemoveButton()->isEnabled());

            // Insert adds "Package01" through the properties dialog.
            {
                // Accepts the properties dialog with the ID it proposes, which is the first free
                // number.
                pm::test::ModalDialogDriver dialog([](QWidget &window) {
                    auto *properties = qobject_cast<CPackagePropertiesDlg *>(&window);
                    ASSERT_NE(properties, nullptr);
                    EXPECT_EQ(properties->IdEdit()->text(), QStringLiteral("Package01"));
                    pm::test::clickButton(window, QStringLiteral("OK"));
                });
                tree.setFocus();
                // The tree is given the focus above and gets the key itself, so the page's
                // keyboard handling is what opens the dialog.
                QTest::keyClick(&tree, Qt::Key_Insert);
                EXPECT_TRUE(dialog.ran());
            }
            // Ctrl+D copies "Docs" with its files.
            selectPackage(tree, QStringLiteral("Docs"));
            EXPECT_TRUE(page->RemoveButton()->isEnabled());
            QTest::keyClick(&tree, Qt::Key_D, Qt::ControlModifier);
            // The copy takes the next free ID, since Package01 is in use. The check after this one
            // shows that the files now belong to the copy as well.
            EXPECT_EQ(topLevelTexts(tree),
                      (QStringList{QStringLiteral("Docs"), QStringLiteral("Package01"),
                                   QStringLiteral("Package02")}));
            EXPECT_EQ(childTexts(tree, QStringLiteral("Package02")), docsFiles);

            // Delete removes "Docs" and its memberships; Ctrl+Z brings both back.
            selectPackage(tree, QStringLiteral("Docs"));
            QTest::keyClick(&tree, Qt::Key_Delete);
            EXPECT_EQ(topLevelTexts(tree),
                      (QStringList{QStringLiteral("Package01"), QStringLiteral("Package02")}));
            // This is the page's own undo, inside the open sheet and apart from the project's. It
            // has to return the package and also the memberships that its removal took from the
            // files.
            QTest::keyClick(&tree, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(topLevelTexts(tree),
                      (QStringList{QStringLiteral("Docs"), QStringLiteral("Package01"),
                                   QStringLiteral("Package02")}));
            EXPECT_EQ(childTexts(tree, QStringLiteral("Docs")), docsFiles);
            EXPECT_TRUE(page->CanRedo());

            page->resize(420, 300);
            tree.collapseAll();
            tree.expandAll();
            // Size, expanded rows and selection are all set before the picture is taken, so it
            // does not depend on the steps before.
            tree.setCurrentItem(nullptr);
            expectMatchesGolden(page->grab().toImage(), "packages_page_tree");
            ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        });
        t.frame->action(pm::ID_PACKAGES)->trigger();
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(shown.helpKey, "PACKAGE_SETTINGS");
    ASSERT_EQ(content.m_Packages.size(), 3u);
    // Each file belonged to Docs, gained Package02 with the copy and got Docs back through the
    // page's undo. Package01 was added without files and so appears in neither list.
    const std::vector<std::string> both{"Docs", "Package02"};
    EXPECT_EQ(content.m_ArchiveFiles.back()->m_Packages, both);
    EXPECT_EQ(content.m_ExternalFiles.back()->m_Packages, both);
    EXPECT_TRUE(t.doc->IsModified());
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    // However many steps the page took inside, the project sees the sheet as one, including the
    // changes in the two file lists.
    EXPECT_EQ(image(*t.doc), before) << "one Undo restores the packages and the files";
}

TEST(SheetCommands, APackageDialogWithItsIdLockedPutsThePackageBackOnCancel)
{
    pm::useDesignerIcons();
    CPMRPackage package;
    package.m_ID = "Core";
    package.m_AddSpace = 5;
    package.m_Install = 1;
    // No other packages, so the ID cannot clash with one and the refusal further down is about the
    // empty ID alone.
    CPMRPackageList others;
    CPackagePropertiesDlg dialog(package, false, false, &others);
    // One of the two false arguments locks the ID. The field is disabled for the user, but the
    // test can still change its text from code.
    EXPECT_FALSE(dialog.IdEdit()->isEnabled());
    pm::test::ModalDialogDriver driver([](QWidget &window) {
        auto &properties = static_cast<CPackagePropertiesDlg &>(window);
        properties.SpaceEdit()->setValue(900);
        properties.InstallCheck()->setChecked(false);
        // OK writes the values, then refuses an empty ID: the dialog stays.
        properties.IdEdit()->setText(QString());
        std::string refusal;
        {
            // The message box opens inside accept() below, so its driver has to be ready before
            // that call.
            pm::test::ModalDialogDriver message([&refusal](QWidget &box) {
                if (auto *messageBox = qobject_cast<QMessageBox *>(&box))
                    refusal = messageBox->text().toStdString();
            });
            properties.accept();
        }
        EXPECT_EQ(refusal, "You must specify a package ID.");
        // The refusal must not close the dialog. By now the package already holds the new values,
        // so the Cancel that follows has to restore them and not just close.
        EXPECT_TRUE(properties.isVisible());
        pm::test::clickButton(window, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(driver.ran());
    // All three values are back: the two that accept() had written, and the ID.
    EXPECT_EQ(package.m_ID, "Core");
    EXPECT_EQ(package.m_AddSpace, 5);
    EXPECT_EQ(package.m_Install, 1);
}

namespace {

// The active page as a script page, or null when it is of another kind. It depends on which page
// is active when it is called.
CScriptPage *scriptPageOf(CBWResizePropSheet &sheet)
{
    return qobject_cast<CScriptPage *>(sheet.GetPage(sheet.GetActiveIndex()));
}

} // namespace

// With no placement of their own, the Actions and Uninstall Actions sheets
// open with room to write: their script editor shows at least 20 lines.
TEST(SheetCommands, TheActionsSheetsFirstOpenWithRoomToWrite)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    t.show(*t.frame);
    const struct
    {
        int command;
        SettingsSheet sheet;
    } rows[] = {{pm::ID_ACTIONS, SettingsSheet::Actions},
                {pm::ID_UNINSTALL_ACTIONS, SettingsSheet::UninstallActions}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        // An empty placement makes the sheet open as if for the first time, even if an earlier
        // test stored a size for it.
        pm::windowProfile().WriteProfileString(
            "Placement", pm::sheetLayout(row.sheet).placementKey, "");
        long lines = 0;
        QSize size;
        Shown shown;
        {
            auto driver = recordSheet(shown, [&](CBWResizePropSheet &sheet) {
                // The number of visible lines depends on the final layout, so the pending events
                // are handled before the editor is asked.
                pm::test::processPendingEvents();
                CScriptPage *page = scriptPageOf(sheet);
                ASSERT_NE(page, nullptr);
                // Scintilla's own count of the lines that fit on the screen, not the number of
                // lines in the script.
                lines = page->Panel().CodeControl()->SendScintilla(
                    QsciScintillaBase::SCI_LINESONSCREEN);
                size = sheet.size();
                sheet.reject();
            });
            t.frame->action(row.command)->trigger();
            EXPECT_TRUE(driver.ran());
        }
        // If the work inside the sheet stops early, `lines` is still 0 and the check fails. The
        // size in the message helps to see why the editor was too small.
        EXPECT_GE(lines, 20) << "the sheet opened at " << size.width() << " x "
                             << size.height();
    }
}

TEST(SheetCommands, ScriptSheetsOpenAtTheirEventAndWriteBackInOneUndoStep)
{
    FrameFixture t;
    pm::installSheetPages(t.frame->Sheets());
    pm::SheetGlobalFunctionsCommand globals(t.frame->Sheets());
    // Makes `globals` the command the script editors use for Global Functions while the test runs.
    // It is declared after `globals` and the fixture, so it is withdrawn before they are
    // destroyed.
    const pm::ScopedGlobalFunctionsCommand globalsScope(globals);
    t.show(*t.frame);
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_NE(panel, nullptr);

    struct Start
    {
        // 0 means that the row has no menu command and is tested through its task link alone.
        int command;
        int link;
        const char *caption;
        int page;
        const char *title;
        const char *help;
    };
    for (const Start &start :
         {Start{pm::ID_ACTIONS, 40030, "Actions", 0, "On Startup", "PROJECT_ON_STARTUP"},
          Start{0, 111, "Actions", 2, "On Install Error", "ON_INSTALL_ERROR"},
          Start{pm::ID_UNINSTALL_ACTIONS, 40046, "Uninstall Actions", 0, "On Startup",
                "UNINSTALL_ON_STARTUP"}}) {
        SCOPED_TRACE(start.title);
        if (start.command != 0) {
            QAction *item =
                t.menuAction(start.command == pm::ID_ACTIONS ? QStringLiteral("Project")
                                                             : QStringLiteral("Uninstall"),
                             start.command);
            ASSERT_NE(item, nullptr) << "on its menu";
            ASSERT_TRUE(item->isEnabled());
            Shown shown;
            {
                auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) {
                    ASSERT_NE(scriptPageOf(sheet), nullptr);
                    sheet.reject();
                });
                item->trigger();
                EXPECT_TRUE(driver.ran());
            }
            EXPECT_EQ(shown.caption, start.caption);
            EXPECT_EQ(shown.activeTitle, start.title);
            EXPECT_EQ(shown.helpKey, start.help);
            EXPECT_EQ(shown.pages, 5);
        }
        ASSERT_TRUE(panel->IsItemEnabled(start.link));
        // Link 40046 is in the uninstall group 40040, the other two links in group 40029. The
        // group is opened so that the link can be clicked.
        panel->SetExpanded(start.link == 40046 ? 40040 : 40029, true);
        Shown fromLink;
        {
            auto driver = recordSheet(fromLink);
            QTest::mouseClick(panel->ItemButton(start.link), Qt::LeftButton);
            EXPECT_TRUE(driver.ran());
        }
        EXPECT_EQ(fromLink.caption, start.caption);
        EXPECT_EQ(fromLink.active, start.page);
    }

    // These point into the project's own events. They stay good through the sheets that follow,
    // but an Undo makes the events anew, and they must then be looked up again.
    CBWEvent *startup = t.doc->m_Content.m_ProjectData.FindEvent("On Startup");
    CBWEvent *functions = t.doc->m_Content.m_ProjectData.FindEvent("Global Functions");
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(functions, nullptr);
    startup->m_script = "x = 1";
    functions->m_script = "function f() end";
    // The scripts set above become the state that the two Undo steps below have to arrive at.
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(false);
    const std::string before = image(*t.doc);

    // From the On Startup editor, Global Functions opens the Globals sheet
    // over the Actions sheet; both write back on OK.
    Shown nested;
    std::string nestedCaption;
    {
        EXPECT_TRUE(globals.Available());
        auto driver = recordSheet(nested, [&](CBWResizePropSheet &sheet) {
            EXPECT_TRUE(globals.Available()) << "over the Actions sheet";
            CScriptPage *page = scriptPageOf(sheet);
            ASSERT_NE(page, nullptr);
            page->Panel().CodeControl()->InsertTextAt(0, 5, "0");
            {
                // A driver inside the driver of the Actions sheet. It has to be in place before
                // the command below, which returns only after the Globals sheet has closed.
                auto inner = ModalDialogDriver([&](QWidget &window) {
                    EXPECT_FALSE(globals.Available()) << "never over itself";
                    // The Actions sheet is still open underneath, so it must not be opened a
                    // second time from here.
                    EXPECT_FALSE(t.frame->Sheets().CanRun(SettingsSheet::Actions));
                    auto *globalsSheet = qobject_cast<CBWResizePropSheet *>(&window);
                    ASSERT_NE(globalsSheet, nullptr);
                    nestedCaption = globalsSheet->windowTitle().toStdString();
                    CScriptPage *functionsPage = scriptPageOf(*globalsSheet);
                    ASSERT_NE(functionsPage, nullptr);
                    EXPECT_FALSE(functionsPage->Panel().EventVariablesEdit()->isVisible());
                    // "function f() end" has 16 characters, so column 16 is its end and the new
                    // line goes after it.
                    functionsPage->Panel().CodeControl()->InsertTextAt(0, 16, "\r\nf()");
                    pm::test::clickButton(*globalsSheet, QStringLiteral("OK"));
                });
                page->Panel().OnCommand(CScriptEditorEmbedded::CmdGlobalFunctions);
                EXPECT_TRUE(inner.ran());
            }
            // Closing the inner sheet must leave the outer one open with its own edit, which is
            // then stored by its own OK.
            EXPECT_TRUE(sheet.isVisible());
            pm::test::clickButton(sheet, QStringLiteral("OK"));
        });
        t.frame->action(pm::ID_ACTIONS)->trigger();
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(nested.caption, "Actions");
    EXPECT_EQ(nestedCaption, "Globals");
    EXPECT_EQ(startup->m_script, "x = 10");
    EXPECT_EQ(functions->m_script, "function f() end\r\nf()");
    EXPECT_TRUE(t.doc->IsModified());
    // The Globals sheet was closed first and the Actions sheet second, so the first Undo takes
    // back "x = 10" and the second takes back the added call.
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), before) << "one Undo for each sheet";
    // Undo made the events anew.
    startup = t.doc->m_Content.m_ProjectData.FindEvent("On Startup");
    ASSERT_NE(startup, nullptr);

    // Cancel after a change asks; Yes drops the change.
    t.ui.answers = {true};
    // The list is cleared so that the count below covers this one sheet and not questions asked
    // earlier in the test.
    t.ui.questions.clear();
    {
        Shown shown;
        auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) {
            // Any change to the script is enough to make Cancel ask; here a few characters are put
            // in front of the first line.
            scriptPageOf(sheet)->Panel().CodeControl()->InsertTextAt(0, 0, "-- ");
            pm::test::clickButton(sheet, QStringLiteral("Cancel"));
        });
        t.frame->Sheets().Run(SettingsSheet::Actions, 0);
    }
    // Exactly one question, answered with the true given above, which drops the change.
    EXPECT_EQ(t.ui.questions.size(), 1u);
    EXPECT_EQ(image(*t.doc), before);

    // Uninstall Actions edits the uninstaller's events, not the project's.
    CBWEvent *uninstallStartup = t.doc->m_Content.m_UninstallData.FindEvent("On Startup");
    ASSERT_NE(uninstallStartup, nullptr);
    {
        Shown shown;
        auto driver = recordSheet(shown, [](CBWResizePropSheet &sheet) {
            scriptPageOf(sheet)->Panel().CodeControl()->SetText("y = 2");
            pm::test::clickButton(sheet, QStringLiteral("OK"));
        });
        t.frame->action(pm::ID_UNINSTALL_ACTIONS)->trigger();
    }
    // The pointer taken before the sheet is still good, as no Undo came in between.
    EXPECT_EQ(uninstallStartup->m_script, "y = 2");
    // Both have an event called "On Startup", so the project's script is checked too. It has its
    // starting text again because of the two Undo steps and the cancelled sheet.
    EXPECT_EQ(startup->m_script, "x = 1");
}
