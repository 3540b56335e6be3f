// The Screens and Uninstall Screens sheets through the main window: their
// commands and task links, the screen list pages' keys and menus, the
// progress-screen pages, the gallery, the string files and the Theme page,
// then OK and Cancel against the document.
#include "document/DocumentFixture.h"
#include "support/ScriptedAnswers.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/CScreenPropsAttributesNavBtns.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/gallery/CExportScreenDlg.h"
#include "desktop/screens/editor/gallery/ScreenGalleryCommands.h"
#include "desktop/screens/editor/lists/CCreateScreenDialog.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/lists/CScreensWhileInstallingPage.h"
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/screens/ScreenFactory.h"
#include "desktop/screens/editor/themes/CAppearanceThemePage.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/resources/CPMRThemeData.h"
#include "project/resources/CPMRThemeManager.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "project/shell/ScreenController.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using pm::test::ModalDialogDriver;
using Names = std::vector<std::string>;

// Stores the whole document into memory and returns the bytes. Comparing two images shows whether
// Cancel or Undo brought back everything that Serialize writes, not only the parts a test thinks
// of.
std::string image(CDesignDoc &doc)
{
    pm::MemoryFile file(32768);
    {
        pm::Archive store(file, pm::Archive::Store);
        doc.Serialize(store);
    }
    return std::string(file.bytes());
}

// Keeps the order of the list, so a comparison checks the place of each screen as well as its
// presence.
Names namesOf(const CPMRScreenList &list)
{
    Names names;
    for (const auto &screen : list)
        names.push_back(screen->m_Name);
    return names;
}

// The designer's main window over a small project, with the program's own
// sheet pages and the product's gallery of screens in the data folder.
struct ScreenSheetFixture
{
    // The members are already built when this body runs. The gallery's files are put in place, the
    // document is made new and unmarked, and the frame gets its sheet pages before a test can
    // trigger a command that opens a sheet.
    ScreenSheetFixture()
    {
        // The product's screens folder, its gallery entries among them.
        fs::copy(std::string(PELLMOOR_BINARY_DIR) + "/data/Screens", f.m_dataFolder + "/Screens",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        pm::useDesignerIcons();
        // Handles pending Qt events whenever the scripted interaction is asked to keep the program
        // responsive.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
        pm::installSheetPages(frame->Sheets());
        frame->RestoreWindowPlacement();
        QApplication::setActiveWindow(frame.get());
        // Key presses need an active window to have a focus widget, so the fixture waits for it; a
        // window that does not become active is noted as a failure here and not later as a lost
        // key.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get(), pm::test::kEventGuardMs));
    }
    // Where these tests expect screens saved by the author, apart from the product's own screens
    // copied to the data folder.
    std::string commonScreens() const { return f.m_dataFolder + "/Common/Screens"; }

    // Built from top to bottom and destroyed from bottom to top. `f` supplies the folders and
    // files for what follows, the scopes refer to members above them, and the frame goes before
    // the document it shows.
    pm::test::DocumentFixture f;
    pm::test::ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    // Directs folder look-ups to the fixture's folders for as long as the fixture lives.
    pm::ScopedOverride<CDirectoryManager> folders{f.m_folders};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> windowProfile{profile};
    pm::ScreenDisplayServices display;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// Runs a sheet from its command and acts on it while it is open.
void runSheet(QAction *command, const std::function<void(CBWResizePropSheet &)> &act)
{
    // These two assertions return from this helper only. The calling test carries on, so its own
    // checks after the call still run.
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    // The action may open several further dialogs before it closes the sheet, so the driver is
    // given its own time limit, and running out of time is checked apart from running at all.
    ModalDialogDriver driver(
        [&](QWidget &window) {
            auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            act(*sheet);
        },
        60000);
    // Returns only when the sheet has closed, so the action has to end it by OK, Cancel or reject.
    command->trigger();
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(driver.timedOut());
}

// Events are processed after the switch, so work the page has queued is done before a test looks
// at it. The result is null when the page is of another type, and callers assert on that.
template <class Page> Page *showPage(CBWResizePropSheet &sheet, int index)
{
    sheet.SetActivePage(index);
    QApplication::processEvents();
    return qobject_cast<Page *>(sheet.GetPage(index));
}

// Sends the key and then empties the event queue, so a change the page makes with a queued call is
// visible to the check on the next line.
void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    target->setFocus();
    QTest::keyClick(target, k, modifiers);
    QApplication::processEvents();
}

// The selection is kept in the model and shown by the table, so both have to be brought in line:
// the model first, then the table through PushSelection, then the buttons. Left out, UpdateButtons
// would leave commands enabled for the earlier selection.
void selectOnly(CScreensManagerPage &page, int row)
{
    page.Model().SelectNone();
    page.Model().Rows().setSelected(row, true);
    page.Model().Rows().setFocused(row);
    page.List()->PushSelection();
    page.UpdateButtons();
}

// Answers the next dialog with an action, then checks that it ran.
template <class Dialog>
void answer(const std::function<void(Dialog &)> &act, const std::function<void()> &open)
{
    // The driver is in place before `open` runs, since `open` blocks until the dialog is closed. A
    // dialog of another class is reported by its class name.
    ModalDialogDriver driver([&](QWidget &window) {
        auto *dialog = qobject_cast<Dialog *>(&window);
        ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
        act(*dialog);
    });
    open();
    EXPECT_TRUE(driver.ran());
}

// Reads the names in the order shown, so the tests can compare the gallery's sorting too.
Names galleryNames(CAddScreenGallery &gallery)
{
    Names names;
    for (int row = 0; row < gallery.List()->count(); ++row)
        names.push_back(gallery.List()->item(row)->text().toStdString());
    return names;
}

// Replaces whatever selection the gallery opened with. A name that is missing returns before
// accept(), so nothing is then added.
void chooseInGallery(CAddScreenGallery &gallery, const Names &names)
{
    gallery.List()->clearSelection();
    for (const std::string &name : names) {
        // An exact match is needed because some names begin with others: Scrolling Text would also
        // find Scrolling Text Progress.
        const auto found =
            gallery.List()->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        found.front()->setSelected(true);
    }
    gallery.accept();
}

// What the gallery offers for the Before Installing list, compared whole and in order, so a
// missing, extra or misplaced entry fails. The uninstall list further down differs: it lacks Ready
// to Install, Select Install Folder and Welcome, and has Uninstall Finished.
const Names kBeforeGallery = {"Buttons", "Check Boxes", "Combo Boxes", "Custom", "Edit Fields",
                              "Install Folder", "License Agreement", "List Box", "Progress Bars",
                              "Radio Buttons", "Ready to Install", "Scrolling Text",
                              "Scrolling Text Progress", "Select Install Folder",
                              "Select Packages", "Select Shortcut Folder", "Static Text",
                              "Welcome"};

TEST(ScreenSheets, BothCommandsAndTheirTaskLinksOpenTheirSheetsAtTheirPages)
{
    ScreenSheetFixture t;
    CTaskPanel *panel = t.frame->TaskPanel();
    ASSERT_NE(panel, nullptr);
    // Either `command` or `link` is set and the other is 0, which chooses below between triggering
    // the action and clicking the task link.
    struct Case
    {
        int command;
        int link;
        const char *caption;
        int page;
    };
    for (const Case &c : {Case{pm::ID_SCREENS, 0, "Screens", 0},
                          Case{pm::ID_UNINSTALL_SCREENS, 0, "Uninstall Screens", 0},
                          Case{0, 40025, "Screens", 0}, Case{0, 40027, "Screens", 2},
                          Case{0, 40028, "Screens", 3}, Case{0, 40045, "Uninstall Screens", 0}}) {
        // One of the two numbers is 0, so their sum is the one in use and names the failing case.
        SCOPED_TRACE(c.caption + std::to_string(c.command + c.link));
        std::string caption;
        // Starts at -1 so that a sheet which did not open cannot pass for page 0.
        int active = -1;
        ModalDialogDriver driver([&](QWidget &window) {
            auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
            ASSERT_NE(sheet, nullptr);
            caption = sheet->windowTitle().toStdString();
            active = sheet->GetActiveIndex();
            sheet->reject();
        }, 60000);
        if (c.command != 0) {
            ASSERT_TRUE(t.frame->action(c.command)->isEnabled());
            t.frame->action(c.command)->trigger();
        } else {
            ASSERT_TRUE(panel->IsItemEnabled(c.link));
            QTest::mouseClick(panel->ItemButton(c.link), Qt::LeftButton);
        }
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(active, c.page);
    }
    // Opening and rejecting the sheets six times must not mark the document.
    EXPECT_FALSE(t.doc->IsModified());
}

// Every change of a list on its page, by key, in the Before Installing list;
// the sheet's Cancel puts everything back and leaves the document unmarked.
TEST(ScreenSheets, ListKeysChangeTheListAndCancelPutsItBack)
{
    ScreenSheetFixture t;
    ASSERT_TRUE(t.doc->Workspace().m_Themes.CreateThemeFromTheme(t.doc->Workspace().m_Themes.FindTheme("Default"),
                                                     "Ocean"));
    CPMRThemeData *ocean = t.doc->Workspace().m_Themes.FindTheme("Ocean");
    // A colour of its own lets the test see later that the screens really wear this theme and not
    // the default one.
    ocean->m_style.m_CstClrs = 1;
    ocean->m_style.m_colors[CStyleData::BDYBG] = 0x00FF00;
    // Refers to the document's own list, so each check below sees what the page has just done to
    // it, with no copy in between.
    CPMRScreenList &before = t.doc->m_Content.m_BeforeScreens;
    ASSERT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));
    // Taken after the theme is made and before the sheet opens; this is the state Cancel has to
    // bring back.
    const std::string kept = image(*t.doc);

    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        QWidget *list = page->List();
        EXPECT_EQ(page->List()->horizontalHeaderItem(0)->text(), QStringLiteral("Screen ID"));
        EXPECT_EQ(page->List()->horizontalHeaderItem(1)->text(), QStringLiteral("Screen Type"));
        EXPECT_EQ(page->Model().Rows().firstSelected(), 0) << "the first row to start";
        EXPECT_NE(page->Preview()->Current(), nullptr) << "the thumbnail of the first screen";
        EXPECT_FALSE(page->Command(CScreensManagerPage::CmdUndo)->isEnabled())
            << "nothing to undo yet";

        // Copy and paste before the focused row: a taken Name gets a number.
        key(list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(page->Command(CScreensManagerPage::CmdPaste)->isEnabled());
        // The copy goes before the focused row 0. The name Welcome is taken, so the pasted screen
        // becomes Welcome 01 and stands first.
        key(list, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome 01", "Welcome", "Ready to Install"}));
        // Alt+Down, Alt+Up.
        selectOnly(*page, 0);
        // Row 0 is Welcome 01, which changes places with Welcome. The selection goes with the
        // moved screen, so Alt+Up below moves the same one back.
        key(list, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Welcome 01", "Ready to Install"}));
        key(list, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome 01", "Welcome", "Ready to Install"}));
        EXPECT_FALSE(page->Command(CScreensManagerPage::CmdMoveUp)->isEnabled())
            << "the first row cannot move up";
        // Dragging row 0 to position 3 leaves it at row 2.
        page->List()->DropRow(0, -1);
        QApplication::processEvents();
        // Taking the screen out of row 0 moves the other two up, to rows 0 and 1, so at the end of
        // the list it stands in row 2.
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Welcome 01"}));
        // The moved screen has to stay selected, since the Delete that follows acts on the
        // selection.
        EXPECT_EQ(page->Model().Rows().selectedRows(), std::vector<int>{2});
        // Remove, undo, redo.
        key(list, Qt::Key_Delete);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));
        key(list, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Welcome 01"}));
        // The cache may hold the picture now on show and nothing else, so 1 is expected with a
        // current picture and 0 without. Pictures of the screens replaced by the undo must be
        // gone.
        EXPECT_EQ(page->Preview()->CacheSize(), 0u + (page->Preview()->Current() ? 1u : 0u))
            << "undo made the screens anew: their pictures are taken again";
        key(list, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));
        // Select all and none.
        key(list, Qt::Key_A, Qt::ControlModifier);
        // With both rows selected there is nothing more to select, so the command for it is
        // disabled.
        EXPECT_EQ(page->Model().Rows().selectedCount(), 2);
        EXPECT_FALSE(page->Command(CScreensManagerPage::CmdSelectAll)->isEnabled());
        key(list, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(page->Model().Rows().selectedCount(), 0);
        EXPECT_FALSE(page->Command(CScreensManagerPage::CmdRemove)->isEnabled())
            << "nothing to remove";
        // Cut two and paste them at the end keeps their order.
        key(list, Qt::Key_A, Qt::ControlModifier);
        key(list, Qt::Key_X, Qt::ControlModifier);
        // The cut empties the list, so the paste has no row to go before and no name to avoid:
        // both screens come back under their own names.
        EXPECT_TRUE(before.empty());
        key(list, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));

        // Ctrl+F9: a new screen; an empty name is refused first.
        answer<CCreateScreenDialog>(
            [](CCreateScreenDialog &dialog) {
                EXPECT_EQ(dialog.TypeCombo()->currentText(), QStringLiteral("Buttons"));
                EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Screen ID"));
                // An empty name makes accept() open a notice. Its driver is made before the call,
                // which returns only when the notice is closed.
                dialog.NameEdit()->clear();
                ModalDialogDriver notice([](QWidget &box) {
                    EXPECT_EQ(qobject_cast<QMessageBox *>(&box)->text(),
                              QStringLiteral("Enter a screen ID."));
                });
                dialog.accept();
                EXPECT_TRUE(notice.ran());
                EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
                dialog.NameEdit()->setText(QStringLiteral("Options"));
                dialog.TypeCombo()->setCurrentText(QStringLiteral("Check Boxes"));
                dialog.accept();
            },
            [&] { key(list, Qt::Key_F9, Qt::ControlModifier); });
        ASSERT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Options"}));
        // The type picked by its shown name, Check Boxes, is stored in the screen as the number
        // 150.
        EXPECT_EQ(before.back()->m_Type, 150);
        key(list, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}))
            << "the new screen is undone";
        key(list, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Options"}));

        // Ins: the gallery offers the product's screens of this phase.
        answer<CAddScreenGallery>(
            [](CAddScreenGallery &gallery) {
                EXPECT_EQ(galleryNames(gallery), kBeforeGallery);
                chooseInGallery(gallery, {"List Box", "Static Text"});
            },
            [&] { key(list, Qt::Key_Insert); });
        EXPECT_EQ(namesOf(before),
                  (Names{"Welcome", "Ready to Install", "Options", "List Box", "Static Text"}));
        // Three screens held rows 0 to 2, so the two new ones take rows 3 and 4 and are the only
        // ones selected.
        EXPECT_EQ(page->Model().Rows().selectedRows(), (std::vector<int>{3, 4}));
        key(list, Qt::Key_Z, Qt::ControlModifier);
        // Two screens added by one visit to the gallery are one step, and a single Ctrl+Z removes
        // both.
        EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Options"}));
        key(list, Qt::Key_Delete);

        // The theme changes too, and every screen wears it; Cancel puts it back.
        auto *theme = showPage<CAppearanceThemePage>(sheet, 0);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->ThemeList()->currentText(), QStringLiteral("Default"));
        theme->ThemeList()->setCurrentText(QStringLiteral("Ocean"));
        showPage<CScreensManagerPage>(sheet, 3);
        // The theme is already in the document while the sheet is open, and a screen of the After
        // list, which the test has not touched, carries its colour. Cancel must therefore restore
        // the theme as well as the lists.
        EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Ocean");
        EXPECT_EQ(t.doc->m_Content.m_AfterScreens.front()->GetStyle().m_colors[CStyleData::BDYBG],
                  0x00FF00u);
        EXPECT_FALSE(t.doc->IsModified()) << "the pages never mark the document";
        sheet.reject();
    });
    // One comparison covers the pasted, moved, removed and added screens and the theme together.
    EXPECT_EQ(image(*t.doc), kept) << "Cancel: the project as it was";
    EXPECT_FALSE(t.doc->IsModified());
}

TEST(ScreenSheets, OkKeepsTheChangesMarksTheDocumentAndUndoesInOneStep)
{
    ScreenSheetFixture t;
    const std::string kept = image(*t.doc);
    // The uninstall side has lists of its own; page 2 of its sheet edits this one.
    CPMRScreenList &after = t.doc->m_Content.m_UninstallData.m_AfterScreens;
    ASSERT_EQ(namesOf(after), Names{"Finished"});
    runSheet(t.frame->action(pm::ID_UNINSTALL_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 2);
        ASSERT_NE(page, nullptr);
        answer<CAddScreenGallery>(
            [](CAddScreenGallery &gallery) {
                EXPECT_EQ(galleryNames(gallery),
                          (Names{"Buttons", "Check Boxes", "Combo Boxes", "Custom",
                                 "Edit Fields", "Install Folder", "License Agreement", "List Box",
                                 "Progress Bars", "Radio Buttons", "Scrolling Text",
                                 "Scrolling Text Progress", "Select Packages",
                                 "Select Shortcut Folder", "Static Text",
                                 "Uninstall Finished"}));
                chooseInGallery(gallery, {"Uninstall Finished"});
            },
            [&] { page->Button(QStringLiteral("Add"))->click(); });
        // Remove by the context menu's command, which means the selected row.
        selectOnly(*page, 0);
        // Brings the context menu up to date with the selection, as is done before it is shown,
        // and only then triggers its command.
        page->PrepareMenus();
        page->Command(CScreensManagerPage::CmdRemove)->trigger();
        // Finished was in row 0 and has been removed, which also shows that the gallery's screen
        // was added after it.
        EXPECT_EQ(namesOf(after), Names{"Uninstall Finished"});
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    EXPECT_EQ(namesOf(after), Names{"Uninstall Finished"});
    EXPECT_TRUE(t.doc->IsModified());
    // One screen is left, so the row remembered for the next opening can only be 0.
    EXPECT_EQ(t.frame->Sheets().m_nAfterUninstallingRow, 0) << "the row selected is kept";
    t.frame->action(pm::ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(image(*t.doc), kept) << "one Undo restores the project";
}

TEST(ScreenSheets, TheContextMenuListsTheScreensLanguagesAndKeepsItsItems)
{
    ScreenSheetFixture t;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        // Counted before the menu is first prepared, so items added by either of the two rounds
        // would show.
        const int items = static_cast<int>(page->ContextMenu()->actions().size());
        // Two rounds, because a menu that appended its languages each time would look right after
        // the first and hold them twice after the second.
        for (int round = 0; round < 2; ++round) {
            page->PrepareMenus();
            QMenu *advanced =
                page->ContextMenu()->findChild<QMenu *>(QStringLiteral("ContextAdvanced"));
            ASSERT_NE(advanced, nullptr);
            QMenu *exportMenu = nullptr;
            for (QAction *action : advanced->actions()) {
                // The submenu is found by the command number on its action, so its wording does
                // not matter here.
                if (action->property("commandId").toInt() ==
                    CScreensManagerPage::CmdExportLanguage)
                    exportMenu = action->menu();
            }
            ASSERT_NE(exportMenu, nullptr);
            EXPECT_TRUE(exportMenu->menuAction()->isEnabled());
            const CPMRScreenBase *screen = page->Model().SelectedScreen();
            // One entry for each language of the selected screen. The first carries its language's
            // name and the command id 8800.
            ASSERT_EQ(exportMenu->actions().size(),
                      static_cast<qsizetype>(screen->GetLanguages().size()));
            EXPECT_EQ(exportMenu->actions().front()->text().toStdString(),
                      screen->GetLanguages().front()->m_map.m_name);
            EXPECT_EQ(exportMenu->actions().front()->property("commandId").toInt(), 8800);
            EXPECT_EQ(static_cast<int>(page->ContextMenu()->actions().size()), items)
                << "showing the menu twice keeps its items";
        }
        // With more than one screen selected the command for the gallery has no single screen to
        // save, so it must be disabled.
        page->Model().SelectAll();
        page->PrepareMenus();
        EXPECT_FALSE(page->Command(CScreensManagerPage::CmdAddToGallery)->isEnabled())
            << "one screen only";
        sheet.reject();
    });
}

TEST(ScreenSheets, AScreenSavedToTheGalleryIsOfferedToAnotherProject)
{
    ScreenSheetFixture t;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        answer<CExportScreenDlg>(
            [](CExportScreenDlg &dialog) {
                // The dialog opens filled in from the selected screen, its name and its
                // description.
                EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Welcome"));
                EXPECT_EQ(dialog.DescriptionEdit()->toPlainText(),
                          QStringLiteral("Welcome screen."));
                // A name the gallery cannot hold is refused.
                dialog.NameEdit()->setText(QStringLiteral(".."));
                // Only the fact that a box comes up matters here; its text is not checked. The
                // dialog stays usable afterwards, as the second name shows.
                ModalDialogDriver refused([](QWidget &) {});
                dialog.accept();
                EXPECT_TRUE(refused.ran());
                dialog.NameEdit()->setText(QStringLiteral("Greeting"));
                dialog.ListBox(0)->setChecked(true);
                dialog.accept();
            },
            [&] { page->Command(CScreensManagerPage::CmdAddToGallery)->trigger(); });
        // The screen in the list now counts as made from the new gallery entry, while its own name
        // is left alone.
        EXPECT_EQ(page->Model().SelectedScreen()->m_TemplateName, "Greeting");
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    // A gallery entry is a folder with a file of the same name inside it.
    EXPECT_TRUE(fs::exists(t.commonScreens() + "/Greeting/Greeting.dat"));

    // Another project takes it.
    t.doc->OnNewDocument();
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        answer<CAddScreenGallery>(
            [](CAddScreenGallery &gallery) { chooseInGallery(gallery, {"Greeting"}); },
            [&] { page->Button(QStringLiteral("Add"))->click(); });
        ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
    });
    const CPMRScreenList &before = t.doc->m_Content.m_BeforeScreens;
    // The gallery lists the entry as Greeting, but the screen in it is still named Welcome. That
    // name is taken in the new project, so it arrives as Welcome 01 and keeps Greeting as its
    // template name.
    EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Welcome 01"}));
    EXPECT_EQ(before.back()->m_TemplateName, "Greeting");
}

// A gallery screen from another author may hold markup in its name and its
// description, and a right-to-left override that would show its text turned
// round. The gallery shows both as they were written, in the order written.
TEST(ScreenSheets, TheGalleryShowsAScreensNameAndDescriptionAsWritten)
{
    ScreenSheetFixture t;
    // A real file for the link in the description to lead to; its bytes are compared at the end.
    const std::string secret = t.f.file("secret.txt");
    pm::test::writeBytes(secret, "the author's own");
    // U+202E, the right-to-left override, as the file holds it.
    const std::string rightToLeft = "\xe2\x80\xae";
    const std::string name = "<b>Planted</b> " + rightToLeft + "exe.txt";
    const std::string description = "<b>Bold</b><img src=\"" + t.f.file("private.png")
                                    + "\"><a href=\"file://" + secret + "\">link</a> "
                                    + rightToLeft + "reversed";
    // Writes text as XML content, so `<b>` is stored as `&lt;b&gt;` and the reader gets the
    // characters back. Each input character is looked at once, so the ampersands it adds are not
    // escaped again.
    const auto escaped = [](const std::string &text) {
        std::string stored;
        for (const char c : text) {
            switch (c) {
            case '<': stored += "&lt;"; break;
            case '>': stored += "&gt;"; break;
            case '&': stored += "&amp;"; break;
            case '"': stored += "&quot;"; break;
            default: stored += c;
            }
        }
        return stored;
    };
    // The product's Welcome entry is the base, so that all but the name and the description is a
    // gallery file the program can read.
    std::string dat = pm::test::readBytes(std::string(PELLMOOR_BINARY_DIR)
                                          + "/data/Screens/Welcome/Welcome.dat");
    for (const auto &[from, to] :
         {std::pair<std::string, std::string>{"<Name>Welcome</Name>",
                                              "<Name>" + escaped(name) + "</Name>"},
          {"<Description>Welcomes the user to the setup.</Description>",
           "<Description>" + escaped(description) + "</Description>"}}) {
        const auto at = dat.find(from);
        // A replacement that found nothing would leave the plain Welcome texts in the file and the
        // test would no longer test anything, so it stops here.
        ASSERT_NE(at, std::string::npos) << from;
        dat.replace(at, from.size(), to);
    }
    fs::create_directories(t.commonScreens() + "/Planted");
    pm::test::writeBytes(t.commonScreens() + "/Planted/Planted.dat", dat);

    QString shownName;
    QString shownDescription;
    // Both start at the opposite of what is expected, so the checks fail if the gallery's action
    // is not reached.
    Qt::TextFormat format = Qt::AutoText;
    bool opensLinks = true;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        answer<CAddScreenGallery>(
            [&](CAddScreenGallery &gallery) {
                QListWidget &list = *gallery.List();
                for (int row = 0; row < list.count(); ++row) {
                    // Found by a part of the name, because the exact text shown is what the test
                    // is about to judge.
                    if (!list.item(row)->text().contains(QStringLiteral("Planted")))
                        continue;
                    list.clearSelection();
                    list.setCurrentRow(row);
                    list.item(row)->setSelected(true);
                    shownName = list.item(row)->text();
                }
                // Lets the gallery fill in the description of the newly selected row before it is
                // read.
                QApplication::processEvents();
                shownDescription = gallery.Description()->text();
                format = gallery.Description()->textFormat();
                opensLinks = gallery.Description()->openExternalLinks();
                gallery.reject();
            },
            [&] { page->Button(QStringLiteral("Add"))->click(); });
        sheet.reject();
    });

    // Cuts out the override's three bytes. Each of the two texts holds it once, so removing the
    // first occurrence is enough; a text without it would make erase throw.
    const auto withoutOverride = [&](std::string text) {
        text.erase(text.find(rightToLeft), rightToLeft.size());
        return QString::fromStdString(text);
    };
    // The name is expected as `<b>Planted</b> exe.txt`, with its tags visible and its letters in
    // the order of the file.
    EXPECT_EQ(shownName, withoutOverride(name)) << "the name in the order written";
    EXPECT_EQ(shownDescription, withoutOverride(description));
    EXPECT_EQ(format, Qt::PlainText) << "the description's markup shows as written";
    EXPECT_FALSE(opensLinks);
    EXPECT_EQ(pm::test::readBytes(secret), "the author's own");
}

// The first message of the page's first screen, which is selected.
CPMRMessageID *firstScreensFirstMessage(CScreensManagerPage &page)
{
    // Returns a pointer into the screen's own language table, so it is good only while that screen
    // object lives; an undo in the list makes the screens anew.
    selectOnly(page, 0);
    const CPMRScreenBase *screen = page.Model().SelectedScreen();
    // Without a selected screen or a language there is no message to give, and the callers assert
    // on the null.
    if (screen == nullptr || screen->GetLanguages().empty())
        return nullptr;
    return screen->GetLanguages().front()->m_messages.front().get();
}

TEST(ScreenSheets, StringsExportedAndImportedBack)
{
    ScreenSheetFixture t;
    const std::string file = t.f.file("welcome_strings.xml");
    // Stands in for the two file dialogs: the first function names the file to export to, the
    // second the file to import. Both give the same path, so the import reads back what the export
    // wrote.
    pm::ScreenStringFileDialogs dialogs{
        [&](QWidget *, const QString &title, const std::string &proposed) {
            EXPECT_TRUE(title.startsWith(QStringLiteral("Export ")));
            EXPECT_NE(proposed.find("Welcome_"), std::string::npos);
            return file;
        },
        [&](QWidget *, const std::string &) { return file; }};
    // The override refers to `dialogs`, which is declared first and therefore outlives it.
    pm::ScopedOverride<pm::ScreenStringFileDialogs> answering(dialogs);
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        CPMRMessageID *message = firstScreensFirstMessage(*page);
        ASSERT_NE(message, nullptr);
        const std::string original = message->m_text;
        {
            ModalDialogDriver done([](QWidget &box) {
                EXPECT_EQ(qobject_cast<QMessageBox *>(&box)->text(),
                          QStringLiteral("Messages exported successfully."));
            });
            page->OnExportStrings(0);
            EXPECT_TRUE(done.ran());
        }
        EXPECT_TRUE(fs::exists(file));
        // Written straight into the message, past the page, so this change takes no undo
        // checkpoint of its own.
        message->m_text = "changed";
        // Noted before the import, so that the check after it also holds if an undo was possible
        // already.
        const bool couldUndo = page->Command(CScreensManagerPage::CmdUndo)->isEnabled();
        {
            ModalDialogDriver done([](QWidget &box) {
                EXPECT_EQ(qobject_cast<QMessageBox *>(&box)->text(),
                          QStringLiteral("Messages imported successfully."));
            });
            page->Command(CScreensManagerPage::CmdImportLanguage)->trigger();
            EXPECT_TRUE(done.ran());
        }
        // Read through the pointer taken before the import: the import fills the existing message
        // and does not replace it.
        EXPECT_EQ(message->m_text, original);
        page->UpdateButtons();
        EXPECT_TRUE(page->Command(CScreensManagerPage::CmdUndo)->isEnabled() || couldUndo)
            << "an import takes a checkpoint";

        // Strings of another screen type: the author is asked first.
        selectOnly(*page, 1);
        CPMRScreenBase *other = page->Model().SelectedScreen();
        // The exported file belongs to the Welcome screen, so giving this screen a different type
        // number makes the import ask. The number is set back to 100 once the question is
        // answered.
        other->m_Type = 165;
        ModalDialogDriver question([](QWidget &box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Wrong Screen Type"));
            ASSERT_TRUE(pm::test::clickButton(box, QStringLiteral("No")));
        });
        page->Command(CScreensManagerPage::CmdImportLanguage)->trigger();
        EXPECT_TRUE(question.ran());
        other->m_Type = 100;
        sheet.reject();
    });
}

// A team strings file that is another member's link to the author's private
// translation is not imported into the screen: the error names the link and
// its owner, and the screen keeps its texts. The author's own link is
// imported.
TEST(ScreenSheets, StringsThroughAnotherUsersLinkAreNotImported)
{
    ScreenSheetFixture t;
    const std::string exported = t.f.file("welcome_strings.xml");
    // The import function captures this by reference, so the test chooses the next file to import
    // just by assigning to it.
    std::string chosen = exported;
    pm::ScreenStringFileDialogs dialogs{
        [&](QWidget *, const QString &, const std::string &) { return exported; },
        [&](QWidget *, const std::string &) { return chosen; }};
    pm::ScopedOverride<pm::ScreenStringFileDialogs> answering(dialogs);
    pm::test::LinkedPrivateFile linked;
    std::string why;
    QString refusal;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        CPMRMessageID *message = firstScreensFirstMessage(*page);
        ASSERT_NE(message, nullptr);
        // A text the test knows, so that it can be found in the exported file and replaced there.
        message->m_text = "Team greeting";
        {
            ModalDialogDriver done([](QWidget &) {});
            page->OnExportStrings(0);
            EXPECT_TRUE(done.ran());
        }
        std::string text = pm::test::readBytes(exported);
        ASSERT_NE(text.find("Team greeting"), std::string::npos);
        // 13 is the length of "Team greeting". The rest of the exported file stays as it was, so
        // it remains a strings file for this very screen.
        text.replace(text.find("Team greeting"), 13, "Private greeting of the author");
        // Where the links cannot be set up the reason is put into `why`. The sheet still has to be
        // closed before leaving, or the command would not return.
        if (!pm::test::linkPrivateFileIntoTeamFolder(t.f.file("links"), "strings.xml", text, linked,
                                                     why)) {
            sheet.reject();
            return;
        }
        chosen = linked.othersLink;
        {
            // The message text is kept and compared after the sheet has closed; OK only dismisses
            // the box.
            ModalDialogDriver told([&](QWidget &box) {
                if (auto *shown = qobject_cast<QMessageBox *>(&box))
                    refusal = shown->text();
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
            page->Command(CScreensManagerPage::CmdImportLanguage)->trigger();
            EXPECT_TRUE(told.ran());
        }
        EXPECT_EQ(message->m_text, "Team greeting") << "nothing of the private file";
        // The same content through the author's own link is imported, which shows that the refusal
        // was about the link and not about the file.
        chosen = linked.ownLink;
        {
            ModalDialogDriver done([](QWidget &box) {
                EXPECT_EQ(qobject_cast<QMessageBox *>(&box)->text(),
                          QStringLiteral("Messages imported successfully."));
            });
            page->Command(CScreensManagerPage::CmdImportLanguage)->trigger();
            EXPECT_TRUE(done.ran());
        }
        EXPECT_EQ(message->m_text, "Private greeting of the author");
        sheet.reject();
    });
    // The skip stands outside the lambda because it returns only from the function it is written
    // in.
    if (!why.empty())
        GTEST_SKIP() << why;
    EXPECT_EQ(refusal.toStdString(), "Failed to load language file: " + linked.othersLink +
                                         " (" + linked.refusal + ")");
}

TEST(ScreenSheets, TheProgressPageOffersItsPhasesScreensAndSwitchesItsGroup)
{
    ScreenSheetFixture t;
    // The same steps run for both sheets, with their own data, page index, phase number and texts.
    for (bool uninstall : {false, true}) {
        SCOPED_TRACE(uninstall);
        CDuringInstallingScreenData &during =
            uninstall ? t.doc->m_Content.m_UninstallData.m_DuringInstScreenData
                      : t.doc->m_Content.m_DuringInstScreenData;
        runSheet(t.frame->action(uninstall ? pm::ID_UNINSTALL_SCREENS : pm::ID_SCREENS),
                 [&](CBWResizePropSheet &sheet) {
                     // The progress page is the second page of the uninstall sheet but the third
                     // of the install sheet, which has its Theme page in front.
                     auto *page = showPage<CScreensWhileInstallingPage>(sheet, uninstall ? 1 : 2);
                     ASSERT_NE(page, nullptr);
                     EXPECT_EQ(page->Phase(), uninstall ? 32 : 16);
                     EXPECT_EQ(page->ShowProgressCheck()->text(),
                               uninstall ? QStringLiteral("&Show progress screen during uninstall")
                                         : QStringLiteral("&Show progress screen during install"));
                     EXPECT_EQ(page->NameField()->text(), QStringLiteral("Progress"));
                     // Unticking the box must disable Change and empty the thumbnail, and ticking
                     // it again must bring both back.
                     page->ShowProgressCheck()->setChecked(false);
                     EXPECT_FALSE(page->ChangeButton()->isEnabled());
                     EXPECT_EQ(page->Preview()->Current(), nullptr);
                     page->ShowProgressCheck()->setChecked(true);
                     EXPECT_TRUE(page->ChangeButton()->isEnabled());
                     EXPECT_NE(page->Preview()->Current(), nullptr);
                     // Held outside the gallery's action, because the question it answers comes up
                     // after the gallery has closed and a driver local to that action would be
                     // gone.
                     std::unique_ptr<ModalDialogDriver> confirm;
                     answer<CAddScreenGallery>(
                         [&](CAddScreenGallery &gallery) {
                             EXPECT_EQ(galleryNames(gallery),
                                       uninstall
                                           ? (Names{"Custom Progress", "Progress Bars",
                                                    "Scrolling Text Progress", "Uninstalling"})
                                           : (Names{"Custom Progress", "Installing",
                                                    "Progress Bars", "Scrolling Text Progress"}));
                             // Two at once are refused.
                             gallery.List()->selectAll();
                             // This notice belongs to the refused choice of several screens; the
                             // gallery stays open behind it and is used again below.
                             ModalDialogDriver notice([](QWidget &box) {
                                 EXPECT_EQ(qobject_cast<QMessageBox *>(&box)->text(),
                                           QStringLiteral("Select only one screen."));
                             });
                             gallery.accept();
                             EXPECT_TRUE(notice.ran());
                             // Made only after the notice has been dealt with, so that it is the
                             // question it meets and not that notice.
                             confirm = std::make_unique<ModalDialogDriver>([](QWidget &box) {
                                 EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirm"));
                                 ASSERT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
                             });
                             chooseInGallery(gallery, {"Progress Bars"});
                         },
                         [&] { page->ChangeButton()->click(); });
                     ASSERT_NE(confirm, nullptr);
                     EXPECT_TRUE(confirm->ran());
                     EXPECT_EQ(page->NameField()->text(), QStringLiteral("Progress Bars"));
                     // Unticked once more after the change: the screen is kept although it is not
                     // to be shown, as the checks after the sheet confirm.
                     page->ShowProgressCheck()->setChecked(false);
                     ASSERT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
                 });
        // Still one screen, so the chosen one took the place of the old one and was not added
        // beside it.
        ASSERT_EQ(during.m_Screens.size(), 1u);
        EXPECT_EQ(during.m_Screens.front()->m_Type, 130);
        EXPECT_EQ(during.m_ShowProgress, 0);
    }
}

TEST(ScreenSheets, ThePreviewBannerIsClampedAndAThemeIsRemovedWithItsFolderOnly)
{
    ScreenSheetFixture t;
    const CPMRThemeData *standard = t.doc->Workspace().m_Themes.FindTheme("Default");
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(t.doc->Workspace().m_Themes.CreateThemeFromTheme(standard, "Ocean"));
    const CPMRThemeData *ocean = t.doc->Workspace().m_Themes.FindTheme("Ocean");
    ASSERT_NE(ocean, nullptr);
    // Copied, because the theme and its record are removed before the path is needed again.
    const std::string oceanFolder = ocean->m_folder;
    ASSERT_TRUE(fs::exists(oceanFolder));
    // A stored value outside the range is brought to the nearest end: 7 becomes 2 and -3 becomes
    // 0.
    for (auto [stored, used] : {std::pair{7, 2}, std::pair{-3, 0}}) {
        t.profile.WriteProfileInt("Preferences", "ThemePrevStyle", stored);
        runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
            auto *page = showPage<CAppearanceThemePage>(sheet, 0);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->BannerRadio(used)->isChecked()) << stored;
            sheet.reject();
        });
    }
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CAppearanceThemePage>(sheet, 0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->SampleScreen(), nullptr) << "the gallery's Select Shortcut Folder";
        page->BannerRadio(2)->click();
        // The choice is stored in the profile as soon as the button is clicked, without waiting
        // for the sheet's OK.
        EXPECT_EQ(t.profile.GetProfileInt("Preferences", "ThemePrevStyle", 1), 2);
        // The button's number and the screen's banner style are different scales: button 2 gives
        // style 0.
        EXPECT_EQ(page->SampleScreen()->GetBannerStyle(), 0);
        page->ThemeList()->setCurrentText(QStringLiteral("Ocean"));
        EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Ocean");
        // The default theme cannot go.
        page->ThemeList()->setCurrentText(QStringLiteral("Default"));
        {
            ModalDialogDriver refused([](QWidget &box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Cannot Delete Theme"));
            });
            // The click returns only when the refusal is closed. The theme stays, as the end of
            // the test checks by its folder.
            page->RemoveButton()->click();
            EXPECT_TRUE(refused.ran());
        }
        page->ThemeList()->setCurrentText(QStringLiteral("Ocean"));
        ModalDialogDriver confirm([](QWidget &box) {
            ASSERT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
        });
        page->RemoveButton()->click();
        EXPECT_TRUE(confirm.ran());
        // With its theme gone the project falls back to Default, in the page's list and in the
        // document alike.
        EXPECT_EQ(page->ThemeList()->currentText(), QStringLiteral("Default"));
        EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Default");
        sheet.reject();
    });
    // The sheet was rejected and the theme is gone all the same: removing one is not among the
    // things Cancel puts back.
    EXPECT_EQ(t.doc->Workspace().m_Themes.FindTheme("Ocean"), nullptr);
    EXPECT_FALSE(fs::exists(oceanFolder));
    EXPECT_TRUE(fs::exists(fs::path(oceanFolder).parent_path())) << "only its own folder";
    EXPECT_TRUE(fs::exists(standard->m_folder));
}

TEST(ScreenSheets, AThumbnailIsTakenOnceAndNeverReloadsTheDocumentsConstants)
{
    ScreenSheetFixture t;
    CScreenPreviewWindow preview;
    preview.SetDocument(t.doc.get());
    preview.resize(310, 310);
    // Emptied so that the count is 0 before anything is painted; constants loaded while the
    // picture is taken would show up in it.
    t.doc->m_Constants.DeleteAll();
    CPMRScreenBase *screen = t.doc->m_Content.m_BeforeScreens.front().get();
    preview.ShowScreen(screen);
    // Asks for the same unchanged screen again, which must come from the cache and leave the
    // capture count at 1.
    preview.ShowScreen(screen);
    EXPECT_EQ(preview.CaptureCount(), 1) << "the same screen is pictured once";
    ASSERT_NE(preview.Current(), nullptr);
    EXPECT_GT(preview.Current()->full.width(), 300);
    EXPECT_EQ(t.doc->m_Constants.GetCount(), 0u) << "painting left the document's constants";
    preview.ShowScreen(nullptr);
    EXPECT_EQ(preview.CacheSize(), 1u) << "an empty view keeps the cache";
    // The screen object is the same and only its content differs, so the cache has to notice more
    // than the pointer.
    screen->m_Name = "Changed";
    preview.ShowScreen(screen);
    EXPECT_EQ(preview.CaptureCount(), 2) << "a changed screen is pictured anew";
}

// The screens a preview runs, with the language each shows its caption in.
class RecordingController : public CScreenController
{
public:
    // Notes the screens it is given and returns at once, so no window opens and a preview is over
    // as soon as it starts. Names and captions are kept in the same order, one of each for a
    // screen.
    void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
             std::string_view) override
    {
        for (const auto &screen : screens) {
            shown.push_back(screen->m_Name);
            // Looks the caption up in the language selected in the screen at this moment, which is
            // how the test learns the preview's language.
            titles.push_back(screen->m_LanguageManager.GetMessage("IDS_WINDOW_TITLE"));
        }
    }
    Names shown;
    Names titles;
};

// The thumbnail beside a screen list shows the design language the author
// chose, in Screen Properties' language list or before; with none chosen, the
// project's default language. The Preview with none chosen shows the screen's
// first language.
TEST(ScreenSheets, TheThumbnailShowsTheChosenLanguageElseTheDefault)
{
    ScreenSheetFixture t;
    RecordingController preview;
    pm::ScopedScreenController previewing(preview);
    auto german = std::make_unique<CPMRLanguageMap>();
    german->m_name = "German";
    german->m_primary = 7;
    t.doc->m_Content.m_Languages.push_back(std::move(german));
    // Goes over all the languages so that German alone is the default; one left from the new
    // project would make the default unclear.
    for (const auto &language : t.doc->m_Content.m_Languages)
        language->m_default = language->m_name == "German" ? 1 : 0;
    // Gives the screens a table for the added language; the count of 2 below confirms it for the
    // Welcome screen.
    t.doc->SyncLanguages();
    // No design language has been chosen yet, which the first picture depends on.
    ASSERT_EQ(t.doc->Workspace().m_CurrentDesignLanguage.m_primary, -1);
    CPMRScreenBase &welcome = *t.doc->m_Content.m_BeforeScreens.front();
    ASSERT_EQ(welcome.GetLanguages().size(), 2u);
    ASSERT_EQ(welcome.GetLanguages().front()->m_map.m_name, "English");
    // The caption tells the languages apart in the picture.
    for (const auto &table : welcome.GetLanguages()) {
        // SetMessage writes to the table that is selected, so each is selected in turn and gets
        // its own text, such as "German title".
        welcome.m_LanguageManager.SelectLanguageFile(table.get());
        welcome.m_LanguageManager.SetMessage("IDS_WINDOW_TITLE", table->m_map.m_name + " title");
    }

    QImage unchosen, chosenGerman, chosenEnglish;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        // An empty image stands for no picture, so a missing thumbnail is met by the null checks
        // at the end and not by a crash here.
        const auto picture = [page] {
            return page->Preview()->Current() ? page->Preview()->Current()->full : QImage();
        };
        // Taken before Screen Properties is opened, while the thumbnail still has to fall back on
        // the default language.
        unchosen = picture();
        // The Preview of the same screen, nothing chosen yet.
        key(page->List(), Qt::Key_T, Qt::ControlModifier);
        // Screen Properties on the screen: the author moves its language list
        // one step and confirms; the thumbnail is taken anew.
        const auto choose = [&](Qt::Key step, const QString &language) {
            // Opens Screen Properties with Ctrl+P, moves the language list by one key and presses
            // OK. The new picture is returned only after the sheet has closed.
            ModalDialogDriver properties(
                [&](QWidget &window) {
                    auto *props = qobject_cast<CScreenPropsPropertySheet *>(&window);
                    ASSERT_NE(props, nullptr);
                    auto *list = props->GetPage(props->GetActiveIndex())
                                     ->findChild<CLanguageSelectorComboBox *>();
                    ASSERT_NE(list, nullptr);
                    key(list, step);
                    EXPECT_EQ(list->currentText(), language);
                    props->Buttons()->button(QDialogButtonBox::Ok)->click();
                },
                60000);
            key(page->List(), Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(properties.ran());
            return picture();
        };
        // The list opens on the project's default, German; Down is past its end.
        chosenEnglish = choose(Qt::Key_Up, QStringLiteral("English"));
        // The list now opens on English, chosen in the step before, so one step down reaches
        // German.
        chosenGerman = choose(Qt::Key_Down, QStringLiteral("German"));
        sheet.reject();
    });
    // Checked first, because two missing pictures would count as equal below.
    ASSERT_FALSE(unchosen.isNull());
    ASSERT_FALSE(chosenEnglish.isNull());
    EXPECT_TRUE(chosenEnglish != chosenGerman) << "the picture shows the caption's language";
    EXPECT_TRUE(unchosen == chosenGerman) << "none chosen: the project's default, German";
    // Exactly one entry: the preview ran once, in English, although German is the project's
    // default.
    EXPECT_EQ(preview.titles, Names{"English title"}) << "the Preview: the screen's first";
}

// Ctrl+T runs the preview of the one selected screen through the designer's
// preview; the column widths the author gave come back with the sheet.
TEST(ScreenSheets, PreviewShowsTheSelectedScreenAndColumnWidthsAreKept)
{
    ScreenSheetFixture t;
    RecordingController preview;
    pm::ScopedScreenController previewing(preview);
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        // Row 1 is Ready to Install, the only name the controller should record.
        selectOnly(*page, 1);
        key(page->List(), Qt::Key_T, Qt::ControlModifier);
        // The second Ctrl+T is pressed with both rows selected and must not run a preview.
        page->Model().SelectAll();
        page->List()->PushSelection();
        key(page->List(), Qt::Key_T, Qt::ControlModifier);
        page->List()->horizontalHeader()->resizeSection(0, 201);
        sheet.reject();
    });
    EXPECT_EQ(preview.shown, Names{"Ready to Install"}) << "two selected: no preview";
    // The sheet was rejected, yet the width is stored: column widths belong to the window's
    // settings and not to the project.
    EXPECT_EQ(t.profile.GetProfileInt("ScreenManager", "Col0", 0), 201);
    runSheet(t.frame->action(pm::ID_UNINSTALL_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->List()->horizontalHeader()->sectionSize(0), 201) << "both sheets share it";
        // The second column was not resized and keeps 125, so only the changed width was carried
        // over.
        EXPECT_EQ(page->List()->horizontalHeader()->sectionSize(1), 125);
        sheet.reject();
    });
}

// A gallery screen that cannot be read when it is chosen leaves the
// progress screen in place.
TEST(ScreenSheets, AFailedChangeKeepsTheProgressScreen)
{
    ScreenSheetFixture t;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensWhileInstallingPage>(sheet, 2);
        ASSERT_NE(page, nullptr);
        // Kept to compare the object itself later; a replacement that happened to have the same
        // name would not pass.
        CPMRScreenBase *old = page->GetScreen();
        // The boxes come one after another: the gallery closes, the question appears, and its OK
        // brings the error. Each driver is made just before its box, and both are held out here so
        // that they outlive the action that made them.
        std::unique_ptr<ModalDialogDriver> confirm;
        std::unique_ptr<ModalDialogDriver> failed;
        answer<CAddScreenGallery>(
            [&](CAddScreenGallery &gallery) {
                confirm = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                    failed = std::make_unique<ModalDialogDriver>([](QWidget &error) {
                        EXPECT_EQ(qobject_cast<QMessageBox *>(&error)->text(),
                                  QStringLiteral("Failed to add screen."));
                    });
                    ASSERT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
                });
                // The gallery has already listed the entry, so it can still be chosen although its
                // file is now gone. The failure therefore comes when the screen is read.
                fs::remove(t.f.m_dataFolder + "/Screens/Progress Bars/Progress Bars.dat");
                chooseInGallery(gallery, {"Progress Bars"});
            },
            [&] { page->ChangeButton()->click(); });
        ASSERT_NE(failed, nullptr);
        EXPECT_TRUE(failed->ran());
        EXPECT_EQ(page->GetScreen(), old);
        EXPECT_EQ(page->NameField()->text(), QStringLiteral("Progress"));
        sheet.reject();
    });
    ASSERT_EQ(t.doc->m_Content.m_DuringInstScreenData.m_Screens.size(), 1u);
    EXPECT_EQ(t.doc->m_Content.m_DuringInstScreenData.m_Screens.front()->m_Name, "Progress");
}

// The bytes of one style, so that an undone edit is checked over all that the style stores and not
// only over the colour the test changed.
std::string styleImage(CStyleData &style)
{
    pm::MemoryFile file(4096);
    {
        pm::Archive store(file, pm::Archive::Store);
        style.Serialize(store);
    }
    return std::string(file.bytes());
}

// Edit runs the Theme Properties sheet it is given: Cancel leaves the theme's
// style exactly as it was, OK saves the theme at once; the default theme
// offers a copy instead.
TEST(ScreenSheets, ThemeEditCancelKeepsTheStyleAndOkSavesTheTheme)
{
    ScreenSheetFixture t;
    ASSERT_TRUE(t.doc->Workspace().m_Themes.CreateThemeFromTheme(t.doc->Workspace().m_Themes.FindTheme("Default"), "Sea"));
    CPMRThemeData *sea = t.doc->Workspace().m_Themes.FindTheme("Sea");
    t.doc->m_Content.m_ProjectData.m_ProjectTheme = "Sea";
    // The page is used by itself, without a sheet around it, so the test has to show it and call
    // OnInitDialog.
    CAppearanceThemePage page(*t.doc);
    page.m_strSelectedTheme = "Sea";
    // Lets the same callback play both endings: it changes the theme each time and then returns
    // false for Cancel or true for OK.
    bool accept = false;
    int runs = 0;
    // The first callback is left empty. The second gets the theme itself and writes into it, so
    // after a Cancel the page has to put the style back.
    page.SetCallbacks({{}, [&](QWidget *, CPMRThemeData &theme, CPMRScreenBase &sample) {
                           ++runs;
                           EXPECT_EQ(&theme, sea);
                           EXPECT_EQ(sample.m_Type, 115) << "the Select Shortcut Folder sample";
                           theme.m_style.m_CstClrs = 1;
                           theme.m_style.m_colors[CStyleData::BDYBG] = 0x123456;
                           return accept;
                       }});
    page.resize(700, 500);
    page.show();
    page.OnInitDialog();
    ASSERT_EQ(page.ThemeList()->currentText(), QStringLiteral("Sea"));
    const std::string kept = styleImage(sea->m_style);
    // The callback has set a new colour and returned false, so the style must be byte for byte
    // what it was before the click.
    page.EditButton()->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(styleImage(sea->m_style), kept) << "Cancel: the style as it was";
    accept = true;
    page.EditButton()->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sea->m_style.m_colors[CStyleData::BDYBG], 0x123456u);
    // The theme's file holds the new style: a fresh manager reads it back.
    CPMRThemeManager reread;
    // A manager that has not seen the change, so the colour it finds can only come from the
    // theme's file. It is given the folder above the theme's own.
    reread.SetOwnThemesFolder(t.doc->Workspace().m_Themes.GetOwnThemesFolder());
    ASSERT_TRUE(reread.LoadThemes({fs::path(sea->m_folder).parent_path().string()}));
    ASSERT_NE(reread.FindTheme("Sea"), nullptr);
    EXPECT_EQ(reread.FindTheme("Sea")->m_style.m_colors[CStyleData::BDYBG], 0x123456u);

    // The default theme: a copy is offered, and made under the name given.
    page.ThemeList()->setCurrentText(QStringLiteral("Default"));
    // The naming dialog follows the answer to the question, so its driver is made inside that
    // answer but held here, where it outlives it.
    std::unique_ptr<ModalDialogDriver> naming;
    ModalDialogDriver question([&](QWidget &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Cannot Edit Theme"));
        naming = std::make_unique<ModalDialogDriver>([](QWidget &dialog) {
            auto *name = qobject_cast<CNewThemeName *>(&dialog);
            ASSERT_NE(name, nullptr);
            name->NameEdit()->setText(QStringLiteral("Harbour"));
            name->accept();
        });
        ASSERT_TRUE(pm::test::clickButton(box, QStringLiteral("Yes")));
    });
    page.EditButton()->click();
    EXPECT_TRUE(question.ran());
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(naming->ran());
    // The count is still 2, from the two edits of Sea: the callback was not run for Default.
    EXPECT_EQ(runs, 2) << "the default theme's own sheet never opens";
    EXPECT_NE(t.doc->Workspace().m_Themes.FindTheme("Harbour"), nullptr);
    EXPECT_EQ(page.ThemeList()->currentText(), QStringLiteral("Harbour"));
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjectTheme, "Harbour");
}

// Properties runs the Screen Properties sheet it is given with the Names of
// the list; OK is a change of the list that Undo takes back.
TEST(ScreenSheets, PropertiesRunsTheSheetItIsGivenAndOkIsUndoable)
{
    ScreenSheetFixture t;
    CPMRScreenList &before = t.doc->m_Content.m_BeforeScreens;
    // Built directly over the document's list, with no sheet and so with no callback for
    // Properties; Edit is disabled until one is given.
    CScreensManagerPage page(*t.doc, before, 1, "BEFORE_INSTALLING");
    page.resize(700, 480);
    page.show();
    page.OnInitDialog();
    EXPECT_FALSE(page.Button(QStringLiteral("Edit"))->isEnabled()) << "no sheet given";
    bool accept = false;
    Names seen;
    // Renames the screen on each call and returns whatever `accept` holds, so the first run is a
    // Cancel and the second an OK.
    page.SetCallbacks({[&](QWidget *parent, CPMRScreenBase &screen, const Names &names) {
                           EXPECT_EQ(parent, &page);
                           seen = names;
                           screen.m_Name = "Hello";
                           return accept;
                       },
                       {}});
    selectOnly(page, 0);
    EXPECT_TRUE(page.Button(QStringLiteral("Edit"))->isEnabled());
    key(page.List(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seen, (Names{"Welcome", "Ready to Install"}));
    // The page must not record an undo step for a sheet that was cancelled.
    EXPECT_FALSE(page.Model().CanUndo()) << "a cancelled sheet is no change of the list";
    accept = true;
    // Puts the name back by hand, since the callback wrote "Hello" into the screen on the
    // cancelled run too.
    before.front()->m_Name = "Welcome";
    const QPoint row0 = page.List()->visualItemRect(page.List()->item(0, 0)).center();
    // A full press and release come before the double-click event, as with a real mouse. The
    // events go to the viewport, which is the widget that receives the mouse in a table.
    QTest::mousePress(page.List()->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseRelease(page.List()->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(page.List()->viewport(), Qt::LeftButton, {}, row0);
    QApplication::processEvents();
    EXPECT_EQ(before.front()->m_Name, "Hello");
    EXPECT_EQ(page.List()->item(0, 0)->text(), QStringLiteral("Hello"));
    // The accepted sheet is one step of the list, so a single Ctrl+Z brings the old name back.
    key(page.List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(before.front()->m_Name, "Welcome");
}

// In the program, Properties on a screen list opens the real Screen
// Properties sheet: a Name taken by another screen of the list is refused,
// a free one is kept by OK, and the sheet's Cancel of the whole Screens sheet
// brings the old Name back.
TEST(ScreenSheets, PropertiesOpensTheProgramsScreenPropertiesSheet)
{
    ScreenSheetFixture t;
    CPMRScreenList &before = t.doc->m_Content.m_BeforeScreens;
    ASSERT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));
    const std::string kept = image(*t.doc);
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        ASSERT_TRUE(page->Button(QStringLiteral("Edit"))->isEnabled());
        bool refused = false;
        ModalDialogDriver properties(
            [&](QWidget &window) {
                auto *props = qobject_cast<CScreenPropsPropertySheet *>(&window);
                ASSERT_NE(props, nullptr) << "the program's Screen Properties sheet";
                auto *attributes =
                    qobject_cast<CScreenPropsAttributesNavBtns *>(props->GetPage(0));
                ASSERT_NE(attributes, nullptr);
                // Set up before OK is pressed, because the refusal is shown while the click is
                // still being handled.
                ModalDialogDriver taken([&](QWidget &box) {
                    refused = qobject_cast<QMessageBox *>(&box) != nullptr;
                    // Only a message box is accepted here; anything else leaves `refused` false
                    // and the test fails on it.
                    if (auto *message = qobject_cast<QMessageBox *>(&box))
                        message->accept();
                });
                attributes->ScreenIdEdit()->setText(QStringLiteral("Ready to Install"));
                props->Buttons()->button(QDialogButtonBox::Ok)->click();
                QApplication::processEvents();
                EXPECT_TRUE(taken.ran()) << "a Name of the list is refused";
                // The refusal left the sheet open, so the same field is given a free name and OK
                // is pressed a second time.
                attributes->ScreenIdEdit()->setText(QStringLiteral("Greeting"));
                props->Buttons()->button(QDialogButtonBox::Ok)->click();
            },
            60000);
        key(page->List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(properties.ran());
        EXPECT_TRUE(refused);
        // The accepted name is already in the document and in the table, while the Screens sheet
        // is still open.
        EXPECT_EQ(namesOf(before), (Names{"Greeting", "Ready to Install"}));
        EXPECT_EQ(page->List()->item(0, 0)->text(), QStringLiteral("Greeting"));
        // Cancels the outer sheet, which must undo what the inner sheet's OK had kept.
        sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install"}));
    EXPECT_EQ(image(*t.doc), kept);
    EXPECT_FALSE(t.doc->IsModified());
}

// Pictures of the pages and dialogs.
TEST(ScreenSheets, Goldens)
{
    ScreenSheetFixture t;
    // Holds for the whole test, so the pictures are all taken with the same look.
    const pm::ScopedScreenLook look(true);
    const CPMRThemeData *standard = t.doc->Workspace().m_Themes.FindTheme("Default");
    ASSERT_TRUE(t.doc->Workspace().m_Themes.CreateThemeFromTheme(standard, "Dusk"));
    CPMRThemeData *dusk = t.doc->Workspace().m_Themes.FindTheme("Dusk");
    // Background, footer and text colours differ clearly from the default theme, so the two
    // pictures of the Theme page cannot be mistaken for each other.
    dusk->m_style.m_CstClrs = 1;
    dusk->m_style.m_colors[CStyleData::BDYBG] = 0x402010;
    dusk->m_style.m_colors[CStyleData::FTBG] = 0x402010;
    dusk->m_style.m_colors[CStyleData::BDYTXT] = 0xFFFFFF;
    // Pending layout and paint events are handled before the picture is taken; otherwise it could
    // show a half-finished page.
    const auto grab = [](QWidget &widget) {
        QApplication::processEvents();
        return widget.grab().toImage();
    };
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        // The sheet, and the larger dialogs below, get fixed sizes, since a picture can match its
        // golden only at the same size.
        sheet.resize(760, 560);
        auto *theme = showPage<CAppearanceThemePage>(sheet, 0);
        ASSERT_NE(theme, nullptr);
        // The banner choice is remembered in the profile, so it is set here and not taken as
        // found.
        theme->BannerRadio(0)->click();
        expectMatchesGolden(grab(*theme), "theme_page_default");
        theme->ThemeList()->setCurrentText(QStringLiteral("Dusk"));
        expectMatchesGolden(grab(*theme), "theme_page_dusk");
        auto *list = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(list, nullptr);
        expectMatchesGolden(grab(*list), "screen_list_page");
        answer<CCreateScreenDialog>(
            [&](CCreateScreenDialog &dialog) {
                expectMatchesGolden(pm::test::grabActive(dialog), "new_screen_dialog");
            },
            [&] { key(list->List(), Qt::Key_F9, Qt::ControlModifier); });
        answer<CAddScreenGallery>(
            [&](CAddScreenGallery &gallery) {
                gallery.resize(640, 420);
                expectMatchesGolden(grab(gallery), "screen_gallery");
            },
            [&] { list->Button(QStringLiteral("Add"))->click(); });
        selectOnly(*list, 0);
        answer<CExportScreenDlg>(
            [&](CExportScreenDlg &dialog) {
                dialog.resize(420, 340);
                expectMatchesGolden(grab(dialog), "add_to_gallery");
            },
            [&] { list->Command(CScreensManagerPage::CmdAddToGallery)->trigger(); });
        auto *during = showPage<CScreensWhileInstallingPage>(sheet, 2);
        ASSERT_NE(during, nullptr);
        expectMatchesGolden(grab(*during), "progress_screen_page");
        sheet.reject();
    });
}

// Answers every message box that comes up while it lives with its OK, and
// keeps their texts.
class MessageBoxAnswers
{
public:
    // Looks for an active message box every 10 ms. The timer also fires inside a box's own event
    // loop, which is how a box can be answered while the code that opened it is still waiting. It
    // ends with the object.
    MessageBoxAnswers()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box that is not yet on show is left for the next turn, so it is answered once it
            // is up.
            if (box == nullptr || !box->isVisible())
                return;
            texts.push_back(box->text().toStdString());
            // A box without an OK button is accepted instead, so that it does not stay open.
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->accept();
        });
        m_poll.start();
    }
    std::vector<std::string> texts;

private:
    QTimer m_poll;
};

// Reads in binary, so files can be compared byte for byte. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The custom screens' control records of a project file.
std::string recordsOf(const std::string &project)
{
    // Cuts from the opening tag up to, but without, the closing one. A missing tag, or a pair in
    // the wrong order, gives an empty string, so callers check that they got something.
    const std::size_t begin = project.find("<CustomCtrlList>");
    const std::size_t end = project.find("</CustomCtrlList>");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {};
    return project.substr(begin, end - begin);
}

// Runs `step` inside the designer's preview loop once a preview window other
// than `not` is on show.
void whenPreviewShows(pm::QtScreenController &preview, QObject *context,
                      std::function<void()> step, const QWidget *other = nullptr)
{
    // The timer belongs to `context` and its slot is tied to it as well, so closing the window it
    // was set up for also ends the waiting.
    auto *poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context, [&preview, poll, step, other] {
        pm::CScreenCanvasWnd *canvas = preview.Canvas();
        // Four things have to hold at once: the preview is running, it has a canvas, the canvas is
        // not `other`, and it is visible. Until then the timer simply tries again.
        if (!preview.IsRunning() || canvas == nullptr || canvas == other || !canvas->isVisible())
            return;
        // Stopped before the step runs, because the step may enter a further event loop in which
        // the timer would fire again. It is deleted later, since this code runs inside its own
        // signal.
        poll->stop();
        poll->deleteLater();
        step();
    });
    poll->start();
}

// A preview loop that never ends would hang the program: it stops with a
// failure instead.
class PreviewWatchdog
{
public:
    explicit PreviewWatchdog(const char *what)
    {
        // A failed expectation could not end a nested loop that does not return, so the process is
        // ended. _Exit runs no destructors and need not flush streams, which is why stderr is
        // flushed first.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [what] {
            std::fprintf(stderr, "The preview's loop never ended: %s\n", what);
            std::fflush(stderr);
            std::_Exit(1);
        });
        m_timer.setSingleShot(true);
        // Allows 20 seconds. A watchdog that goes out of scope sooner takes its timer with it and
        // does nothing.
        m_timer.start(20000);
    }

private:
    QTimer m_timer;
};

// Makes the widget's window active and gives it the focus before pressing the key, as several
// windows may be open around a preview.
void focusAndPress(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    widget.window()->activateWindow();
    widget.setFocus();
    pm::test::pressKey(widget, key, modifiers);
}

// The sheet's OK pressed while the preview of a screen added to it runs: the
// preview ends and the sheet does its whole work.
TEST(ScreenSheets, OkWhileAPreviewRunsEndsThePreviewAndKeepsTheSheetsEdits)
{
    ScreenSheetFixture t;
    CPMRScreenList &before = t.doc->m_Content.m_BeforeScreens;
    // The designer's real preview controller, so a window opens and Ctrl+T does not return until
    // the preview has ended.
    pm::QtScreenController &preview = t.display.Preview();
    bool previewShown = false;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        answer<CAddScreenGallery>(
            [](CAddScreenGallery &gallery) { chooseInGallery(gallery, {"Static Text"}); },
            [&] { focusAndPress(*page->List(), Qt::Key_Insert); });
        ASSERT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Static Text"}));
        // The added screen is the one selected, so the Ctrl+T below previews it without another
        // choice.
        ASSERT_EQ(page->Model().Rows().selectedRows(), std::vector<int>{2});
        PreviewWatchdog watchdog("OK of the Screens sheet");
        // Arranged before the key is pressed, because the step has to run while that key press is
        // still waiting for the preview.
        whenPreviewShows(preview, &sheet, [&] {
            previewShown = true;
            pm::test::clickAsUser(*sheet.Buttons()->button(QDialogButtonBox::Ok));
        });
        focusAndPress(*page->List(), Qt::Key_T, Qt::ControlModifier);
        // Reached only after the preview's loop has ended; by now the controller must be idle and
        // the sheet closed by its OK.
        EXPECT_FALSE(preview.IsRunning());
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(namesOf(before), (Names{"Welcome", "Ready to Install", "Static Text"}));
    EXPECT_TRUE(t.doc->IsModified()) << "the sheet's OK marked the project";
    EXPECT_TRUE(t.frame->isWindowModified());
    EXPECT_TRUE(t.frame->action(pm::ID_SCREENS)->isEnabled()) << "the Screens command still works";
}

// A second Ctrl+T while a preview runs ends the first one: when the second
// preview is closed, nothing of the first is left running, and Escape and
// Ctrl+A reach the windows again.
TEST(ScreenSheets, ASecondPreviewEndsTheFirst)
{
    ScreenSheetFixture t;
    pm::QtScreenController &preview = t.display.Preview();
    int previews = 0;
    bool firstClosedBySecond = false;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        PreviewWatchdog watchdog("a second preview");
        // The first step runs inside the first preview's loop. It arranges the second step and
        // presses Ctrl+T again, so the second preview runs nested in the first.
        whenPreviewShows(preview, &sheet, [&] {
            ++previews;
            // A QPointer turns null when the canvas is destroyed, so the later test of whether the
            // first is gone cannot touch a dead window.
            QPointer<pm::CScreenCanvasWnd> first = preview.Canvas();
            // Passing the first canvas as `other` keeps this step from running on the window that
            // is still open.
            whenPreviewShows(
                preview, &sheet,
                [&] {
                    ++previews;
                    firstClosedBySecond = first.isNull() || !first->isVisible();
                    pm::test::closeAsWindowManager(*preview.Canvas());
                },
                first);
            focusAndPress(*page->List(), Qt::Key_T, Qt::ControlModifier);
        });
        focusAndPress(*page->List(), Qt::Key_T, Qt::ControlModifier);
        // The outer key press has returned, so both loops are over; 2 shows that each of the two
        // steps ran once.
        EXPECT_EQ(previews, 2);
        EXPECT_FALSE(preview.IsRunning());
        // Ctrl+A selects the rows again; Escape reaches the sheet and cancels it.
        page->Model().SelectNone();
        // Starts from an empty selection, so the two rows counted below can only come from the
        // Ctrl+A.
        page->List()->PushSelection();
        focusAndPress(*page->List(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(page->Model().Rows().selectedCount(), 2);
        // Escape must reach the sheet itself; a preview left running could take the key.
        focusAndPress(*page->List(), Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible()) << "Escape closes the sheet";
    });
    EXPECT_TRUE(firstClosedBySecond);
    EXPECT_FALSE(t.doc->IsModified());
    // The Screens command opens its sheet again.
    runSheet(t.frame->action(pm::ID_SCREENS), [](CBWResizePropSheet &sheet) { sheet.reject(); });
}

// A preview closed with its title bar's close box (as the window manager
// closes it) has ended: the Screen Properties' Preview runs the screen again
// at once, while the sheet stays open, as after the preview's own Cancel.
TEST(ScreenSheets, APreviewClosedWithItsCloseBoxRunsAgainFromScreenProperties)
{
    ScreenSheetFixture t;
    pm::QtScreenController &preview = t.display.Preview();
    int previews = 0;
    std::vector<bool> endedAfterClose;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        ModalDialogDriver properties(
            [&](QWidget &window) {
                auto *props = qobject_cast<CScreenPropsPropertySheet *>(&window);
                ASSERT_NE(props, nullptr);
                PreviewWatchdog watchdog("a preview closed with its close box");
                // The second round is the real test: it can open a window only if the first
                // preview has truly ended.
                for (int run = 0; run < 2; ++run) {
                    whenPreviewShows(preview, props, [&] {
                        ++previews;
                        pm::test::closeAsWindowManager(*preview.Canvas());
                    });
                    // Returns when the preview has ended, so its state can be read on the next
                    // line.
                    pm::test::clickAsUser(*props->PreviewButton());
                    // The controller and the properties sheet each keep their own idea of a
                    // running preview, and both must say that it is over.
                    endedAfterClose.push_back(!preview.IsRunning() && !props->IsPreviewRunning());
                }
                EXPECT_TRUE(props->isVisible()) << "the sheet stays open";
                props->Buttons()->button(QDialogButtonBox::Cancel)->click();
            },
            60000);
        key(page->List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(properties.ran());
        sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(previews, 2) << "Preview opened a preview each time it was pressed";
    EXPECT_EQ(endedAfterClose, (std::vector<bool>{true, true}));
    EXPECT_FALSE(t.doc->IsModified());
}

// A Custom screen whose controls were placed in the editor, saved and opened
// again: its Settings page shows them where they were, and OK without an
// edit changes nothing.
TEST(ScreenSheets, ACustomScreensControlsKeepTheirPlacesWhenTheProjectIsOpenedAgain)
{
    ScreenSheetFixture t;
    pm::ScreenPropertyPages typePages = pm::programScreenPropertyPages();
    // The override refers to `typePages`, so the pages are declared first and outlive it.
    const pm::ScopedScreenPropertyPages screenPages(typePages);
    const std::vector<pm::Rect> placed = {{20, 30, 120, 53}, {150, 40, 300, 60}};
    {
        // A block of its own, so the editor is gone before the project is saved. Moving the
        // pointer into the list hands over ownership only; the screen stays at the address the
        // editor was given.
        std::unique_ptr<CPMRScreenBase> custom = CreateScreenOfType(170, 0);
        custom->m_Name = "Options";
        // The screen is made outside the document, so it is given the project's languages before
        // it is edited and added.
        custom->SyncLanguages(&t.doc->m_Content.m_Languages);
        pm::CustomScreenEditor editor(*custom, nullptr);
        ASSERT_NE(editor.InsertControl(placed[0], 1), nullptr);
        ASSERT_NE(editor.InsertControl(placed[1], 2), nullptr);
        t.doc->m_Content.m_BeforeScreens.push_back(std::move(custom));
    }
    const std::string file = t.f.file("custom.pmr");
    ASSERT_TRUE(t.doc->OnSaveDocument(pm::HostPath::fromNative(file)).ok());
    ASSERT_TRUE(t.doc->OnOpenDocument(pm::HostPath::fromNative(file)).ok());
    // Taken after the project has been opened again: the screen built above belonged to the
    // content that opening replaced.
    CPMRScreenBase *custom = t.doc->m_Content.m_BeforeScreens.back().get();
    ASSERT_EQ(custom->m_Type, 170);
    auto *records = dynamic_cast<pm::CustomCtrlRecords *>(custom);
    ASSERT_NE(records, nullptr);

    std::vector<pm::Rect> shown;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        // The custom screen was added behind Welcome and Ready to Install, so it stands in row 2.
        selectOnly(*page, 2);
        ModalDialogDriver properties(
            [&](QWidget &window) {
                auto *props = qobject_cast<CScreenPropsPropertySheet *>(&window);
                ASSERT_NE(props, nullptr);
                CScreenPropsCustom *settings = nullptr;
                // Finds the Settings page by its class, so the test does not depend on where the
                // tab stands. The loop ends at the first match.
                for (int i = 0; i < props->GetPageCount() && !settings; ++i) {
                    settings = qobject_cast<CScreenPropsCustom *>(props->GetPage(i));
                    if (settings)
                        props->SetActivePage(i);
                }
                ASSERT_NE(settings, nullptr);
                QApplication::processEvents();
                // Goes through the records in their stored order and looks each one's control up
                // by id, so `shown` lines up with `placed`.
                for (const auto &record : records->GetCustomCtrls()) {
                    const CPMRCtrlBase *control = custom->FindControlById(record->GetID());
                    ASSERT_NE(control, nullptr);
                    shown.push_back(control->GetRect());
                }
                // Nothing was edited, but OK is pressed on both sheets, since the point is that OK
                // itself must not move or rewrite the controls.
                pm::test::clickAsUser(*props->Buttons()->button(QDialogButtonBox::Ok));
            },
            60000);
        focusAndPress(*page->List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(properties.ran());
        pm::test::clickAsUser(*sheet.Buttons()->button(QDialogButtonBox::Ok));
    });
    EXPECT_EQ(shown, placed) << "the editor shows each control at its recorded place";
    // Saved again, the controls' records in the project file are the same,
    // byte for byte (the first display itself numbers the tab order and
    // wears the theme).
    const std::string again = t.f.file("again.pmr");
    ASSERT_TRUE(t.doc->OnSaveDocument(pm::HostPath::fromNative(again)).ok());
    const std::string first = recordsOf(readFile(file));
    // Makes sure that records were found at all; two empty strings would compare as equal below.
    ASSERT_NE(first.find("<CustomCtrlInfo"), std::string::npos) << first;
    EXPECT_EQ(recordsOf(readFile(again)), first) << "OK without an edit changes nothing";
    // Looked up anew from the document and not reused from before the sheet, whose edits may have
    // put other screen objects into the list.
    records = dynamic_cast<pm::CustomCtrlRecords *>(t.doc->m_Content.m_BeforeScreens.back().get());
    ASSERT_NE(records, nullptr);
    std::vector<pm::Rect> recorded;
    for (const auto &record : records->GetCustomCtrls())
        recorded.push_back(record->GetRect());
    // The rectangles are also compared with the ones first given to the editor, so a loss on the
    // first save could not hide behind two equal files.
    EXPECT_EQ(recorded, placed);
}

// The gallery offers the screens an author lays out alone: Custom in the
// lists, Custom Progress on the While Installing page (and on the While
// Uninstalling one).
TEST(ScreenSheets, TheGalleryOffersTheCustomScreens)
{
    ScreenSheetFixture t;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CScreensManagerPage>(sheet, 3);
        ASSERT_NE(page, nullptr);
        answer<CAddScreenGallery>(
            [](CAddScreenGallery &gallery) { chooseInGallery(gallery, {"Custom"}); },
            [&] { focusAndPress(*page->List(), Qt::Key_Insert); });
        auto *during = showPage<CScreensWhileInstallingPage>(sheet, 2);
        ASSERT_NE(during, nullptr);
        // Made inside the gallery's action but kept here, because the question about replacing the
        // screen comes up only after the gallery has closed.
        std::unique_ptr<MessageBoxAnswers> confirm;
        answer<CAddScreenGallery>(
            [&](CAddScreenGallery &gallery) {
                const Names offered = galleryNames(gallery);
                EXPECT_NE(std::find(offered.begin(), offered.end(), "Custom Progress"),
                          offered.end());
                // Compares whole names, so Custom Progress in the list does not count as Custom.
                EXPECT_EQ(std::find(offered.begin(), offered.end(), "Custom"), offered.end());
                confirm = std::make_unique<MessageBoxAnswers>();
                chooseInGallery(gallery, {"Custom Progress"});
            },
            [&] { pm::test::clickAsUser(*during->ChangeButton()); });
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->texts.size(), 1u) << "the question before the screen is replaced";
        // Stops the automatic answers before the sheet's OK, so a box that came up then would not
        // be answered unseen.
        confirm.reset();
        pm::test::clickAsUser(*sheet.Buttons()->button(QDialogButtonBox::Ok));
    });
    // Custom, type 170, was added at the end of the After list. On the progress page Custom
    // Progress, type 175, replaced the single screen.
    EXPECT_EQ(t.doc->m_Content.m_AfterScreens.back()->m_Type, 170);
    EXPECT_EQ(t.doc->m_Content.m_AfterScreens.back()->m_Name, "Custom");
    ASSERT_EQ(t.doc->m_Content.m_DuringInstScreenData.m_Screens.size(), 1u);
    EXPECT_EQ(t.doc->m_Content.m_DuringInstScreenData.m_Screens.front()->m_Type, 175);
}

// Edit on the Theme page and OK in its Theme Properties sheet write the theme
// once: a theme file that cannot be written is reported once.
TEST(ScreenSheets, ThemeEditOkWritesTheThemeOnce)
{
    ScreenSheetFixture t;
    ASSERT_TRUE(t.doc->Workspace().m_Themes.CreateThemeFromTheme(t.doc->Workspace().m_Themes.FindTheme("Default"), "Sea"));
    CPMRThemeData *sea = t.doc->Workspace().m_Themes.FindTheme("Sea");
    // A regular file under the name the theme's path uses as a folder, so writing plain/Sea.xml
    // has to fail.
    std::ofstream(t.f.file("plain")) << "a file";
    sea->m_file = t.f.file("plain/Sea.xml");
    std::vector<std::string> reports;
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        auto *page = showPage<CAppearanceThemePage>(sheet, 0);
        ASSERT_NE(page, nullptr);
        page->ThemeList()->setCurrentText(QStringLiteral("Sea"));
        // Kept outside the sheet's action, so that a report shown after the properties sheet has
        // closed is still answered and counted.
        std::unique_ptr<MessageBoxAnswers> boxes;
        ModalDialogDriver properties(
            [&](QWidget &window) {
                auto *props = qobject_cast<CBWResizePropSheet *>(&window);
                ASSERT_NE(props, nullptr);
                EXPECT_EQ(props->windowTitle(), QStringLiteral("Theme Properties"));
                boxes = std::make_unique<MessageBoxAnswers>();
                pm::test::clickAsUser(*props->Buttons()->button(QDialogButtonBox::Ok));
            },
            60000);
        pm::test::clickAsUser(*page->EditButton());
        EXPECT_TRUE(properties.ran());
        ASSERT_NE(boxes, nullptr);
        // Copied out before the answers are destroyed with their texts.
        reports = boxes->texts;
        boxes.reset();
        sheet.reject();
    });
    ASSERT_EQ(reports.size(), 1u) << "the theme is written once";
    // rfind with position 0 looks only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(reports.front().rfind("Failed to update theme: ", 0), 0u) << reports.front();
}

// True when the first tab does not begin left of the bar and the last one ends inside it. A bar
// too narrow for its tabs fails at one end or the other, wherever it is scrolled. The bar must
// hold at least one tab.
bool allTabsShown(QTabWidget &tabs)
{
    QTabBar *bar = tabs.tabBar();
    return bar->tabRect(bar->count() - 1).right() < bar->width()
           && bar->tabRect(0).left() >= 0;
}

// The Screens sheet and Screen Properties open large enough for every tab and
// for their pages.
// A larger desktop font than the tests' own, as the author's desktop may have.
struct ScopedLargerFont
{
    // Makes the font half as large again, in the unit it was set in: pixelSize() is -1 for a font
    // given in points. A size of 10 pixels becomes 15, and 13 becomes 19, since the pixel sum is
    // done in whole numbers.
    ScopedLargerFont()
    {
        QFont larger = kept;
        if (kept.pixelSize() > 0)
            larger.setPixelSize(kept.pixelSize() * 3 / 2);
        else
            larger.setPointSizeF(kept.pointSizeF() * 1.5);
        QApplication::setFont(larger);
    }
    ~ScopedLargerFont() { QApplication::setFont(kept); }
    // Initialised before the constructor's body runs, so it holds the font as it was, and the
    // destructor puts it back for the tests that follow.
    QFont kept = QApplication::font();
};

TEST(ScreenSheets, TheSheetsOpenLargeEnoughForTheirTabsAndPages)
{
    ScreenSheetFixture t;
    // Set after the fixture has built its main window but before any sheet is opened, so the
    // sheets are laid out with the larger font.
    const ScopedLargerFont font;
    pm::ScreenPropertyPages typePages = pm::programScreenPropertyPages();
    const pm::ScopedScreenPropertyPages screenPages(typePages);
    runSheet(t.frame->action(pm::ID_SCREENS), [&](CBWResizePropSheet &sheet) {
        QApplication::processEvents();
        auto *tabs = sheet.findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(allTabsShown(*tabs)) << sheet.width();
        // The size hint is what the layout asks for with this font, so the sheet must have opened
        // at least that large.
        EXPECT_GE(sheet.width(), sheet.sizeHint().width());
        EXPECT_GE(sheet.height(), sheet.sizeHint().height());
        auto *page = showPage<CScreensManagerPage>(sheet, 1);
        ASSERT_NE(page, nullptr);
        selectOnly(*page, 0);
        // The measurements are copied out here because the properties sheet is gone by the time
        // they are compared.
        QSize propsSize;
        bool propsTabs = false;
        QSize propsHint;
        ModalDialogDriver properties(
            [&](QWidget &window) {
                auto *props = qobject_cast<CScreenPropsPropertySheet *>(&window);
                ASSERT_NE(props, nullptr);
                QApplication::processEvents();
                auto *propsTabWidget = props->findChild<QTabWidget *>();
                ASSERT_NE(propsTabWidget, nullptr);
                propsTabs = allTabsShown(*propsTabWidget);
                propsSize = props->size();
                propsHint = props->sizeHint();
                props->reject();
            },
            60000);
        focusAndPress(*page->List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(properties.ran());
        EXPECT_TRUE(propsTabs) << propsSize.width();
        EXPECT_GE(propsSize.width(), propsHint.width());
        EXPECT_GE(propsSize.height(), propsHint.height());
        sheet.reject();
    });
}

} // namespace
