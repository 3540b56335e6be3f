/*
 * Drives the designer's main window from the outside with Qt Test and GoogleTest: keys, clicks,
 * triggered actions and answers to dialogs go in, and widgets, document, profile and files on disk
 * are checked. FrameFixture answers questions from a script, RealWindowsFrame lets real message
 * boxes open for a ModalDialogDriver, and SampleFrame opens a copied sample project with its file
 * lists. A modal dialog blocks the call that opens it, so whatever answers it is queued or
 * installed before that call. Several tests replace the build through setBuildRunner and take
 * their samples inside it, while the window is in its building state. In each fixture the window
 * is declared after the document it works on, so it is destroyed first.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/CMainTabbedView.h"
#include "desktop/designer/CSelectBuildConfiguration.h"
#include "desktop/designer/CustomizeDialog.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/FileListCommands.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/settings/build/CBldSettingsSetupFile.h"
#include "desktop/settings/build/CBuildSettingsCodeSigning.h"
#include "desktop/settings/build/CBuildSettingsDTConstants.h"
#include "desktop/settings/build/CBuildSettingsPrePostBuild.h"
#include "desktop/settings/build/CBuildSettingsResources.h"
#include "desktop/settings/project/SessionVariableDialogs.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/filters/CFilterManagerPage.h"
#include "desktop/files/filters/CFilterPropertiesDialog.h"
#include "desktop/files/FileListModel.h"
#include "builder/pipeline/CSetupBuilderGUI.h"
#include "project/build/CBuildConfig.h"
#include "document/CDesignDoc.h"
#include "project/files/CPMRFilesFilter.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QMenuBar>
#include <QMessageBox>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>


namespace {

using pm::test::DocumentFixture;
using pm::test::ScriptedAnswers;

// A main window over a new project, with its profile and "cmdbars.dat" in
// the test's folder. The windows work while the core pumps.
struct FrameFixture
{
    // The members below are built before this body runs, so the document and the profile exist by
    // now. The document is set up as a new project before the window is created, and the window
    // therefore starts over a complete project.
    FrameFixture()
    {
        pm::useDesignerIcons();
        // Delivering pending events here lets zero-delay timers and queued input run in the middle
        // of a long call into the core.
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        doc->OnNewDocument();
        frame = makeFrame();
    }
    // Builds another window over the same document, profile and key file, so a test can close one
    // window and check what the next one reads back. The window works on the fixture's own
    // document, so the fixture must outlive it.
    std::unique_ptr<CMainFrame> makeFrame()
    {
        return std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, f.file("cmdbars.dat")});
    }
    // Shows the window as the program does and makes it take the keys.
    void show(CMainFrame &window)
    {
        // This call also brings the window on screen, which the wait for activation below depends
        // on.
        window.RestoreWindowPlacement();
        QApplication::setActiveWindow(&window);
        // An ASSERT in a helper returns from the helper only: after a failed activation the
        // failure is recorded and the calling test still goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, pm::test::kEventGuardMs));
    }
    QAction *action(int id) const { return frame->action(id); }
    // Returns the object names in alphabetical order, whatever the order of the window's children,
    // so expected lists have to be written sorted, as in "Filters", "Standard".
    std::vector<std::string> visibleToolBars(CMainFrame &window) const
    {
        std::vector<std::string> names;
        for (QToolBar *bar : window.findChildren<QToolBar *>()) {
            // isVisibleTo asks whether the bar would show if the window did, so a bar is not left
            // out merely because the window itself is hidden.
            if (bar->isVisibleTo(&window))
                names.push_back(bar->objectName().toStdString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first because the profile and the document are initialised from it.
    DocumentFixture f;
    ScriptedAnswers ui;
    // Keeps the scripted answers in use for the fixture's life. It follows ui so that it ends
    // before the answers it refers to.
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// With nothing stored, the window can only show its built-in starting state, so this test pins the
// defaults for toolbars, panes, tabs, status texts and command states.
TEST(MainFrame, FirstStartWithAnEmptyProfile)
{
    FrameFixture t;
    t.show(*t.frame);
    CMainFrame &frame = *t.frame;

    EXPECT_EQ(t.visibleToolBars(frame), (std::vector<std::string>{"Filters", "Standard"}));
    QToolBar *standard = frame.ToolBar(QStringLiteral("Standard"));
    QToolBar *filters = frame.ToolBar(QStringLiteral("Filters"));
    EXPECT_EQ(standard->iconSize(), QSize(24, 24));
    EXPECT_EQ(frame.ToolBar(QStringLiteral("Edit"))->iconSize(), QSize(16, 16));
    EXPECT_EQ(frame.toolBarArea(filters), Qt::TopToolBarArea);
    EXPECT_EQ(filters->y(), standard->y()) << "on the row of Standard";
    EXPECT_GT(filters->x(), standard->x()) << "to its right";

    EXPECT_TRUE(frame.OutputPane()->isHidden()) << "Output starts closed";
    EXPECT_FALSE(frame.TasksPane()->isHidden());
    EXPECT_EQ(frame.dockWidgetArea(frame.TasksPane()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.dockWidgetArea(frame.OutputPane()), Qt::BottomDockWidgetArea);
    // A pane's command has to show the pane's real state: the tasks pane starts open and is
    // checked, the output pane starts closed and is not.
    EXPECT_TRUE(t.action(pm::ID_VIEW_TASKS)->isChecked());
    EXPECT_FALSE(t.action(pm::ID_VIEW_OUTPUT)->isChecked());

    EXPECT_EQ(frame.TabbedView()->currentIndex(), 0);
    EXPECT_EQ(frame.TabbedView()->tabText(0).toStdString(), "Archive");
    EXPECT_EQ(frame.TabbedView()->tabText(1).toStdString(), "External");
    EXPECT_EQ(frame.StatusPane(59143)->text().toStdString(), "0 Selected");
    EXPECT_EQ(frame.StatusPane(59144)->text().toStdString(), "0 Items");
    EXPECT_EQ(frame.StatusMessage().toStdString(), "Ready");

    // A new project: nothing to save or undo; commands whose windows come
    // later are disabled.
    EXPECT_TRUE(t.action(pm::ID_BUILD)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_STOP_BUILD)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_PREFERENCES)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_FILE_MRU_FIRST)->isEnabled());
    EXPECT_EQ(frame.FilterCombo()->width(), 300);
}

TEST(MainFrame, KeysSwitchTabsAndPanes)
{
    FrameFixture t;
    t.show(*t.frame);
    CMainFrame &frame = *t.frame;
    // Qt matches a window's shortcuts only while that window is active, which is why show waits
    // for activation before any key is sent.
    QTest::keyClick(&frame, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(frame.TabbedView()->currentIndex(), 1) << "Ctrl+2 shows External";
    QTest::keyClick(&frame, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(frame.TabbedView()->currentIndex(), 0) << "Ctrl+1 shows Archive";

    // Output starts closed and Tasks open, so one trigger each opens the first and closes the
    // second. Together they cover the check mark in both directions.
    t.action(pm::ID_VIEW_OUTPUT)->trigger();
    EXPECT_FALSE(frame.OutputPane()->isHidden());
    EXPECT_TRUE(t.action(pm::ID_VIEW_OUTPUT)->isChecked());
    t.action(pm::ID_VIEW_TASKS)->trigger();
    EXPECT_TRUE(frame.TasksPane()->isHidden());
    EXPECT_FALSE(t.action(pm::ID_VIEW_TASKS)->isChecked());

    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_EQ(t.doc->IsBuilding(), 0) << "F6 does nothing";
    t.action(pm::ID_HELP_CONTENTS)->trigger();
    QTest::keyClick(&frame, Qt::Key_F1);
    // The topic appears twice because the action was triggered once and F1 pressed once: both
    // routes have to reach the same command.
    EXPECT_EQ(t.doc->Workspace().m_Help.ShownTopics(), (std::vector<std::string>{"CONTENTS", "CONTENTS"}));
}

// Pointing at an entry can put that entry's prompt in the status bar, so after each menu has
// closed the idle text must be back, not an empty bar.
TEST(MainFrame, ReadyComesBackWhenAMenuCloses)
{
    FrameFixture t;
    t.show(*t.frame);
    CMainFrame &frame = *t.frame;
    ASSERT_EQ(frame.StatusMessage().toStdString(), "Ready");
    QMenuBar *bar = frame.menuBar();
    for (QAction *title : bar->actions()) {
        SCOPED_TRACE(title->text().toStdString());
        // Open the menu with a click on its title, point at its first
        // command, close it with Escape.
        pm::test::clickAsUser(*bar, bar->actionGeometry(title).center());
        QMenu *menu = title->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); },
                                    pm::test::kEventGuardMs));
        const QList<QAction *> entries = menu->actions();
        // Guards the call to first() below, which needs a list that is not empty.
        ASSERT_FALSE(entries.isEmpty());
        // A menu is a window of its own, so the move goes to its window handle, in the menu's own
        // coordinates.
        QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(entries.first()).center());
        QApplication::processEvents();
        pm::test::pressKey(*menu, Qt::Key_Escape);
        // After the menu has closed, its title can stay highlighted in the bar. A second Escape,
        // sent to the frame, leaves the bar so that the next title starts from rest.
        if (bar->activeAction())
            pm::test::pressKey(frame, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(frame.StatusMessage().toStdString(), "Ready");
    }
}

// How much a picture stands out from the window's background: the sum of
// every pixel's opacity times its distance from the background's grey.
double ink(const QImage &picture, QRgb background)
{
    // This format keeps colour and alpha separate instead of premultiplied, so the two can be
    // weighed on their own below.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel of alpha 128 and grey 40 on a background of grey 240 adds 128 / 255 * 200,
            // about 100.4. A fully transparent pixel, or one of the background's grey, adds
            // nothing. The divisor is 255.0 because integer division would turn every alpha below
            // 255 into 0.
            sum += qAlpha(pixel) / 255.0 * std::abs(qGray(pixel) - qGray(background));
        }
    }
    return sum;
}

TEST(MainFrame, ToolbarsThatDoNotFitStartANewRow)
{
    struct Case
    {
        const char *name;
        QSize size;
        bool allBars;
    };
    const Case cases[] = {
        {"the first two at 800 x 600", {800, 600}, false},
        {"all ten at 1024 x 720", {1024, 720}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps the bars shown in one case from changing the other.
        FrameFixture t;
        CMainFrame &frame = *t.frame;
        t.profile.WriteProfileString("Settings", "Window Position", "");
        t.show(frame);
        frame.resize(c.size);
        if (c.allBars) {
            for (QToolBar *bar : frame.findChildren<QToolBar *>())
                bar->show();
        }
        // Every bar shows all its buttons, none behind an extension.
        const auto whole = [&frame] {
            for (QToolBar *bar : frame.findChildren<QToolBar *>()) {
                // When a bar is too narrow, Qt moves the buttons that do not fit behind an
                // extension arrow. A bar narrower than its size hint is therefore one with hidden
                // buttons.
                if (bar->isVisible() && bar->width() < bar->sizeHint().width())
                    return false;
            }
            return true;
        };
        // The rows are rearranged while events are processed, so the condition is polled up to the
        // guard time instead of being read once.
        EXPECT_TRUE(QTest::qWaitFor(whole, pm::test::kEventGuardMs));
        // Repeats the comparison bar by bar, so that a failure names the bar that was cut and
        // shows both widths.
        for (QToolBar *bar : frame.findChildren<QToolBar *>()) {
            if (bar->isVisible()) {
                EXPECT_GE(bar->width(), bar->sizeHint().width())
                    << bar->objectName().toStdString();
            }
        }
    }
}

// Uses ink to compare each icon's disabled picture with its normal one: a normal ink of 10000
// allows the disabled form anything below 6000.
TEST(MainFrame, EveryCommandIconHasAVisibleDisabledForm)
{
    FrameFixture t;
    t.show(*t.frame);
    // Taken from the window's palette, so the measure holds for whatever background colour the
    // style gives.
    const QRgb background = t.frame->palette().color(QPalette::Window).rgb();
    int icons = 0;
    for (QAction *action : t.frame->actions()) {
        const QIcon icon = action->icon();
        // A command without a picture has nothing to compare; it is skipped and does not count
        // towards the minimum below.
        if (icon.isNull())
            continue;
        ++icons;
        const QSize size(16, 16);
        const double normal = ink(icon.pixmap(size, QIcon::Normal).toImage(), background);
        const double disabled = ink(icon.pixmap(size, QIcon::Disabled).toImage(), background);
        EXPECT_LT(disabled, normal * 0.6) << action->text().toStdString();
    }
    // Without this check the loop would also pass if no command had an icon at all.
    EXPECT_GT(icons, 20);

    // The buttons of the project's file commands, disabled in a new project,
    // look it next to an enabled one of the same picture.
    QToolBar *standard = t.frame->ToolBar(QStringLiteral("Standard"));
    for (int id : {pm::ID_ADD_FILES, pm::ID_ADD_FOLDER_REFERENCE, pm::ID_FILE_PROPERTIES}) {
        QAction *action = t.action(id);
        ASSERT_FALSE(action->isEnabled());
        QWidget *button = standard->widgetForAction(action);
        // widgetForAction returns null when the bar has no button for the action, and the button
        // is dereferenced right after this.
        ASSERT_NE(button, nullptr);
        const double disabled = ink(button->grab().toImage(), background);
        // The command is switched on by hand just for the second picture and off again afterwards,
        // so the frame is left as the new project had it. The grabs cover the whole button as the
        // style paints it, not only the icon.
        action->setEnabled(true);
        const double enabled = ink(button->grab().toImage(), background);
        action->setEnabled(false);
        EXPECT_LT(disabled, enabled * 0.7) << action->text().toStdString();
    }
}

TEST(MainFrame, EveryWindowShowsTheProgramsIcon)
{
    FrameFixture t;
    t.show(*t.frame);
    // The reference picture. QImage compares by content, so the window and the message box pass
    // when they render the same pixels at this size, whichever icon object they hold.
    const QImage own = pm::programIcon().pixmap(QSize(32, 32)).toImage();
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(t.frame->windowIcon().pixmap(QSize(32, 32)).toImage(), own);
    // The box is constructed but not executed, so nothing blocks and no answer is needed.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Notice"), QStringLiteral("Text"),
                    QMessageBox::Ok, t.frame.get());
    EXPECT_EQ(box.windowIcon().pixmap(QSize(32, 32)).toImage(), own);
    // Drawn from its picture: opaque in the middle, in more than two colours.
    EXPECT_EQ(qAlpha(own.pixel(16, 16)), 255);
    // A picture of one colour leaves one entry in the set and a picture of two colours leaves two;
    // both fail the check below.
    QSet<QRgb> colours;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            colours.insert(own.pixel(x, y));
    EXPECT_GT(colours.size(), 2);
}

// The texts are set straight on the labels, so the test needs no project with a million files to
// get them this long.
TEST(MainFrame, TheStatusPanesKeepAGapBetweenTheirTexts)
{
    FrameFixture t;
    t.show(*t.frame);
    CMainFrame &frame = *t.frame;
    QLabel *items = frame.StatusPane(59144);
    QLabel *totals = frame.StatusPane(59142);
    items->setText(QStringLiteral("1,234,567 Items (Filtered)"));
    totals->setText(QStringLiteral("Project: 1,234,567 Files (1,234.56 MB), 12,345 Folders"));
    QApplication::processEvents();
    // The gap is measured between the texts themselves, not between the labels' edges. With items
    // at x 700, a left margin of 4 and a text 180 wide, the text ends at 884, so the totals' text
    // may start no earlier than 892.
    const int itemsTextEnd = items->x() + items->contentsMargins().left()
                             + items->fontMetrics().horizontalAdvance(items->text());
    const int totalsTextStart = totals->x() + totals->contentsMargins().left();
    EXPECT_GE(totalsTextStart - itemsTextEnd, 8);
}

TEST(MainFrame, TheRecentFilesFillTheFileMenu)
{
    FrameFixture t;
    CMainFrame &frame = *t.frame;
    std::vector<int> opened;
    frame.setRecentFileHandler([&opened](int index) { opened.push_back(index); });
    QAction *first = frame.action(pm::ID_FILE_MRU_FIRST);
    // With no recent files the first entry stays in the menu as a disabled placeholder, so it has
    // to be visible and disabled at the same time.
    EXPECT_FALSE(first->isEnabled()) << "an empty list";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text().toStdString(), "Recent File");

    frame.setRecentFiles({QStringLiteral("/p/a&b.pmr"), QStringLiteral("/p/c.pmr")});
    EXPECT_TRUE(first->isEnabled());
    // The text is the entry's number as access key and then the path. Qt reads a doubled ampersand
    // as a literal one, so the b of "a&b.pmr" does not become a second access key.
    EXPECT_EQ(first->text().toStdString(), "&1 /p/a&&b.pmr") << "an ampersand is no menu letter";
    // Two files fill the first two entries, and the third stays hidden because there is no file
    // for it.
    EXPECT_TRUE(frame.action(pm::ID_FILE_MRU_FIRST + 1)->isVisible());
    EXPECT_FALSE(frame.action(pm::ID_FILE_MRU_FIRST + 2)->isVisible());
    frame.action(pm::ID_FILE_MRU_FIRST + 1)->trigger();
    // The handler gets the position in the list counted from zero, so the entry numbered 2 reports
    // 1.
    EXPECT_EQ(opened, std::vector<int>{1});

    // Setting the state on the document has to be enough: the test does not ask the frame to
    // update its commands.
    t.doc->SetBuilding(1);
    EXPECT_FALSE(first->isEnabled()) << "no project is opened during a build";
    t.doc->SetBuilding(0);
    frame.setRecentFiles({});
    // Emptying the list must also hide the entries that were in use before, and bring the first
    // back to its disabled state.
    EXPECT_FALSE(frame.action(pm::ID_FILE_MRU_FIRST + 1)->isVisible());
    EXPECT_FALSE(first->isEnabled());
}

// The entries of `entries` that share an access key with another, as
// "key: text, text".
std::vector<std::string> sharedAccessKeys(const QList<QAction *> &entries)
{
    // Grouping in a std::map keeps the result in key order, so a failure reads the same on each
    // run.
    std::map<std::string, std::vector<std::string>> byKey;
    for (QAction *entry : entries) {
        // mnemonic turns "&File" into Alt+F and gives an empty sequence for a text without an
        // access key; a doubled ampersand counts as none.
        const QKeySequence key = QKeySequence::mnemonic(entry->text());
        if (entry->isVisible() && !entry->isSeparator() && !key.isEmpty())
            byKey[key.toString(QKeySequence::PortableText).toStdString()].push_back(
                entry->text().toStdString());
    }
    std::vector<std::string> shared;
    for (const auto &[key, texts] : byKey) {
        // A key with one entry is the wanted case and adds no line, so an empty result means no
        // clash. "&Save" and "&Settings" would give the line "Alt+S: &Save &Settings".
        if (texts.size() < 2)
            continue;
        std::string line = key + ":";
        for (const std::string &text : texts)
            line += " " + text;
        shared.push_back(line);
    }
    return shared;
}

// The visible entries of `entries` that have no access key.
std::vector<std::string> entriesWithoutAccessKey(const QList<QAction *> &entries)
{
    // The texts keep the order of the menu, and callers compare them with a list written in that
    // order.
    std::vector<std::string> texts;
    for (QAction *entry : entries) {
        if (entry->isVisible() && !entry->isSeparator()
            && QKeySequence::mnemonic(entry->text()).isEmpty())
            texts.push_back(entry->text().toStdString());
    }
    return texts;
}

// The open menu's entries each have an access key of their own, but those
// named in `withoutKey`; each submenu, opened with its key as the author opens
// it, the same with none left out.
void expectAccessKeysOfTheirOwn(QMenu &open, const std::vector<std::string> &withoutKey)
{
    // The recursion stacks these traces, so a failure deep in a submenu names every menu on the
    // way to it.
    SCOPED_TRACE(open.objectName().toStdString());
    EXPECT_EQ(entriesWithoutAccessKey(open.actions()), withoutKey);
    EXPECT_EQ(sharedAccessKeys(open.actions()), std::vector<std::string>{});
    for (QAction *entry : open.actions()) {
        QMenu *sub = entry->menu();
        const QKeySequence key = QKeySequence::mnemonic(entry->text());
        // Pressing the key of an entry without a submenu would run its command, so only entries
        // that open a menu are pressed.
        if (sub == nullptr || !entry->isVisible() || key.isEmpty())
            continue;
        // The mnemonic is Alt with a letter, but inside an open menu the letter alone chooses the
        // entry, so only the key part is sent.
        pm::test::pressKey(open, key[0].key());
        // On failure this returns from the current level only; the caller's loop continues with
        // its next entry.
        ASSERT_TRUE(sub->isVisible()) << entry->text().toStdString() << " did not open";
        EXPECT_FALSE(sub->actions().isEmpty()) << entry->text().toStdString() << " opened empty";
        // Goes one level down with no exceptions allowed. It ends at menus whose entries open
        // nothing further.
        expectAccessKeysOfTheirOwn(*sub, {});
        // Escape is sent to the submenu, so the parent menu stays open for the next entry of this
        // loop.
        pm::test::pressKey(*sub, Qt::Key_Escape);
        EXPECT_FALSE(sub->isVisible());
    }
}

// Every title of the menu bar has an access key of its own, and Alt with it
// opens that title's menu, the second time as the first; every entry of each
// menu and submenu, as they show when opened, has one of its own, but the
// recent files after the tenth, whose numbers cannot be told apart by one key.
TEST(MainFrame, EachMenuTitleAndEachMenusEntryHasAnAccessKeyOfItsOwn)
{
    FrameFixture t;
    CMainFrame &frame = *t.frame;
    QStringList recent;
    std::vector<std::string> recentWithoutKey;
    // Sixteen files are more than the ten that get a key. Files 11 to 16 are expected with a plain
    // number, such as "11 /p/project11.pmr", and in the order of the menu.
    for (int i = 1; i <= 16; ++i) {
        recent.append(QStringLiteral("/p/project%1.pmr").arg(i));
        // Both marks in the pattern take the same number, because arg replaces every occurrence of
        // the lowest numbered mark.
        if (i > 10)
            recentWithoutKey.push_back(QStringLiteral("%1 /p/project%1.pmr").arg(i).toStdString());
    }
    frame.setRecentFiles(recent);
    t.show(frame);
    QMenuBar *bar = frame.menuBar();
    EXPECT_EQ(sharedAccessKeys(bar->actions()), std::vector<std::string>{}) << "the titles";
    EXPECT_EQ(entriesWithoutAccessKey(bar->actions()), std::vector<std::string>{})
        << "the titles";
    // findChildren searches all levels, so submenus are covered here before any menu has been
    // opened. The walk further down checks them again as they show when opened.
    for (QMenu *menu : bar->findChildren<QMenu *>())
        EXPECT_EQ(sharedAccessKeys(menu->actions()), std::vector<std::string>{})
            << menu->objectName().toStdString();

    // Finds the title's menu that is on screen now, or null when all are closed, so it serves both
    // to check what a key opened and to prove that the bar is back at rest.
    const auto openMenu = [bar]() -> QMenu * {
        for (QAction *title : bar->actions()) {
            if (title->menu() != nullptr && title->menu()->isVisible())
                return title->menu();
        }
        return nullptr;
    };
    for (QAction *title : bar->actions()) {
        SCOPED_TRACE(title->text().toStdString());
        const QKeySequence key = QKeySequence::mnemonic(title->text());
        ASSERT_FALSE(key.isEmpty()) << "a title without an access key";
        // The second press checks that closing with Escape left nothing behind that keeps Alt from
        // opening the menu again. The entries are walked on the first press only.
        for (int time = 1; time <= 2; ++time) {
            pm::test::pressKey(frame, key[0].key(), Qt::AltModifier);
            QMenu *open = openMenu();
            EXPECT_EQ(open, title->menu()) << "press " << time;
            if (open != nullptr && time == 1)
                expectAccessKeysOfTheirOwn(
                    *open, open->objectName() == QStringLiteral("File")
                               ? recentWithoutKey
                               : std::vector<std::string>{});
            if (open != nullptr)
                pm::test::pressKey(*open, Qt::Key_Escape);
            if (bar->activeAction() != nullptr)
                pm::test::pressKey(frame, Qt::Key_Escape);
            // A menu still open would take the next title's key, so the test stops here instead of
            // piling up failures that follow from this one.
            ASSERT_EQ(openMenu(), nullptr);
        }
    }
    // View > Toolbars, as it was opened above, switches the ten toolbars.
    const QMenu *toolBars = bar->findChild<QMenu *>(QStringLiteral("Toolbars"));
    ASSERT_NE(toolBars, nullptr);
    std::vector<std::string> shown, bars;
    for (const QAction *entry : toolBars->actions())
        shown.push_back(entry->text().toStdString());
    // The menu must match this table in text and order, so a toolbar added to only one of the two
    // fails the comparison.
    for (const pm::ToolBarInfo &info : pm::toolBars())
        bars.push_back(std::string(info.menuText));
    EXPECT_EQ(shown, bars);
}

// Each command has one handler: the frame's own switches show their state
// through it, and a second handler for a command is refused and reported.
TEST(MainFrame, ACommandKeepsItsOneHandlerAndASecondIsRefused)
{
    FrameFixture t;
    CMainFrame &frame = *t.frame;
    for (int id : {pm::ID_VIEW_TASKS, pm::ID_VIEW_OUTPUT, pm::ID_FILTER_ON, pm::ID_VIEW_STATUS_BAR}) {
        ASSERT_TRUE(frame.action(id)->isCheckable()) << id;
        // One side asks the command's handler and the other reads the QAction, so a difference
        // means that the menu's mark no longer tells the real state.
        EXPECT_EQ(frame.Commands().checked(id), frame.action(id)->isChecked()) << id;
    }
    EXPECT_FALSE(frame.action(pm::ID_BUILD)->isCheckable());
    // Remembered so that the test compares with whatever state the filter starts in.
    const bool filterOn = frame.action(pm::ID_FILTER_ON)->isChecked();
    frame.action(pm::ID_FILTER_ON)->trigger();
    EXPECT_NE(frame.action(pm::ID_FILTER_ON)->isChecked(), filterOn);

    bool stranger = false;
    {
        // Collects the checks that fail inside this block. Two are expected: the foreign handler
        // for the filter switch and the second recent-file handler.
        pm::test::RecordedChecks checks;
        frame.setCommandHandler(pm::ID_FILTER_ON, [&stranger] { stranger = true; });
        // None was set before, so this one is accepted; the conflict comes from the call after it.
        frame.setRecentFileHandler([](int) {});
        frame.setRecentFileHandler([&stranger](int) { stranger = true; });
        EXPECT_EQ(checks.conditions.size(), 2u);
    }
    // The refused recent-file handler is listed under the id of the first recent-file entry,
    // though it would have served all of them.
    EXPECT_EQ(frame.Commands().conflicts(),
              (std::vector<int>{pm::ID_FILTER_ON, pm::ID_FILE_MRU_FIRST}));
    // This is the second trigger in all, so the switch is back where it began if the frame's own
    // handler ran both times.
    frame.action(pm::ID_FILTER_ON)->trigger();
    EXPECT_FALSE(stranger);
    EXPECT_EQ(frame.action(pm::ID_FILTER_ON)->isChecked(), filterOn) << "the frame's own switch";
}

TEST(MainFrame, TheFilterComboListsTheDocumentsFilters)
{
    FrameFixture t;
    CMainFrame &frame = *t.frame;
    EXPECT_EQ(frame.FilterCombo()->count(), 0) << "a document without filters";
    for (const char *name : {"Programs", "Images", "Texts"}) {
        auto filter = std::make_unique<CPMRFilesFilter>();
        filter->m_Name = name;
        t.doc->Workspace().m_Filters.GetFilters().push_back(std::move(filter));
    }
    t.doc->Workspace().m_CurrentFilter = "IMAGES";
    // The filters were pushed straight into the document's list, which tells no one; the combo
    // fills only when this notification goes out.
    t.doc->TellFiltersChanged();
    EXPECT_EQ(frame.FilterCombo()->count(), 3);
    EXPECT_EQ(frame.FilterCombo()->currentText().toStdString(), "Images")
        << "the current filter, its name compared without case";
    t.doc->Workspace().m_CurrentFilter = "Gone";
    // Changing the current name sends no notification either, so the combo is filled again by
    // hand.
    frame.FillFilterCombo();
    EXPECT_EQ(frame.FilterCombo()->currentIndex(), 0) << "no such filter: the first";

    EXPECT_FALSE(frame.action(pm::ID_FILTER_ON)->isChecked());
    frame.action(pm::ID_FILTER_ON)->trigger();
    EXPECT_EQ(t.doc->Workspace().m_FilterOn, 1);
    EXPECT_TRUE(frame.action(pm::ID_FILTER_ON)->isChecked());
    frame.FilterCombo()->setCurrentIndex(2);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand. Without it the frame would not take the new filter over into the document.
    emit frame.FilterCombo()->activated(2);
    EXPECT_EQ(t.doc->Workspace().m_CurrentFilter, "Texts");
}

// A main window as the program runs it: the program's own answers (real
// message boxes owned by the window) and the user's input through the
// windows, answered by the modal-dialog driver.
struct RealWindowsFrame
{
    RealWindowsFrame()
    {
        pm::useDesignerIcons();
        doc->OnNewDocument();
        // The interactive build, without the publish wizard.
        doc->Workspace().m_Preferences.m_BuildWithWizard = 0;
        // With confirmation, automatic saving and opening the folder switched off, F7 gets to the
        // build runner with no box in between. A box that nobody answers would block the test.
        doc->Workspace().m_Preferences.m_BuildConfirm = 0;
        doc->Workspace().m_Preferences.m_AutoSaveEnabled = 0;
        doc->Workspace().m_Preferences.m_OpenFolderAfterBuild = 0;
        doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 1;
        frame = std::make_unique<CMainFrame>(CMainFrame::Environment{*doc, profile, {}});
        // The answers were already in use while the window was being built, but only now is there
        // a window that can own their message boxes.
        ui.setParentWindow(frame.get());
        frame->RestoreWindowPlacement();
        QApplication::setActiveWindow(frame.get());
        // An EXPECT, because the ASSERT macros return from the function and so cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get(), pm::test::kEventGuardMs));
    }
    QAction *action(int id) const { return frame->action(id); }

    // The same order as in FrameFixture: the folder first, since profile and document come from
    // it, and the window last.
    DocumentFixture f;
    pm::QtUserInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{f.file("AppData.ini")};
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    std::unique_ptr<CMainFrame> frame;
};

// What the driver saw of a message box, and the answer it gave.
struct BoxSeen
{
    std::string caption;
    // Stays empty when the dialog is not a QMessageBox, because its text is read from that type
    // only.
    std::string text;
};

// Wraps an answer so that caption and text are noted first, since answering may close the dialog.
// The record is held by reference and must outlive the driver that gets this handler; the answer
// itself is moved into it.
std::function<void(QWidget &)> answerBox(BoxSeen &seen, std::function<void(QWidget &)> answer)
{
    return [&seen, answer = std::move(answer)](QWidget &dialog) {
        seen.caption = dialog.windowTitle().toStdString();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            seen.text = box->text().toStdString();
        answer(dialog);
    };
}

// The key is captured by value, so the handler can be kept and run after this function has
// returned.
std::function<void(QWidget &)> pressing(Qt::Key key)
{
    return [key](QWidget &dialog) { pm::test::pressKey(dialog, key); };
}

// The handler keeps only the pointer to the button's text, so pass a literal or a string that
// lives as long as the handler.
std::function<void(QWidget &)> clicking(const char *button)
{
    return [button](QWidget &dialog) {
        QAbstractButton *found = pm::test::findButton(dialog, QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        pm::test::clickAsUser(*found);
    };
}

// The runner is called from within the F7 press and does not return before its checks are done, so
// everything it records is complete when that press returns.
TEST(MainFrame, DuringABuildOnlyStopHelpAndPanesReact)
{
    RealWindowsFrame t;
    CMainFrame &frame = *t.frame;
    int builds = 0;
    int f7DuringBuild = 0;
    // These start at -1, a value that no outcome gives, so a runner that was not called is not
    // mistaken for one that found the first tab or returned 0.
    int tabDuringBuild = -1;
    int result = -1;
    BoxSeen stopQuestion;
    bool asked = false;
    std::vector<std::pair<int, bool>> enabling;
    frame.setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) {
        ++builds;
        builder.AddLine("> Compressing files...");
        // The states are copied while the build runs and compared after it, because they change
        // back when it ends.
        for (int id : {pm::ID_BUILD, pm::ID_FILE_SAVE, pm::ID_EDIT_UNDO, pm::ID_APP_EXIT,
                       pm::ID_VIEW_EXTERNAL, pm::ID_FILTER_ON, pm::ID_CUSTOMIZE, pm::ID_STOP_BUILD,
                       pm::ID_HELP_CONTENTS, pm::ID_VIEW_OUTPUT, pm::ID_VIEW_TASKS})
            enabling.emplace_back(id, t.action(id)->isEnabled());

        // F7 again: nothing re-enters.
        const int before = builds;
        // The timer puts the key into the event queue, so it is delivered by the pump below, from
        // inside the running build, as a user's press would be.
        QTimer::singleShot(0, &frame, [&frame] { pm::test::pressKey(frame, Qt::Key_F7); });
        builder.PumpMessages();
        // One build has been counted by now, so a second entry would raise the count to 2 and this
        // difference to 1.
        f7DuringBuild = builds - before;

        // A click on the other tab while the build pumps is dropped.
        QTimer::singleShot(0, &frame, [&frame] {
            QTabBar *tabs = frame.TabbedView()->tabBar();
            pm::test::clickAsUser(*tabs, tabs->tabRect(1).center());
        });
        builder.PumpMessages();
        tabDuringBuild = frame.TabbedView()->currentIndex();

        // Ctrl+F7 reaches Stop Build, and Return reaches its question.
        pm::test::ModalDialogDriver driver(answerBox(stopQuestion, pressing(Qt::Key_Return)));
        // The driver had to be in place first: the key opens a modal question, and the pump that
        // delivers the key does not return until the question is answered.
        QTimer::singleShot(0, &frame, [&frame] {
            pm::test::pressKey(frame, Qt::Key_F7, Qt::ControlModifier);
        });
        // The limit of 100 keeps the test from hanging when the build is not cancelled; normally
        // the loop ends as soon as the question has been answered with Yes.
        for (int i = 0; i < 100 && !builder.IsCancelled(); ++i)
            builder.PumpMessages();
        // Read here because the driver goes away with the runner's scope.
        asked = driver.ran() && !driver.timedOut();
        // The runner reports a stopped build as 1000 and a finished one as 0.
        result = builder.IsCancelled() ? 1000 : 0;
        return result;
    });
    pm::test::pressKey(frame, Qt::Key_F7);

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(f7DuringBuild, 0);
    EXPECT_EQ(tabDuringBuild, 0) << "the file lists take no input during the build";
    // The lists are compared with their order, so these pairs must follow the order of the ids in
    // the runner's loop.
    const std::vector<std::pair<int, bool>> expected = {
        {pm::ID_BUILD, false},        {pm::ID_FILE_SAVE, false},   {pm::ID_EDIT_UNDO, false},
        {pm::ID_APP_EXIT, false},     {pm::ID_VIEW_EXTERNAL, false}, {pm::ID_FILTER_ON, false},
        {pm::ID_CUSTOMIZE, false},    {pm::ID_STOP_BUILD, true},   {pm::ID_HELP_CONTENTS, true},
        {pm::ID_VIEW_OUTPUT, true},   {pm::ID_VIEW_TASKS, true},
    };
    EXPECT_EQ(enabling, expected);
    EXPECT_TRUE(asked);
    EXPECT_EQ(stopQuestion.text, "Are you sure that you want to abort the build?");
    EXPECT_EQ(stopQuestion.caption, "Confirm");
    EXPECT_EQ(result, 1000) << "Yes stops the build";

    EXPECT_EQ(t.doc->IsBuilding(), 0);
    EXPECT_TRUE(t.action(pm::ID_BUILD)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_STOP_BUILD)->isEnabled());
    EXPECT_FALSE(frame.OutputPane()->isHidden()) << "the build opened the Output pane";
    // Just the runner's one line and its line break: neither the refused F7 nor the question about
    // stopping wrote into the pane.
    EXPECT_EQ(frame.OutputEdit()->toPlainText().toStdString(), "> Compressing files...\n");
    EXPECT_TRUE(frame.OutputEdit()->isReadOnly());
}

TEST(MainFrame, TheStatusBarSaysWhatTheBuildDoesNotReady)
{
    RealWindowsFrame t;
    CMainFrame &frame = *t.frame;
    std::vector<std::string> seen;
    frame.setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) {
        // The first of three samples: the text at the start of the build, before the runner has
        // written a line.
        seen.push_back(frame.StatusMessage().toStdString());
        builder.AddLine("> Compressing readme.txt");
        // An empty line must not replace the message; the sample below still shows the line before
        // it.
        builder.AddLine("");
        builder.PumpMessages();
        seen.push_back(frame.StatusMessage().toStdString());
        // A menu's prompts come and go; the build's text comes back after them.
        frame.statusBar()->showMessage(QStringLiteral("Builds the setup"));
        // Clearing the temporary message is what happens when a menu closes. The bar must then
        // return to the build's text and not to "Ready".
        frame.statusBar()->clearMessage();
        seen.push_back(frame.StatusMessage().toStdString());
        return 0;
    });
    pm::test::pressKey(frame, Qt::Key_F7);
    const std::vector<std::string> expected = {"Building the setup...",
                                               "Building: > Compressing readme.txt",
                                               "Building: > Compressing readme.txt"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(frame.StatusMessage().toStdString(), "Ready") << "once the build ended";
}

TEST(MainFrame, TheOutputPaneDuringABuildLooksAsItsGolden)
{
    RealWindowsFrame t;
    CMainFrame &frame = *t.frame;
    // A fixed window size gives the pane the same size on each run, which a comparison with a
    // stored picture needs.
    frame.resize(1000, 700);
    // Filled inside the runner. It stays null when the runner was not called, and the assertion
    // after the key press catches that.
    QImage picture;
    frame.setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) {
        for (const char *line : {"Build started: Release", "> Checking the project...",
                                 "> Checking the scripts...", "> Compressing files...",
                                 "> readme.txt", "> license.txt", "Warning 7005: A warning line"})
            builder.AddLine(line);
        builder.PumpMessages();
        // The pane writes a build's lines a few times a second; the build's
        // next pump shows them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.OutputEdit()->HasWaitingLines(); },
                                    pm::test::kEventGuardMs));
        builder.PumpMessages();
        // Taken before the runner returns, so the picture shows the pane while the build is still
        // under way.
        picture = frame.OutputPane()->grab().toImage();
        return 0;
    });
    pm::test::pressKey(frame, Qt::Key_F7);
    ASSERT_FALSE(picture.isNull());
    expectMatchesGolden(picture, "output_pane_building");
}

TEST(MainFrame, TheStopBuildQuestionTakesKeysAndClicks)
{
    struct Case
    {
        const char *name;
        std::function<void(QWidget &)> answer;
        // What the runner has to return: 1000 when the answer cancelled the build, 0 when the
        // build went on to its end.
        int result;
    };
    const Case cases[] = {
        {"Return answers Yes", pressing(Qt::Key_Return), 1000},
        {"Escape answers No", pressing(Qt::Key_Escape), 0},
        {"a click on Yes", clicking("Yes"), 1000},
        {"a click on No", clicking("No"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own for each answer, so that a cancelled build leaves nothing behind for
        // the next case.
        RealWindowsFrame t;
        CMainFrame &frame = *t.frame;
        BoxSeen seen;
        bool answered = false;
        int result = -1;
        bool buildingAfterAnswer = false;
        frame.setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) {
            // Installed before the timer's key can be delivered, because the question blocks until
            // this handler has answered it.
            pm::test::ModalDialogDriver driver(answerBox(seen, c.answer));
            QTimer::singleShot(0, &frame, [&frame] {
                pm::test::pressKey(frame, Qt::Key_F7, Qt::ControlModifier);
            });
            // The build goes on pumping until it is stopped or its work is done.
            for (int i = 0; i < 50 && !builder.IsCancelled(); ++i)
                builder.PumpMessages();
            answered = driver.ran() && !driver.timedOut();
            // Read while the runner has not returned yet. After Yes the document already counts as
            // not building, and after No it still counts as building, so the expected value is
            // simply whether the result is 0.
            buildingAfterAnswer = t.doc->IsBuilding() != 0;
            result = builder.IsCancelled() ? 1000 : 0;
            return result;
        });
        pm::test::pressKey(frame, Qt::Key_F7);
        EXPECT_TRUE(answered) << "the question closed by its answer";
        EXPECT_EQ(seen.text, "Are you sure that you want to abort the build?");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(buildingAfterAnswer, c.result == 0) << "No lets the build go on";
        EXPECT_EQ(t.doc->IsBuilding(), 0);
    }
}

// The same close is tried twice, during the build and after it, so the refusal is shown to depend
// on the running build alone.
TEST(MainFrame, ClosingTheWindowDuringABuildIsRefusedWithANotice)
{
    RealWindowsFrame t;
    CMainFrame &frame = *t.frame;
    BoxSeen notice;
    bool answered = false;
    bool visibleDuringBuild = false;
    frame.setBuildRunner([&](CSetupBuilderGUI &builder, CPMR7BuildSettings &) {
        // In place before the close request, since the refusal opens a modal notice that only this
        // handler takes away.
        pm::test::ModalDialogDriver driver(answerBox(notice, pressing(Qt::Key_Return)));
        // The title bar's close button while the build pumps.
        pm::test::closeAsWindowManager(frame);
        // Pumps until the notice has been handled, at most 50 times, so a notice that does not
        // come ends in a failed check and not in an endless loop.
        for (int i = 0; i < 50 && !driver.ran(); ++i)
            builder.PumpMessages();
        // One more round lets events queued while the notice closed take effect before the
        // window's visibility is read.
        builder.PumpMessages();
        answered = driver.ran() && !driver.timedOut();
        visibleDuringBuild = frame.isVisible();
        return builder.IsCancelled() ? 1000 : 0;
    });
    pm::test::pressKey(frame, Qt::Key_F7);

    EXPECT_TRUE(visibleDuringBuild) << "the window stays while the build runs";
    EXPECT_TRUE(answered) << "the notice took its OK";
    EXPECT_EQ(notice.caption, "Notice");
    EXPECT_EQ(notice.text, "You cannot exit while your setup is being generated.\n"
                           "Select Publish | Stop Build to stop the build first.");
    EXPECT_TRUE(frame.isVisible());
    // A completed close stores the window's layout under this key, as the end of this test shows,
    // so an empty value means that the close stopped before that point.
    EXPECT_EQ(t.profile.GetProfileString("NormalLayout", "State"), "")
        << "nothing of the close happened";

    // Once the build has ended the same close closes the window and keeps its layouts.
    pm::test::closeAsWindowManager(frame);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_NE(t.profile.GetProfileString("NormalLayout", "State"), "");
}

TEST(MainFrame, UndoAndRedoGoThroughTheDocumentsHistory)
{
    FrameFixture t;
    t.show(*t.frame);
    CMainFrame &frame = *t.frame;
    // The text before the edit, which undo has to restore exactly.
    const std::string original = t.doc->m_Content.m_ProjectData.m_ProjFileDesc;
    EXPECT_FALSE(t.action(pm::ID_EDIT_UNDO)->isEnabled()) << "one snapshot: nothing to undo";

    t.doc->m_Content.m_ProjectData.m_ProjFileDesc = "An edited description";
    // Changing the field alone leaves no trace in the history; recording the change adds the
    // second snapshot, and only that gives undo something to return to.
    t.doc->Project().recordChange(0, "Change");
    t.doc->SetModifiedFlag(true);
    EXPECT_TRUE(t.action(pm::ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(t.action(pm::ID_FILE_SAVE)->isEnabled())
        << "Save waits for the project-file commands";
    EXPECT_TRUE(frame.isWindowModified());

    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjFileDesc, original);
    EXPECT_FALSE(t.action(pm::ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(t.action(pm::ID_EDIT_REDO)->isEnabled());
    // Undo brings back the content, not the saved state, so the document still counts as modified.
    EXPECT_TRUE(t.doc->IsModified());

    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(t.doc->m_Content.m_ProjectData.m_ProjFileDesc, "An edited description");
    EXPECT_FALSE(t.action(pm::ID_EDIT_REDO)->isEnabled());
    EXPECT_TRUE(t.action(pm::ID_EDIT_UNDO)->isEnabled());
}

TEST(MainFrame, LayoutsAreKeptAcrossWindowsOfOneProfile)
{
    FrameFixture t;
    t.show(*t.frame);
    // Each setting is moved away from its default (one bar shown, one hidden, the output pane
    // opened, another size), so a second window that ignored the profile would fail each check.
    t.frame->ToolBar(QStringLiteral("Edit"))->show();
    t.frame->ToolBar(QStringLiteral("Filters"))->hide();
    t.action(pm::ID_VIEW_OUTPUT)->trigger();
    t.frame->resize(900, 650);
    // Closing the window is what writes its layouts to the profile; destroying it without closing
    // is not enough for this test.
    ASSERT_TRUE(t.frame->close());
    t.frame.reset();

    auto second = t.makeFrame();
    t.show(*second);
    EXPECT_EQ(t.visibleToolBars(*second), (std::vector<std::string>{"Edit", "Standard"}));
    EXPECT_FALSE(second->OutputPane()->isHidden());
    EXPECT_EQ(second->size(), QSize(900, 650));
    second.reset();

    // Values that do not read back keep what the window starts with.
    t.profile.WriteProfileString("NormalLayout", "State", "not a layout!");
    // Three unusable entries: a value that is neither 0 nor 1, a bar that does not exist, and a
    // name without a value.
    t.profile.WriteProfileString("CommandBars", "Toolbars", "Standard=maybe;Nowhere=1;Edit");
    t.profile.WriteProfileString("Settings", "Window Position", "AAAA");
    auto third = t.makeFrame();
    t.show(*third);
    EXPECT_EQ(t.visibleToolBars(*third), (std::vector<std::string>{"Filters", "Standard"}));
    EXPECT_TRUE(third->OutputPane()->isHidden());
    // The size a window takes when the stored position cannot be read, and not the 900 by 650 of
    // the windows before.
    EXPECT_EQ(third->size(), QSize(1024, 720));
}

TEST(MainFrame, ADamagedWindowLayoutKeepsTheDefaults)
{
    FrameFixture t;
    t.show(*t.frame);
    // Opens the output pane so that the stored layout differs from the defaults. If a damaged
    // layout were applied after all, the open pane would give it away.
    t.action(pm::ID_VIEW_OUTPUT)->trigger();
    ASSERT_TRUE(t.frame->close());
    t.frame.reset();
    const std::string stored = t.profile.GetProfileString("NormalLayout", "State");
    const QByteArray state = QByteArray::fromBase64(QByteArray::fromStdString(stored));
    // Stops early when the layout was not stored or is too short for the walk below to mean
    // anything.
    ASSERT_GT(state.size(), 40);

    // One changed byte (each of the head, where the window reads its sizes
    // and counts, then some of the rest): the window starts with its defaults
    // and never trips over the value.
    for (qsizetype at = 0; at < state.size(); at += at < 48 ? 1 : 16) {
        // The step is 1 up to offset 48 and 16 from there on. A layout of 100 bytes is tried at
        // offsets 0 to 47 and then at 48, 64, 80 and 96, which makes 52 windows. Each starts from
        // the undamaged bytes, so one byte at a time is wrong.
        QByteArray damaged = state;
        // The exclusive or flips four bits, so the byte is certain to change: 0x00 becomes 0x5a
        // and 0xff becomes 0xa5.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        // The damage is done to the decoded bytes, which are then encoded again. The stored text
        // stays valid Base64, and the wrong byte gets as far as the code that reads the layout.
        t.profile.WriteProfileString("NormalLayout", "State", damaged.toBase64().toStdString());
        auto window = t.makeFrame();
        ASSERT_TRUE(window->OutputPane()->isHidden()) << "byte " << at;
    }
    // The layout as written comes back whole.
    t.profile.WriteProfileString("NormalLayout", "State", stored);
    // The counter-check: this text opens the pane, so the closed panes above came from the damage
    // and not from a layout that is never read.
    auto window = t.makeFrame();
    t.show(*window);
    EXPECT_FALSE(window->OutputPane()->isHidden());
}

TEST(MainFrame, CustomizedKeysAreKeptInCmdbarsDat)
{
    FrameFixture t;
    t.show(*t.frame);
    // Queued before the sheet opens, because ShowCustomize returns only after the sheet has been
    // closed.
    QTimer::singleShot(0, t.frame.get(), [&t] {
        // The sheet blocks no window (the bars take the commands dragged out of it).
        auto *dialog = t.frame->findChild<CustomizeDialog *>();
        ASSERT_NE(dialog, nullptr);
        // The key field shows its prompt whole.
        auto *keyField = dialog->findChild<QKeySequenceEdit *>();
        ASSERT_NE(keyField, nullptr);
        auto *prompt = keyField->findChild<QLineEdit *>();
        ASSERT_NE(prompt, nullptr);
        // A prompt 120 pixels wide needs a field of at least 128, so that its last letters are not
        // cut by the frame and margins.
        EXPECT_GE(prompt->width(),
                  prompt->fontMetrics().horizontalAdvance(prompt->placeholderText()) + 8)
            << prompt->placeholderText().toStdString();
        expectMatchesGolden(dialog->grab().toImage(), "customize_keyboard");
        dialog->assignKeys(pm::ID_BUILD, QKeySequence(QStringLiteral("Ctrl+B")));
        // F7 is Build's own key until the line before gives Build another one. In this order the
        // key is free when Refresh takes it.
        dialog->assignKeys(pm::ID_REFRESH, QKeySequence(QStringLiteral("F7")));
        // Row 2 of the list is the Edit toolbar, which the check after the sheet expects to be
        // shown.
        dialog->ToolBarList()->item(2)->setCheckState(Qt::Checked);
        dialog->accept();
    });
    t.frame->ShowCustomize(CustomizeDialog::Keyboard);
    EXPECT_FALSE(t.frame->ToolBar(QStringLiteral("Edit"))->isHidden());
    EXPECT_EQ(t.action(pm::ID_REFRESH)->shortcut(), QKeySequence(QStringLiteral("F7")));
    // The file has one line for each changed command, its id and its keys, so a change of this
    // format or of the two ids shows up here.
    EXPECT_EQ(pm::test::readBytes(t.f.file("cmdbars.dat")), "32777=Ctrl+B\n32837=F7\n")
        << "only the keys that differ from the commands' own are kept";

    auto second = t.makeFrame();
    EXPECT_EQ(second->action(pm::ID_BUILD)->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    // Stop Build has no line in the file, so its own key must survive the reading of the others.
    EXPECT_EQ(second->action(pm::ID_STOP_BUILD)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F7")));
}

TEST(MainFrame, TheConfigurationDialogPreselectsTheLastChoice)
{
    FrameFixture t;
    // The two are appended behind what the new document already holds. That is at least one
    // configuration, since index 2 is used below.
    for (const char *name : {"Release", "Debug"}) {
        auto config = std::make_unique<CBuildConfig>(t.doc.get());
        config->m_Name = name;
        t.doc->m_Content.m_BuildConfigs.GetConfigs().push_back(std::move(config));
    }
    std::string preselected;
    // The choice below runs a modal dialog and blocks, so the code that inspects and answers it
    // has to be waiting in the queue already.
    QTimer::singleShot(0, t.frame.get(), [&preselected] {
        auto *dialog = qobject_cast<CSelectBuildConfiguration *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        preselected = dialog->Combo()->currentText().toStdString();
        expectMatchesGolden(dialog->grab().toImage(), "select_build_configuration");
        dialog->Combo()->setCurrentIndex(2);
        dialog->accept();
    });
    // The last choice is passed in capitals and still finds "Release", so the name is compared
    // without regard to case.
    CBuildConfig *chosen = t.frame->SelectBuildConfiguration(t.doc->m_Content.m_BuildConfigs, "RELEASE");
    EXPECT_EQ(preselected, "Release");
    // The position in the combo must be the position in the configuration list. The result points
    // at the configuration the document owns, not at a copy.
    EXPECT_EQ(chosen, t.doc->m_Content.m_BuildConfigs.GetConfigs()[2].get());

    // Closing the dialog without accepting it is the cancelled case.
    QTimer::singleShot(0, t.frame.get(), [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(t.frame->SelectBuildConfiguration(t.doc->m_Content.m_BuildConfigs, ""), nullptr)
        << "a cancelled choice chooses nothing";
}

// The sample project, copied into the test's folder with fixed file times,
// opened in a main window with its file lists over the build tree's data.
struct SampleFrame
{
    SampleFrame()
    {
        namespace fs = std::filesystem;
        // A copy, because building writes an Output folder beside the project file.
        fs::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"), fs::copy_options::recursive);
        // The "Date" column shows the files' own times.
        const auto fixed = std::chrono::file_clock::from_sys(std::chrono::sys_seconds{
            std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}});
        // Set after copying, since copied files get new times. Together with the UTC zone below
        // this makes the dates in the lists the same on each machine and each run.
        for (const auto &entry : fs::recursive_directory_iterator(dir.file("project")))
            fs::last_write_time(entry.path(), fixed);
        ui.onResponsive = [] { QCoreApplication::processEvents(); };
        pm::useDesignerIcons();
        // The project is loaded before the window exists, so the window and its lists start with
        // the sample's files.
        EXPECT_TRUE(doc->OnOpenDocument(pm::HostPath::fromNative(dir.file("project/Sample.pmr"))).ok());
        // The interactive build, without the publish wizard.
        doc->Workspace().m_Preferences.m_BuildWithWizard = 0;
        doc->Workspace().m_Preferences.m_BuildConfirm = 0;
        doc->Workspace().m_Preferences.m_AutoSaveEnabled = 0;
        doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 1;
        // Keeps the build's temporary files inside the test's folder. The folder is created on the
        // next line, so it is there before any build starts.
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        fs::create_directories(dir.file("temp"));
        frame = std::make_unique<CMainFrame>(CMainFrame::Environment{*doc, app.Profile(), {}});
        // The file lists are a step of their own after the window is built; the fixtures above do
        // without them.
        frame->CreateFileViews();
        // The file lists' commands, as the program gives them.
        commands = std::make_unique<pm::FileListCommands>(*frame, nullptr, nullptr);
        frame->RestoreWindowPlacement();
        QApplication::processEvents();
    }

    // Declared first, so the zone is UTC while everything else is built and until everything else
    // is gone.
    pm::test::ScopedTimeZone utc{"UTC"};
    pm::test::TempDir dir;
    // The program's data come from the build tree, while the user's and the documents folder lie
    // in the test's own folder, so a test leaves the real ones alone.
    CDirectoryManager folders{CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data", dir.file("user"),
                                                       dir.file("documents")}};
    // Puts these folders in use for the fixture's life; it follows them so that it ends before
    // they do.
    pm::ScopedOverride<CDirectoryManager> inUse{folders};
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    pm::HeadlessApplication app;
    std::unique_ptr<CDesignDoc> doc = std::make_unique<CDesignDoc>(CDesignDoc::Environment{app, folders});
    std::unique_ptr<CMainFrame> frame;
    // Declared last, because the commands are given the window and have to be destroyed before it.
    std::unique_ptr<pm::FileListCommands> commands;
};

TEST(MainFrame, TheSampleShowsItsFilesAndBuildsItsSetup)
{
    namespace fs = std::filesystem;
    SampleFrame t;
    CMainFrame *frame = t.frame.get();
    ASSERT_NE(frame->FileView(0), nullptr);
    EXPECT_EQ(frame->TabbedView()->widget(0), frame->FileView(0));
    EXPECT_EQ(frame->FileView(0)->GetRowCount(), 3);
    EXPECT_EQ(frame->StatusPane(59144)->text().toStdString(), "3 Items");
    // Compared with the list's own text, so the pane is checked for following the list and the
    // wording is not fixed a second time here.
    EXPECT_EQ(frame->StatusPane(59143)->text().toStdString(),
              frame->FileView(0)->GetSelectionStatusText().toStdString());
    EXPECT_FALSE(frame->StatusPane(59142)->text().isEmpty()) << "the project's totals";
    QTest::keyClick(frame, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(frame->StatusPane(59144)->text().toStdString(),
              frame->FileView(1)->GetItemsStatusText().toStdString())
        << "the panes follow the visible list";

    // The sample has two configurations: the dialog offers them, the first is taken.
    std::string offered;
    QTimer::singleShot(0, frame, [&offered] {
        auto *dialog = qobject_cast<CSelectBuildConfiguration *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->Combo()->currentText().toStdString();
        dialog->accept();
    });
    // Returns only after the dialog has been answered and the whole build has run, so log,
    // document and files can be checked right away.
    frame->action(pm::ID_BUILD)->trigger();
    EXPECT_FALSE(offered.empty());

    const std::string log = frame->OutputEdit()->toPlainText().toStdString();
    EXPECT_NE(log.find("Build Summary:"), std::string::npos) << log;
    EXPECT_NE(log.find("Build completed successfully - 0 Error(s)"), std::string::npos) << log;
    EXPECT_TRUE(t.ui.messages.empty());
    EXPECT_EQ(t.doc->IsBuilding(), 0);
    EXPECT_FALSE(t.doc->IsModified()) << "the build works on its own copy";
    // Unlike RealWindowsFrame, this fixture leaves the preference for opening the folder as it is.
    // The scripted answers note the request, so it can be counted here.
    ASSERT_EQ(t.ui.openedDocuments.size(), 1u) << "the output folder opens after the build";
    EXPECT_TRUE(fs::exists(t.dir.file("project/Output/setup.exe"))) << "the setup is on disk";
}

TEST(MainFrame, AFilterAddedInTheManagerAndSwitchedOnFiltersTheFileList)
{
    SampleFrame t;
    CMainFrame *frame = t.frame.get();
    ASSERT_TRUE(frame->action(pm::ID_FILTERS)->isEnabled());
    // The count is taken first, so the test does not depend on how many filters the workspace
    // starts with.
    const int before = frame->FilterCombo()->count();
    // Two modal levels: this handler runs inside the filter sheet and installs a second driver
    // before the Add button opens the properties dialog on top of it.
    pm::test::ModalDialogDriver sheet([](QWidget &window) {
        auto *page = window.findChild<CFilterManagerPage *>();
        ASSERT_NE(page, nullptr);
        pm::test::ModalDialogDriver properties([](QWidget &dialog) {
            auto *filter = qobject_cast<CFilterPropertiesDialog *>(&dialog);
            ASSERT_NE(filter, nullptr);
            filter->NameEdit()->setText(QStringLiteral("Read me"));
            filter->PropertyCombo()->setCurrentIndex(CPMRFilesFilter::Filename);
            filter->RuleCombo()->setCurrentIndex(CPMRFilesFilter::MatchesPattern);
            filter->CriteriaEdit()->setText(QStringLiteral("readme*"));
            filter->accept();
        });
        // The click returns once the inner dialog has been accepted, so the line after it can ask
        // at once whether that driver ran.
        page->AddButton()->click();
        EXPECT_TRUE(properties.ran());
        pm::test::clickButton(window, QStringLiteral("OK"));
    });
    frame->action(pm::ID_FILTERS)->trigger();
    ASSERT_TRUE(sheet.ran());
    ASSERT_EQ(frame->FilterCombo()->count(), before + 1) << "the combo is filled again";
    const int added = frame->FilterCombo()->findText(QStringLiteral("Read me"));
    ASSERT_GE(added, 0);

    frame->FilterCombo()->setCurrentIndex(added);
    // As a choice made in code does not emit activated, the signal is sent by hand to make the
    // frame use the filter.
    emit frame->FilterCombo()->activated(added);
    frame->action(pm::ID_FILTER_ON)->trigger();
    EXPECT_EQ(frame->FileView(0)->GetRowCount(), 1) << "only readme.txt passes";
    EXPECT_FALSE(t.doc->IsModified()) << "filters are the user's, not the project's";
    frame->action(pm::ID_FILTER_ON)->trigger();
    // Switching the filter off brings all three files back, so filtering only hides rows and
    // removes nothing from the project.
    EXPECT_EQ(frame->FileView(0)->GetRowCount(), 3);
}

// The lists follow the document's notification alone: a command that
// changes what they show fills each of them once.
TEST(MainFrame, EachListIsFilledOnceAfterAFilterOrUndoCommand)
{
    SampleFrame t;
    CMainFrame &frame = *t.frame;
    for (const char *name : {"Notes only", "Readme only"}) {
        auto filter = std::make_unique<CPMRFilesFilter>();
        filter->m_Name = name;
        filter->m_Property = CPMRFilesFilter::Filename;
        filter->m_Rule = CPMRFilesFilter::EqualTo;
        filter->m_Criteria = std::string(name) == "Notes only" ? "NOTES.TXT" : "README.TXT";
        t.doc->Workspace().m_Filters.GetFilters().push_back(std::move(filter));
    }
    t.doc->Workspace().m_CurrentFilter = "Notes only";
    // The filters went in without a notification, so the combo is filled here; the case that picks
    // index 1 needs them in it.
    frame.FillFilterCombo();
    // A snapshot without the first file, to go back and forth between.
    t.doc->m_Content.m_ArchiveFiles.erase(t.doc->m_Content.m_ArchiveFiles.begin());
    t.doc->Project().recordChange(pm::ArchiveFilesChanged, "Change");

    CDesignView *archive = frame.FileView(0);
    CDesignView *external = frame.FileView(1);
    // The spies count inserted rows. A list of two rows that is filled twice still shows two rows,
    // but gives four signals, so only the count reveals the extra work.
    QSignalSpy archiveRows(archive->GetModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy externalRows(external->GetModel(), &QAbstractItemModel::rowsInserted);
    // The cases build on each other and must keep their order. Without its first file the archive
    // has 2 files: the first filter lets 1 through and the one at index 1 none, switching off
    // shows 2, undo brings back 3 and redo returns to 2.
    const struct
    {
        const char *what;
        std::function<void()> command;
        int rows;
    } rows[] = {
        {"the filter switched on", [&] { frame.action(pm::ID_FILTER_ON)->trigger(); }, 1},
        {"another filter chosen while it is on",
         [&] {
             frame.FilterCombo()->setCurrentIndex(1);
             emit frame.FilterCombo()->activated(1);
         },
         0},
        {"the filter switched off", [&] { frame.action(pm::ID_FILTER_ON)->trigger(); }, 2},
        {"undo", [&] { frame.action(pm::ID_EDIT_UNDO)->trigger(); }, 3},
        {"redo", [&] { frame.action(pm::ID_EDIT_REDO)->trigger(); }, 2},
    };
    for (const auto &row : rows) {
        // Drops the signals of the case before, so that each command answers for its own.
        archiveRows.clear();
        externalRows.clear();
        row.command();
        // Lets anything posted for later run now, so a delayed second fill is counted too.
        QApplication::processEvents();
        EXPECT_EQ(archive->GetRowCount(), row.rows) << row.what;
        EXPECT_EQ(archiveRows.count(), row.rows) << row.what << ": one row inserted for each shown";
        // No fixed number is expected for the external list; its signals only have to agree with
        // the rows it shows.
        EXPECT_EQ(externalRows.count(), external->GetRowCount()) << row.what;
    }
}

TEST(MainFrame, TheMainWindowWithTheSampleLooksAsBefore)
{
    SampleFrame t;
    // The fixed size, with the fixture's fixed file times and time zone, keeps the picture the
    // same from run to run.
    t.frame->resize(1000, 700);
    QApplication::processEvents();
    expectMatchesGolden(t.frame->grab().toImage(), "main_window_sample");
}

// Build Settings through the main window, each page changed, OK; the sample
// then builds with that configuration: its name with the constant added on
// the Constants page, its folder and compression, its signing tool, its
// version information and its program run before the build.
TEST(MainFrame, EachBuildSettingsPageChangedThenTheSampleBuildsWithThatConfiguration)
{
    namespace fs = std::filesystem;
    SampleFrame t;
    CMainFrame *frame = t.frame.get();
    pm::installSheetPages(frame->Sheets());
    // The sheet pages were installed after the window was built, so the command states are worked
    // out again before Build Settings is expected to be enabled.
    frame->UpdateCommandStates();
    const std::string tools = t.dir.file("tools");
    fs::create_directories(tools);
    const std::string signer = tools + "/sign.sh";
    const std::string prepare = tools + "/prepare.sh";
    // The script writes each argument it gets on a line of its own and ends with 0, so the build
    // takes the signing as done and the test can read what was passed.
    pm::test::writeBytes(signer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " +
                                     t.dir.file("signed.args") + "\nexit 0\n");
    // The colon with a redirection creates an empty file, and the existence of that file later
    // proves that the script ran.
    pm::test::writeBytes(prepare, "#!/bin/sh\n: > " + t.dir.file("prepared") + "\n");
    // Files written as plain data are not executable, and the build has to start both of these as
    // programs.
    for (const std::string &tool : {signer, prepare})
        fs::permissions(tool, fs::perms::owner_all);
    // The signing script does not open this file, it only notes the path, so the content need not
    // be a real certificate.
    pm::test::writeBytes(t.dir.file("sample.pfx"), "certificate");
    const std::string output = t.dir.file("full-out");
    // Joins the name and the output folder of "Default" before the sheet opens. The same join
    // afterwards proves that editing "Full" left it alone.
    const std::string defaultBefore = [&t] {
        CBuildConfig &config = *t.doc->m_Content.m_BuildConfigs.FindConfig("Default");
        return config.m_Filename + "|" + config.m_OutputFolder;
    }();

    QAction *command = frame->action(pm::ID_BUILD_SETTINGS);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    pm::test::ModalDialogDriver sheetDriver([&](QWidget &window) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
        ASSERT_NE(sheet, nullptr);
        auto *setup = qobject_cast<CBldSettingsSetupFile *>(sheet->GetPage(0));
        ASSERT_NE(setup, nullptr);
        CBuildConfigSelectorCombo *combo = setup->ConfigBar()->Combo();
        const int full = combo->findText(QStringLiteral("Full"));
        ASSERT_GE(full, 0);
        // The configuration is chosen before any field is touched, because the pages edit the one
        // that is selected here. The signal is sent by hand for the same reason as with the filter
        // combo.
        combo->setCurrentIndex(full);
        emit combo->activated(full);

        sheet->SetActivePage(1);
        auto *constants = qobject_cast<CBuildSettingsDTConstants *>(sheet->GetPage(1));
        ASSERT_NE(constants, nullptr);
        {
            // The braces end this inner driver as soon as the constant has been added, before the
            // work on the sheet goes on.
            pm::test::ModalDialogDriver add([](QWidget &dialog) {
                auto *named = qobject_cast<CNewSessionVarDlg *>(&dialog);
                ASSERT_NE(named, nullptr);
                named->NameEdit()->setText(QStringLiteral("#EDITION#"));
                named->ValueEdit()->setText(QStringLiteral("full"));
                named->accept();
            });
            constants->AddButton()->click();
            EXPECT_TRUE(add.ran());
        }

        sheet->SetActivePage(0);
        // The constant was given the value "full" on the page before, so the build turns this name
        // into "sample-full.exe", while the configuration keeps the text with the constant in it.
        setup->FileNameEdit()->setText(QStringLiteral("sample-#EDITION#.exe"));
        setup->OutputFolderEdit()->setText(QString::fromStdString(output));
        setup->CompressionButtons()->button(CCompressionType::Lzma2High)->click();
        // The id of the button is what the configuration stores: 1 here, which the build log
        // reports as 64-bit (x64).
        setup->PlatformButtons()->button(1)->click();

        sheet->SetActivePage(2);
        auto *signing = qobject_cast<CBuildSettingsCodeSigning *>(sheet->GetPage(2));
        ASSERT_NE(signing, nullptr);
        signing->SignCheck()->click();
        signing->ToolEdit()->setText(QString::fromStdString(signer));
        signing->CertificateEdit()->setText(QString::fromStdString(t.dir.file("sample.pfx")));
        // The word is searched for twice at the end: it has to be in the arguments the tool
        // received and must not be in the build log.
        signing->ArgumentsEdit()->setText(QStringLiteral("/p hunter2"));

        sheet->SetActivePage(3);
        auto *resources = qobject_cast<CBuildSettingsResources *>(sheet->GetPage(3));
        ASSERT_NE(resources, nullptr);
        resources->VersionCheck()->click();
        resources->VersionEdit(CBuildSettingsResources::FileVersion)
            ->setText(QStringLiteral("2.5.0.0"));

        sheet->SetActivePage(4);
        auto *prePost = qobject_cast<CBuildSettingsPrePostBuild *>(sheet->GetPage(4));
        ASSERT_NE(prePost, nullptr);
        // The true selects the controls for the program that runs before the build. Waiting is
        // switched on as well, so the script is done before the build goes on.
        prePost->ProgramEdit(true)->setText(QString::fromStdString(prepare));
        prePost->WaitCheck(true)->click();
        // OK closes the sheet and takes the pages over, so the configuration is read from the
        // document only after this.
        EXPECT_TRUE(pm::test::clickButton(*sheet, QStringLiteral("OK")));
    });
    command->trigger();
    ASSERT_TRUE(sheetDriver.ran());
    EXPECT_FALSE(sheetDriver.timedOut());

    CBuildConfig &full = *t.doc->m_Content.m_BuildConfigs.FindConfig("Full");
    CBuildConfig &standard = *t.doc->m_Content.m_BuildConfigs.FindConfig("Default");
    EXPECT_TRUE(t.doc->IsModified());
    EXPECT_EQ(t.doc->Workspace().m_CurrentBuildConfig, "Full") << "the configuration shown last";
    EXPECT_EQ(full.m_Filename, "sample-#EDITION#.exe");
    EXPECT_EQ(full.m_Compression.GetType(), CCompressionType::Lzma2High);
    EXPECT_EQ(full.m_Platform, 1);
    EXPECT_EQ(full.m_CodeSignSetups, 1u);
    EXPECT_EQ(full.m_ResourceFileVersion, "2.5.0.0");
    EXPECT_EQ(full.m_PreBuildWait, 1);
    EXPECT_EQ(standard.m_Filename + "|" + standard.m_OutputFolder, defaultBefore);
    EXPECT_EQ(standard.m_Vars.back()->m_Name, "#EDITION#")
        << "constants are every configuration's";

    std::string offered;
    // The dialog preselects the configuration used last, which the sheet has just set to "Full",
    // so accepting it unchanged builds that one.
    QTimer::singleShot(0, frame, [&offered] {
        auto *dialog =
            qobject_cast<CSelectBuildConfiguration *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->Combo()->currentText().toStdString();
        dialog->accept();
    });
    frame->action(pm::ID_BUILD)->trigger();
    EXPECT_EQ(offered, "Full");
    const std::string log = frame->OutputEdit()->toPlainText().toStdString();
    EXPECT_NE(log.find("Build completed successfully - 0 Error(s)"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(output + "/sample-full.exe")) << log;
    EXPECT_NE(log.find("> Target platform: 64-bit (x64)"), std::string::npos) << log;
    // Read from the finished setup file and not from the settings, so this shows that the version
    // got into the executable.
    EXPECT_EQ(CBWGetFileVersionInfo().GetFileVersion(output + "/sample-full.exe"), "2.5.0.0");
    EXPECT_TRUE(fs::exists(t.dir.file("prepared"))) << "the program before the build ran";
    // One argument stands on each line and the signed file's path is the last, which is why the
    // ending looked for below includes a line break.
    const std::string signedArgs = pm::test::readBytes(t.dir.file("signed.args"));
    EXPECT_NE(signedArgs.find("hunter2"), std::string::npos) << "the tool got its arguments";
    // The setup is signed under its name in a copy of the build's own folder,
    // never in the output folder.
    EXPECT_TRUE(signedArgs.ends_with("/sample-full.exe\n")) << signedArgs;
    // The slash after the folder makes this a search for a path inside the output folder.
    EXPECT_EQ(signedArgs.find(output + "/"), std::string::npos) << signedArgs;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << "signing arguments are never logged";
}

} // namespace
