// The Custom and Custom Progress screens' Settings page in Screen Properties,
// as the author uses it with the mouse and the keys: the palette's tools,
// dragging and resizing with the trackers, Escape, the arrows, the clipboard
// between two screens, the order of the controls kept in the project file and
// the controls' property dialogs confirmed or cancelled.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"
#include "desktop/screens/editor/core/custom/CustomPageTables.h"
#include "desktop/screens/editor/custom/CScreenEditorRectTracker.h"
#include "desktop/screens/editor/custom/CScreenEditorWnd.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"
#include "desktop/screens/properties/custom/CustomSettingsPages.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemoryFile.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "project/screens/windows/ScreenWindow.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

using namespace pm;
using namespace pm::test;

namespace {

// Passed to CreateScreenOfType to make the screens under test. Of the two type numbers this one
// yields the CUSTOM_SCREEN_PROPERTIES help key, and 175 the CUSTOM_PROGRESS_SCREEN_PROPERTIES one.
constexpr int kCustom = 170;
constexpr int kCustomProgress = 175;
// The sheet's work under the sanitizers takes its time: the drivers give it
// long before they close a sheet that never finished.
constexpr int kSheetTimeoutMs = 120000;
// Where the screen's area lies on the canvas: inside the dialog's frame and
// caption.
const QPoint kArea(3, 26);

// The sample project open in a document, with the build tree's data folder,
// the designer's screen windows and a preview that records.
struct CustomProject : SampleDocument
{
    // The base and the members exist before this body runs, and the sample is opened only here. A
    // missing application is noted with EXPECT, because an ASSERT cannot return its failure from a
    // constructor.
    CustomProject()
    {
        EXPECT_NE(testApplication(), nullptr);
        openSample();
        // The document's temporary files go below the fixture's own folder, which has to exist on
        // disk before a sheet or a preview writes to it.
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        std::filesystem::create_directories(dir.file("temp"));
        // The clipboard outlives a fixture, so a control copied by an earlier test would still be
        // there. Emptying it lets the context menu test expect a disabled Paste.
        clipboard().setText({});
    }

    // The one list these tests work on: addCustom() appends to it and screenNamed() searches it.
    CPMRScreenList &before() { return doc->m_Content.Screens(ScreenPhase::BeforeInstalling); }
    // A new Custom (or Custom Progress) screen at the end of the list, with
    // the project's languages and its default texts.
    CPMRScreenBase &addCustom(int type, const std::string &name)
    {
        // The screen is made outside the list and gets its name and style first, so it is complete
        // in those respects when the document's languages are brought up to date.
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        screen->m_Name = name;
        // A style of its own, so that its size is the editor's to change.
        screen->SetOverrideProjTheme(1);
        // The reference is taken before the pointer is moved away. The list takes over the pointer
        // and not the object, so the address stays good when the list grows, as when a test adds a
        // second screen. It ends with the screen itself, for example when the document is opened
        // again.
        CPMRScreenBase &added = *screen;
        before().push_back(std::move(screen));
        // This has to follow the push_back, since the document can reach the screen only through
        // its list. It also has to come before the default texts, which are added to the languages
        // the screen has at that moment.
        doc->SyncLanguages();
        CPMRMessageIDList defaults;
        added.GetDefaultMessages(defaults);
        for (const auto &message : defaults)
            added.AddMessageToAllLanguages(message->m_id, message->m_text);
        return added;
    }

    // Built from the document that the base class already holds, although the sample is not opened
    // yet. Members are destroyed before the base, so the services go before the document they
    // refer to.
    ScopedScreenProjectServices project{*doc};
    ScreenDisplayServices display;
};

// The program's pages, with a control dialog of the test's when given.
ScreenPropertyPages pagesWith(ControlPropertiesHandler handler)
{
    // The handler is moved into the pages and is what the page calls for a control's properties.
    // Tests that open no control dialog pass an empty one. The result takes effect only while a
    // ScopedScreenPropertyPages holds it installed.
    ScreenPropertyPages pages;
    addCustomScreenSettingsPages(pages, std::move(handler));
    return pages;
}

// The modal driver hands over a plain QWidget, so each test narrows it here first. Call it with a
// Screen Properties sheet only; for another dialog the failure message names the class that came
// up.
CScreenPropsPropertySheet &sheetOf(QWidget &dialog)
{
    auto *sheet = qobject_cast<CScreenPropsPropertySheet *>(&dialog);
    EXPECT_NE(sheet, nullptr) << dialog.metaObject()->className();
    return *sheet;
}

// Finds the page by its class and not by its position, so the order of the tabs does not matter,
// then makes it the active one. The result is null when the sheet has no such page. With `large`
// false the sheet keeps its size, which the tests of the opening size and of scrolling depend on.
CScreenPropsCustom *customPage(CBWResizePropSheet &sheet, bool large = true)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto *page = qobject_cast<CScreenPropsCustom *>(sheet.GetPage(i))) {
            sheet.SetActivePage(i);
            // Large enough to show the whole screen without scrolling.
            if (large)
                sheet.resize(900, 760);
            // The new active page and the new size must have reached the canvas before a test
            // works out points on it.
            QCoreApplication::processEvents();
            return page;
        }
    }
    return nullptr;
}

// Goes through the real button, so the sheet takes its own OK path and the waiting
// runScreenProperties() call returns true.
void clickOk(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
}

// QTest's window functions send input to a QWindow, which a widget has only once its native window
// exists. Asking for winId() creates that window where it is not there yet. Points sent to the
// result have to be in the coordinates of the top-level window.
QWindow *platformWindow(QWidget &widget)
{
    QWidget *window = widget.window();
    if (!window->windowHandle())
        window->winId();
    return window->windowHandle();
}

// A point of the screen's area (control coordinates) on the unscrolled canvas.
QPoint at(int x, int y)
{
    // For example at(40, 40) is the canvas point (43, 66). On a scrolled canvas the control
    // coordinates differ from these by the scroll position, so tests there add it themselves.
    return kArea + QPoint(x, y);
}

// A press at `from`, moves to `to` and the release there, as the user drags
// (Escape first with `escape`). A press that starts a drag waits in the
// tracker's own loop: the rest of the drag is given from inside it.
void dragOnCanvas(QWidget &surface, QPoint from, QPoint to, bool escape = false)
{
    QWindow *window = platformWindow(surface);
    // Callers give points on the canvas surface, while the events are sent to the window around
    // it.
    const auto map = [&](QPoint p) { return surface.mapTo(surface.window(), p); };
    // The rest of the drag can be started from two places, the timer inside the tracker's loop or
    // the code after the press. This flag makes sure that the moves and the release are sent once.
    bool finished = false;
    const auto finish = [&] {
        if (finished)
            return;
        finished = true;
        // A drag of no length sends no move at all, so a click is a bare press and release.
        // Otherwise a stop half way gives the tracker a place in between before the final one:
        // from (63, 96) to (93, 116) it passes (78, 106).
        if (from != to) {
            QTest::mouseMove(window, map((from + to) / 2));
            QTest::mouseMove(window, map(to));
        }
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        // Sent after an Escape too, so that the left button does not stay down for the next action
        // of the test.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, map(to));
    };
    // When the press starts a drag, mousePress() does not return until the tracker's loop ends, so
    // code after it could never send the release. A timer still fires inside that loop and can.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        // Becomes true once a tracker's loop runs. The timer is stopped before finish(), because
        // sending input handles events and the timer could otherwise fire again in the middle of
        // it.
        if (CScreenEditorRectTracker::Active()) {
            poll.stop();
            finish();
        }
    });
    poll.start();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, map(from));
    // A press on a control's window reaches the canvas as a posted message.
    QCoreApplication::processEvents();
    // Either the drag is over and finish() returns at once, or no tracker started, as in a click
    // on a blank spot or a press on a handle that does not track. In that second case the moves
    // and the release are sent from here.
    poll.stop();
    finish();
    // Delivers what the release posted, so the caller finds the controls, the list and the labels
    // up to date.
    QCoreApplication::processEvents();
}

// The same press and release as a drag, with both points equal and so without a move. It still
// goes through the polling, because a press on a control can start a tracker even if the mouse
// never moves.
void clickOnCanvas(QWidget &surface, QPoint point)
{
    dragOnCanvas(surface, point, point);
}

// A right click: the context menu it opens runs `answer` and closes.
void rightClickOnCanvas(CScreenEditorWnd &canvas, QPoint point,
                        const std::function<void(QMenu &)> &answer)
{
    // Set by the hook, so that a right click that opens no menu fails the test instead of silently
    // skipping the checks in `answer`.
    bool shown = false;
    canvas.contextMenuShown = [&](QMenu &menu) {
        shown = true;
        // The hook only queues the answer, which runs when events are handled next, with the menu
        // up. The menu is the timer's context, so the call is dropped if the menu goes first.
        // Closing it at the end ends the menu's hold on the test.
        QTimer::singleShot(0, &menu, [&menu, answer] {
            answer(menu);
            menu.close();
        });
    };
    QWindow *window = platformWindow(canvas.Surface());
    const QPoint p = canvas.Surface().mapTo(canvas.window(), point);
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
    // The hook refers to local variables of this function and must not stay behind on the canvas
    // after the return.
    canvas.contextMenuShown = nullptr;
    EXPECT_TRUE(shown);
}

// Finds an action by the command number in its data, in the menu or one of its submenus, and gives
// null when there is none. A command of 0 would also match an action without data, such as a
// separator.
QAction *menuAction(QMenu &menu, int command)
{
    for (QAction *action : menu.findChildren<QAction *>()) {
        if (action->data().toInt() == command)
            return action;
    }
    // A menu can show actions that it does not own, and those are not among its children. So the
    // actions listed by each child menu are searched as well, and after them the menus that hang
    // on an action without being a child.
    for (QMenu *sub : menu.findChildren<QMenu *>()) {
        for (QAction *action : sub->actions()) {
            if (action->data().toInt() == command)
                return action;
        }
    }
    for (QAction *action : menu.actions()) {
        if (action->menu()) {
            for (QAction *inner : action->menu()->actions()) {
                if (inner->data().toInt() == command)
                    return inner;
            }
        }
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

// The four texts in the order X, Y, W, H, for example "X: 80", "Y: 80", "W: 90", "H: 25". With
// nothing selected the numbers are missing and the captions remain.
std::vector<std::string> labels(CScreenPropsCustom &page)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(page.PositionLabel(i)->text().toStdString());
    return texts;
}

// The IDs in the order of the screen's list of controls, which Bring to Front changes. IDs up to
// and including 110 are left out, so a new screen without inserted controls gives an empty result
// and the tests can count just what they placed.
std::vector<int> controlIds(const CPMRScreenBase &screen)
{
    std::vector<int> ids;
    for (const auto &control : screen.m_Controls) {
        if (control->m_ID > 110)
            ids.push_back(control->m_ID);
    }
    return ids;
}

// The IDs in the order of the control records, which the tests compare with the tab order. A
// screen that keeps no such records gives an empty result.
std::vector<int> recordIds(CPMRScreenBase &screen)
{
    std::vector<int> ids;
    if (auto *records = dynamic_cast<CustomCtrlRecords *>(&screen)) {
        for (const auto &record : records->GetCustomCtrls())
            ids.push_back(record->m_ID);
    }
    return ids;
}

// An inserted or pasted control is added at the end of the list, so this is how tests get hold of
// it. When an insertion did nothing, it returns the control that was last before; tests that need
// to know compare the pointer or the count.
CPMRCtrlBase *lastControl(CPMRScreenBase &screen)
{
    return screen.m_Controls.empty() ? nullptr : screen.m_Controls.back().get();
}

// A snapshot of everything the screen saves, as one string. Two equal strings show that an undone
// action left no trace in the saved form, without comparing the members one by one.
std::string xmlOf(CPMRScreenBase &screen)
{
    CXmlDocument doc;
    doc.AddElementEx("Project");
    screen.SaveXml(doc, true);
    return doc.GetDocument();
}

// Used after the document was opened again: the screens then come from the file, and a reference
// from addCustom() no longer leads to them. Gives the first match, or null.
CPMRScreenBase *screenNamed(CustomProject &p, const std::string &name)
{
    for (const auto &s : p.before()) {
        if (s->m_Name == name)
            return s.get();
    }
    return nullptr;
}

// Opens the screen's sheet, lets the canvas show the screen and confirms it
// without an edit.
void confirmUnchanged(CDesignDoc &doc, CPMRScreenBase &screen)
{
    // The driver has to exist before runScreenProperties(), which does not return until the sheet
    // is closed. An ASSERT inside the callback leaves the callback only; the driver's timeout then
    // closes the sheet.
    ModalDialogDriver unchanged([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        // repaint() draws at once instead of queueing. The canvas has therefore really shown the
        // screen before OK, and a change made by merely showing it would be found by the caller.
        page->Canvas()->Surface().repaint();
        QCoreApplication::processEvents();
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, doc, screen, {}));
    ASSERT_TRUE(unchanged.ran());
}

} // namespace

// Installs the pages the program itself registers, so that the real control dialog is exercised
// too; most other tests here install pages of their own. The sheet is cancelled at the end and the
// screen compared with its state before.
TEST(CustomScreenPage, TheProgramRegistersThePageForBothTypes)
{
    CustomProject p;
    ScreenPropertyPages pages = programScreenPropertyPages();
    ScopedScreenPropertyPages installed(pages);
    for (int type : {kCustom, kCustomProgress}) {
        CPMRScreenBase &screen = p.addCustom(type, "Page" + std::to_string(type));
        // Taken before the sheet opens and compared after it is cancelled. The later snapshot
        // `inserted` serves the inner dialog only and already holds the new button.
        const std::string before = xmlOf(screen);
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            EXPECT_EQ(sheet.TabControl()->tabText(0), QStringLiteral("Settings"));
            CScreenPropsCustom *page = customPage(sheet);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(sheet.ActiveHelpKey(), page->GetHelpKey());
            EXPECT_EQ(page->GetHelpKey(), type == kCustom ? "CUSTOM_SCREEN_PROPERTIES"
                                                          : "CUSTOM_PROGRESS_SCREEN_PROPERTIES");
            // Nothing selected: empty, disabled labels and no Delete.
            EXPECT_EQ(labels(*page), (std::vector<std::string>{"X: ", "Y: ", "W: ", "H: "}));
            EXPECT_FALSE(page->PositionLabel(0)->isEnabled());
            EXPECT_FALSE(page->DeleteButton()->isEnabled());
            // The picture-only tools are named by their tooltips for screen readers.
            EXPECT_EQ(page->PropertiesButton()->accessibleName().toStdString(),
                      "Edit the selected item");
            EXPECT_EQ(page->DeleteButton()->accessibleName().toStdString(),
                      "Delete the selected item");
            EXPECT_EQ(page->ControlCombo()->currentIndex(), 0);
            // Properties opens the program's dialog of the control's type:
            // Cancel leaves the control as it was, OK keeps the text typed.
            page->PaletteAction(33106)->trigger();
            clickOnCanvas(page->Canvas()->Surface(), at(40, 40));
            CPMRCtrlBase *button = page->Canvas()->Editor().GetFirstSelectedControl();
            ASSERT_NE(button, nullptr);
            // The screen as the canvas shows it (its windows made again).
            page->Canvas()->RefreshLanguage();
            const std::string inserted = xmlOf(screen);
            // Cancel comes first, while the text is still the one in the snapshot. The second
            // round then confirms the same typing, and its text is checked after the loop.
            for (const bool confirm : {false, true}) {
                // A second driver for the dialog inside the sheet. It is set up before the click
                // on Properties, because that click returns only when the dialog has been
                // answered.
                ModalDialogDriver properties([&](QWidget &widget) {
                    auto *dialog = qobject_cast<CCustCtrlPropDlg *>(&widget);
                    ASSERT_NE(dialog, nullptr);
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Button Properties"));
                    dialog->SetFieldText(0, QStringLiteral("Go on"));
                    dialog->Buttons()
                        ->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                        ->click();
                }, kSheetTimeoutMs);
                page->PropertiesButton()->click();
                EXPECT_TRUE(properties.ran());
                if (!confirm) {
                    EXPECT_EQ(xmlOf(screen), inserted);
                }
            }
            EXPECT_EQ(screen.m_LanguageManager.GetMessage(button->GetTextMessageId()), "Go on");
            sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
        }, kSheetTimeoutMs);
        EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, screen, {}));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(xmlOf(screen), before) << "Cancel takes the inserted control away";
    }
}

// Arms each tool in turn and clicks a spot of its own, then tries tools that must insert nothing.
// The handler is empty because no properties dialog is opened.
TEST(CustomScreenPage, EveryToolOfThePaletteInsertsItsControlAtTheClick)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Tools");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        const int screenWidth = canvas.Editor().ScreenWidth();
        const int screenHeight = canvas.Editor().ScreenHeight();
        // The Insert button opens the palette; a tool chosen there arms it.
        bool paletteOpened = false;
        // The hook is called while the palette opens, so the choice is queued and made once events
        // are handled. The menu's own actions are searched by command number, which is how a
        // choice by mouse would reach the page.
        page->paletteShown = [&](QMenu &menu) {
            paletteOpened = true;
            QTimer::singleShot(0, &menu, [&menu] {
                for (QAction *action : menu.actions()) {
                    if (action->data().toInt() == 33106)
                        action->trigger();
                }
                menu.close();
            });
        };
        page->InsertButton()->click();
        page->paletteShown = nullptr;
        EXPECT_TRUE(paletteOpened);
        EXPECT_TRUE(canvas.Editor().IsInsertMode());
        EXPECT_EQ(canvas.Editor().Tool(), "PushButton");
        canvas.SetTool("Pointer");
        EXPECT_FALSE(canvas.Editor().IsInsertMode());
        // The palette lists the twelve tools in their order.
        std::unique_ptr<QMenu> palette = page->MakePaletteMenu();
        EXPECT_EQ(palette->objectName(), QStringLiteral("DLGEDITORADD"));
        // The loop below indexes these actions by row, so a different number has to stop the test
        // here.
        ASSERT_EQ(palette->actions().size(), 12);
        int row = 0;
        for (int command : PaletteCommands()) {
            SCOPED_TRACE(command);
            EXPECT_EQ(palette->actions()[row]->data().toInt(), command);
            const int type = ControlTypeForAddCommand(command);
            page->PaletteAction(command)->trigger();
            EXPECT_TRUE(canvas.Editor().IsInsertMode());
            // Each on a blank spot of its own: a plain click gives the default size.
            const QPoint spot(4 + (row % 4) * 110, 4 + (row / 4) * 90);
            clickOnCanvas(canvas.Surface(), at(spot.x(), spot.y()));
            EXPECT_FALSE(canvas.Editor().IsInsertMode());
            CPMRCtrlBase *control = lastControl(screen);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetType(), type);
            // Placed at the click, pushed back inside the area where it would
            // reach past its edge.
            const Size size = control->GetDefaultSize();
            // The expected place repeats the editor's rule. If the area were 500 wide and a
            // control of 200 were placed at x 334, its left edge would go to 500 - 200 = 300. A
            // control that fits stays at the click.
            const int left = std::min(spot.x(), screenWidth - size.cx);
            const int top = std::min(spot.y(), screenHeight - size.cy);
            EXPECT_EQ(control->GetRect(), Rect::fromExtent(left, top, size.cx, size.cy));
            EXPECT_TRUE(control->IsSelected());
            // The list shows it selected; the labels its place.
            EXPECT_EQ(page->ControlCombo()->currentText().toStdString(),
                      control->GetConstantName());
            EXPECT_EQ(labels(*page)[0], "X: " + std::to_string(left));
            EXPECT_EQ(labels(*page)[3], "H: " + std::to_string(size.cy));
            EXPECT_TRUE(page->DeleteButton()->isEnabled());
            ++row;
        }
        // Twelve controls and the prompt in row 0 make 13.
        EXPECT_EQ(page->ControlCombo()->count(), 13) << "the prompt and every control";
        // A tool that has no control, or a name in the wrong letter case,
        // inserts nothing and leaves insert mode.
        const std::size_t count = screen.m_Controls.size();
        page->PaletteAction(33100)->trigger();
        clickOnCanvas(canvas.Surface(), at(300, 250));
        // The band drawn here is the very one that inserts a button a few lines below, so only the
        // tool's name can make the difference.
        canvas.SetTool("pushbutton");
        dragOnCanvas(canvas.Surface(), at(300, 250), at(305, 253));
        EXPECT_EQ(screen.m_Controls.size(), count);
        EXPECT_FALSE(canvas.Editor().IsInsertMode());
        // A small band is widened to 10 x 10.
        canvas.SetTool("PushButton");
        dragOnCanvas(canvas.Surface(), at(300, 250), at(305, 253));
        // The band is 5 by 3 pixels, from (300, 250) to (305, 253). Both sides are below the
        // minimum, and the top-left corner stays where the press was.
        ASSERT_EQ(screen.m_Controls.size(), count + 1);
        EXPECT_EQ(lastControl(screen)->GetRect(), Rect::fromExtent(300, 250, 10, 10));
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
    // Twelve controls from the palette and the one from the small band. Counted after the sheet
    // has closed, so OK must have kept them all.
    EXPECT_EQ(controlIds(screen).size(), 13u);
}

// Each step starts from the rectangle that the step before it left, so the numbers below depend on
// the order of the drags.
TEST(CustomScreenPage, DragMovesResizeHandlesSizeAndEscapePutsBack)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Drag");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        QWidget &surface = canvas.Surface();
        page->PaletteAction(33106)->trigger();
        clickOnCanvas(surface, at(50, 60));
        CPMRCtrlBase *button = lastControl(screen);
        ASSERT_NE(button, nullptr);
        // A plain click gives a push button its default size of 90 by 25. Every later expectation
        // is worked out from this rectangle, hence the ASSERT.
        ASSERT_EQ(button->GetRect(), Rect::fromExtent(50, 60, 90, 25));

        // A press and a release in place change nothing and tell nothing of
        // a rectangle.
        int rectNotices = 0;
        // Counts both notices, the one for a stored rectangle and the one sent during a drag. The
        // counter is checked right after the click in place, before any real drag adds to it.
        QObject::connect(&canvas, &CScreenEditorWnd::controlRectChanged, page,
                         [&] { ++rectNotices; });
        QObject::connect(&canvas, &CScreenEditorWnd::trackingRect, page, [&] { ++rectNotices; });
        clickOnCanvas(surface, at(60, 70));
        EXPECT_EQ(rectNotices, 0);
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(50, 60, 90, 25));
        EXPECT_TRUE(button->IsSelected());

        // The live labels follow the drag; the release stores the rectangle.
        std::vector<std::string> seen;
        // Reads the labels at each notice. This relies on the page having written them by then, so
        // the last entry has to agree with the place after the release.
        QObject::connect(&canvas, &CScreenEditorWnd::trackingRect, page,
                         [&] { seen.push_back(labels(*page)[0] + labels(*page)[1]); });
        // The press lies inside the button and the mouse travels (30, 20), so the rectangle moves
        // from (50, 60) to (80, 80) with its size unchanged.
        dragOnCanvas(surface, at(60, 70), at(90, 90));
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(80, 80, 90, 25));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), "X: 80Y: 80") << "the same place during the drag as after it";
        EXPECT_EQ(labels(*page), (std::vector<std::string>{"X: 80", "Y: 80", "W: 90", "H: 25"}));

        // The bottom-right handle (just outside the corner) resizes.
        dragOnCanvas(surface, at(80 + 90 + 1, 80 + 25 + 1), at(80 + 120 + 1, 80 + 40 + 1));
        // The button's corner is at (170, 105) and the press one pixel beyond it, at (171, 106).
        // The mouse travels (30, 15), which takes the size from 90 by 25 to 120 by 40.
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(80, 80, 120, 40));

        // A move past the area's edge is shifted back inside.
        dragOnCanvas(surface, at(100, 90), at(-100, 90));
        // The mouse travels 200 to the left, which would put the left edge at -120. The whole
        // rectangle is shifted to 0, so the width stays 120 and is not cut.
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(0, 80, 120, 40));

        // Escape in the middle of a drag puts the rectangle back.
        const std::string before = xmlOf(screen);
        // The same point is used for the Escape as for the end of the drag, and the release
        // follows it. That late release must not store the rectangle after all.
        dragOnCanvas(surface, at(20, 90), at(200, 200), true);
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(0, 80, 120, 40));
        EXPECT_EQ(xmlOf(screen), before);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// Moves a check box with the keys and then deletes it in two ways, from the code with a selection
// notice still waiting and with the Delete key.
TEST(CustomScreenPage, ArrowsMoveThePixelOrTenAndStopAtTheEdge)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Keys");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        QWidget &surface = page->Canvas()->Surface();
        page->PaletteAction(33093)->trigger();
        clickOnCanvas(surface, at(5, 30));
        CPMRCtrlBase *box = lastControl(screen);
        ASSERT_NE(box, nullptr);
        const Size size = box->GetDefaultSize();
        clickOnCanvas(surface, at(10, 35));
        ASSERT_TRUE(box->IsSelected());
        // One key press and the place expected after it. The size is not listed, because an arrow
        // must leave it alone.
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            Point expected;
        };
        // The steps build on each other from (5, 30). Right gives x 6, Shift and Down gives y 40,
        // Shift and Left would give x -4 and stops at 0, and Up gives y 39.
        const Step steps[] = {
            {Qt::Key_Right, Qt::NoModifier, {6, 30}},
            {Qt::Key_Down, Qt::ShiftModifier, {6, 40}},
            {Qt::Key_Left, Qt::ShiftModifier, {0, 40}},  // stops at the edge
            {Qt::Key_Up, Qt::NoModifier, {0, 39}},
        };
        for (const Step &step : steps) {
            pressKey(surface, step.key, step.modifiers);
            EXPECT_EQ(box->GetRect(), Rect::fromExtent(step.expected.x, step.expected.y,
                                                       size.cx, size.cy))
                << step.key;
        }
        EXPECT_EQ(labels(*page)[1], "Y: 39");
        // Delete takes it away and the list with it; the selection notice
        // still on its way when it went is dropped, not delivered.
        page->Canvas()->Editor().DeselectAll();
        // Selecting again puts a fresh notice on its way, and the delete follows before any events
        // are handled. The processEvents() after it is where a notice about the deleted control
        // would arrive. `box` must not be used from here on.
        page->Canvas()->Editor().Select(box);
        page->Canvas()->DeleteSelection();
        QCoreApplication::processEvents();
        EXPECT_TRUE(controlIds(screen).empty());
        EXPECT_EQ(page->ControlCombo()->currentIndex(), 0);
        page->PaletteAction(33093)->trigger();
        clickOnCanvas(surface, at(5, 30));
        ASSERT_EQ(controlIds(screen).size(), 1u);
        pressKey(surface, Qt::Key_Delete);
        EXPECT_TRUE(controlIds(screen).empty());
        // Only the prompt is left in the list.
        EXPECT_EQ(page->ControlCombo()->count(), 1);
        EXPECT_FALSE(page->DeleteButton()->isEnabled());
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// Two sheets are opened one after the other, so what is pasted on the second screen has outlived
// the first sheet. The screens also differ in type: a Custom screen gives the control and a Custom
// Progress screen takes it.
TEST(CustomScreenPage, CopyOnOneScreenPastesOnAnother)
{
    CustomProject p;
    CPMRScreenBase &first = p.addCustom(kCustom, "First");
    CPMRScreenBase &second = p.addCustom(kCustomProgress, "Second");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    // Declared outside the callbacks because the second one compares with what the first one
    // copied.
    Rect copied;
    int copiedId = 0;
    ModalDialogDriver copying([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        QWidget &surface = page->Canvas()->Surface();
        page->PaletteAction(33097)->trigger();
        clickOnCanvas(surface, at(40, 50));
        CPMRCtrlBase *edit = lastControl(first);
        ASSERT_NE(edit, nullptr);
        // A value that differs from that of a newly inserted control, to tell a true copy from a
        // new control with the same rectangle.
        edit->m_Enabled = 0;
        copied = edit->GetRect();
        copiedId = edit->m_ID;
        pressKey(surface, Qt::Key_C, Qt::ControlModifier);
        // The same screen takes it as a copy with a new ID, 6 pixels off.
        pressKey(surface, Qt::Key_V, Qt::ControlModifier);
        CPMRCtrlBase *copy = lastControl(first);
        // Were nothing pasted, lastControl() would give the copied control itself again.
        ASSERT_NE(copy, edit);
        EXPECT_NE(copy->m_ID, copiedId);
        EXPECT_EQ(copy->GetRect(), copied.offsetBy(6, 6));
        EXPECT_EQ(copy->m_Enabled, 0);
        // The prompt, the edit field and its copy.
        EXPECT_EQ(page->ControlCombo()->count(), 3);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, first, {}));
    ASSERT_TRUE(copying.ran());

    ModalDialogDriver pasting([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        // The context menu's Paste is enabled and pastes at the right click.
        bool pasteEnabled = false;
        // The click falls on an empty part of the screen, so Copy has nothing to work on while
        // Paste has the clipboard. The results are kept in a variable and checked once the menu is
        // closed.
        rightClickOnCanvas(canvas, at(200, 150), [&](QMenu &menu) {
            QAction *paste = menuAction(menu, kCmdPaste);
            ASSERT_NE(paste, nullptr);
            pasteEnabled = paste->isEnabled();
            EXPECT_FALSE(menuAction(menu, kCmdCopy)->isEnabled()) << "nothing selected";
            paste->trigger();
        });
        EXPECT_TRUE(pasteEnabled);
        CPMRCtrlBase *pasted = lastControl(second);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->m_ID, copiedId) << "the ID is free on this screen";
        // The place comes from the right click and only the size from the copied control, unlike
        // the paste by key, which is placed 6 pixels off the source.
        EXPECT_EQ(pasted->GetRect(),
                  Rect::fromExtent(200, 150, copied.width(), copied.height()));
        EXPECT_TRUE(pasted->IsSelected());
        EXPECT_EQ(page->ControlCombo()->count(), 2);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, second, {}));
    EXPECT_TRUE(pasting.ran());
    EXPECT_EQ(controlIds(second).size(), 1u);
}

// Compares the two orders a screen keeps, that of its control list and that of its records, before
// saving and after reading the file into another document.
TEST(CustomScreenPage, BringToFrontIsKeptInTheProjectFile)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Order");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    // Filled inside the sheet and compared after the reload, so both have to live outside the
    // callback.
    std::vector<int> order;
    std::vector<int> records;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        page->PaletteAction(33106)->trigger();
        clickOnCanvas(canvas.Surface(), at(20, 20));
        page->PaletteAction(33093)->trigger();
        clickOnCanvas(canvas.Surface(), at(200, 20));
        CPMRCtrlBase *box = lastControl(screen);
        ASSERT_NE(box, nullptr);
        const std::vector<int> inserted = controlIds(screen);
        ASSERT_EQ(inserted.size(), 2u);
        // The point lies in the check box placed at (200, 20), so the right click selects it and
        // the menu is that of a selected control.
        rightClickOnCanvas(canvas, at(210, 25), [&](QMenu &menu) {
            EXPECT_EQ(menu.objectName(), QStringLiteral("DIALOGEDITOR"));
            QAction *front = menuAction(menu, kCmdBringToFront);
            ASSERT_NE(front, nullptr);
            EXPECT_TRUE(front->isEnabled());
            EXPECT_FALSE(menuAction(menu, 33106)->isEnabled()) << "a control is selected";
            front->trigger();
        });
        order = controlIds(screen);
        // The control in front stands first in the list: the button and the box, in that order,
        // become the box and the button.
        EXPECT_EQ(order, (std::vector<int>{inserted[1], inserted[0]}));
        records = recordIds(screen);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    ASSERT_TRUE(driver.ran());
    // If the callback left early, both vectors would be empty and the comparison after the reload
    // could agree by accident.
    ASSERT_EQ(order.size(), 2u);

    const std::string saved = p.dir.file("project/Saved.pmr");
    ASSERT_TRUE(p.doc->OnSaveDocument(pm::HostPath::fromNative(saved)).ok());
    // A second document with the same application and folders. It has nothing in memory from the
    // first, so whatever it shows was read from the file.
    CDesignDoc reloaded(CDesignDoc::Environment{p.app, p.folders});
    ASSERT_TRUE(reloaded.OnOpenDocument(pm::HostPath::fromNative(saved)).ok());
    CPMRScreenBase *again = nullptr;
    for (const auto &s : reloaded.m_Content.Screens(ScreenPhase::BeforeInstalling)) {
        if (s->m_Name == "Order")
            again = s.get();
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(controlIds(*again), order);
    EXPECT_EQ(recordIds(*again), records);
}

// Screen Properties opens as large as the custom screen asks (within the
// screen's room), whichever page it opens on: the whole dialog picture shows
// without scroll bars, the screen's own Cancel with it.
TEST(CustomScreenPage, TheSheetOpensLargeEnoughForTheWholeScreen)
{
    // One screen serves both rounds. Each round ends with Cancel, so the second one opens on the
    // same screen and differs in its start page.
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Large");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    // The Settings page, and the Style page (the canvas comes later).
    for (const int startPage : {0, 2}) {
        SCOPED_TRACE(startPage);
        // No placement kept from an earlier sheet.
        windowProfile().WriteProfileString("Placement", "ScreenProperties", "");
        // The sheet opens on the page remembered here. A different start page matters because the
        // size has to be right before the Settings page and its canvas were ever shown.
        screen.m_LastPropertyPage = startPage;
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            EXPECT_EQ(sheet.GetActiveIndex(), startPage);
            // Taken before customPage() turns to the Settings page, and that call is told not to
            // resize. Otherwise the test would measure its own size and not the sheet's.
            const QSize opened = sheet.size();
            CScreenPropsCustom *page = customPage(sheet, false);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(sheet.size(), opened) << "nothing resized the sheet";
            const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_LE(opened.width(), room.width());
            EXPECT_LE(opened.height(), room.height());
            CScreenEditorWnd &canvas = *page->Canvas();
            EXPECT_FALSE(canvas.HorizontalBar()->isVisible());
            EXPECT_FALSE(canvas.VerticalBar()->isVisible());
            // The rectangle of the whole dialog picture, its frame and caption included, and not
            // only the area inside.
            const Rect outer = canvas.Editor().Frame().outer;
            EXPECT_TRUE(canvas.Surface().rect().contains(
                QRect(outer.left, outer.top, outer.width(), outer.height())))
                << canvas.Surface().width() << " x " << canvas.Surface().height();
            // The screen's Cancel lies inside what is shown.
            QAbstractButton *cancel = nullptr;
            for (auto *button : canvas.Surface().findChildren<QAbstractButton *>()) {
                // Button texts can carry the mark of a shortcut key, so "&Cancel" has to count as
                // "Cancel". text() returns a copy, and the button keeps its mark.
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Cancel"))
                    cancel = button;
            }
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(cancel->isVisible());
            EXPECT_TRUE(canvas.Surface().rect().contains(cancel->geometry()))
                << cancel->geometry().x() << "," << cancel->geometry().y();
            sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
        }, kSheetTimeoutMs);
        runScreenProperties(nullptr, *p.doc, screen, {});
        EXPECT_TRUE(driver.ran());
    }
}

// A Custom screen read back from the project file, opened on its Settings
// page and confirmed without an edit, is the screen it was: the project is
// not marked and saves the same bytes (its controls in the order kept).
TEST(CustomScreenPage, AnUnchangedOkOnAReopenedScreenChangesNothing)
{
    // The screen is composed in one sheet, saved, read back and confirmed in a second sheet. Two
    // things are compared afterwards, the order of the controls and the bytes of the file.
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Kept");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver compose([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        // Three controls, the first brought to the front: the list's order
        // is no longer the tab order, and the tab order changed too.
        for (const auto &[tool, x] : {std::pair{33106, 20}, std::pair{33093, 150},
                                      std::pair{33106, 280}}) {
            page->PaletteAction(tool)->trigger();
            clickOnCanvas(canvas.Surface(), at(x, 20));
        }
        // The point lies in the first button, placed at (20, 20), so the right click selects that
        // one.
        rightClickOnCanvas(canvas, at(30, 25), [&](QMenu &menu) {
            QAction *front = menuAction(menu, kCmdBringToFront);
            ASSERT_NE(front, nullptr);
            front->trigger();
        });
        clickOk(sheet);
    }, kSheetTimeoutMs);
    ASSERT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    ASSERT_TRUE(compose.ran());

    const std::string path = p.dir.file("project/Kept.pmr");
    // Saving and then opening the same path in the same document gives it the content of the file
    // and a state without changes. From here on `screen` must not be used, only the screen looked
    // up by name.
    ASSERT_TRUE(p.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    ASSERT_TRUE(p.doc->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
    const std::string saved = readBytes(path);
    CPMRScreenBase *again = screenNamed(p, "Kept");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(controlIds(*again).size(), 3u);
    const std::vector<int> order = controlIds(*again);
    // A condition of the test itself: if both orders were equal, code that saved the one in place
    // of the other would pass unnoticed.
    EXPECT_NE(order, recordIds(*again)) << "the list's order differs from the tab order";

    confirmUnchanged(*p.doc, *again);
    EXPECT_EQ(controlIds(*again), order);
    // Asked before the next save, because a save ends the state being checked. The save after it
    // writes to the same path, which is why the earlier bytes were read beforehand.
    EXPECT_FALSE(p.doc->IsModified());
    ASSERT_TRUE(p.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
    // The project file byte for byte (compared whole: it is long).
    EXPECT_TRUE(readBytes(path) == saved) << "the saved project file changed: " << path;
}

// Controls placed in the editor (and one of them deleted again) are saved
// with the tab order the screen shows them in, so the screen read back and
// confirmed without an edit saves the same project file.
TEST(CustomScreenPage, PlacedControlsAreSavedInTheTabOrderTheScreenShows)
{
    // The expected numbers are the tab orders read in the order of the records. With the second of
    // four controls deleted the rest are numbered anew without a gap, so 1, 3, 4 becomes 1, 2, 3.
    const struct
    {
        const char *why;
        bool deleteSecond;
        std::vector<int> tabOrders;
    } rows[] = {
        {"four controls placed", false, {1, 2, 3, 4}},
        {"four placed, the second deleted", true, {1, 2, 3}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A project for each row, so that the screen named "Placed" and the file of the same name
        // start fresh.
        CustomProject p;
        CPMRScreenBase &screen = p.addCustom(kCustom, "Placed");
        ScreenPropertyPages pages = pagesWith({});
        ScopedScreenPropertyPages installed(pages);
        ModalDialogDriver compose([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsCustom *page = customPage(sheet);
            ASSERT_NE(page, nullptr);
            CScreenEditorWnd &canvas = *page->Canvas();
            for (const auto &[tool, x] : {std::pair{33106, 20}, std::pair{33093, 130},
                                          std::pair{33097, 240}, std::pair{33111, 350}}) {
                page->PaletteAction(tool)->trigger();
                clickOnCanvas(canvas.Surface(), at(x, 20));
            }
            if (row.deleteSecond) {
                // The second control was placed at (130, 20), so this point is just inside it. The
                // click selects it, which is what enables Delete.
                clickOnCanvas(canvas.Surface(), at(135, 25));
                ASSERT_TRUE(page->DeleteButton()->isEnabled());
                page->DeleteButton()->click();
                QCoreApplication::processEvents();
            }
            clickOk(sheet);
        }, kSheetTimeoutMs);
        ASSERT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
        ASSERT_TRUE(compose.ran());
        std::vector<int> tabOrders;
        // Goes through the records and looks up each control by its ID. The result therefore ties
        // both together: a record without a matching tab order would show as a wrong sequence.
        for (int id : recordIds(screen))
            tabOrders.push_back(screen.FindControlById(id)->m_TabOrder);
        EXPECT_EQ(tabOrders, row.tabOrders) << "the order the editor shows";

        const std::string path = p.dir.file("project/Placed.pmr");
        ASSERT_TRUE(p.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
        const std::string saved = readBytes(path);
        ASSERT_TRUE(p.doc->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
        CPMRScreenBase *again = screenNamed(p, "Placed");
        ASSERT_NE(again, nullptr);
        // The screen is shown and confirmed once more. If the stored tab order differed from what
        // the canvas works out, this OK would change the project and the checks below would fail.
        confirmUnchanged(*p.doc, *again);
        EXPECT_FALSE(p.doc->IsModified());
        ASSERT_TRUE(p.doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
        // The project file byte for byte (compared whole: it is long).
        EXPECT_TRUE(readBytes(path) == saved) << "the saved project file changed: " << path;
    }
}

// The page's language list and its canvas show the language the author chose,
// else the project's default; the sheet's Preview shows the chosen language
// too, but with none chosen the screen's first language.
TEST(CustomScreenPage, ThePreviewShowsTheChosenLanguageElseTheScreensFirst)
{
    // A row sets the project's default language and whether the author picks another one, then
    // says what the list and the preview have to show. In the first row the two differ, which
    // separates the page's rule from the preview's.
    const struct
    {
        const char *name;
        const char *projectDefault;
        // Down in the page's language list, as the author picks the next one.
        bool pickNext;
        const char *listShows;
        const char *previewTitle;
    } rows[] = {
        {"none chosen, German the default", "German", false, "German", "English title"},
        {"German chosen in the list", "English", true, "German", "German title"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        CustomProject p;
        p.addGerman();
        // Exactly the language named in the row becomes the default. This is done before the
        // screen is added, so the screen gets its languages from a project already set up.
        for (const auto &language : p.doc->m_Content.m_Languages)
            language->m_default = language->m_name == row.projectDefault ? 1 : 0;
        CPMRScreenBase &screen = p.addCustom(kCustom, "Shown");
        // A primary value of -1 stands for no language chosen yet. The rows depend on that and on
        // English being the first of the screen's languages, so both are checked before the sheet
        // opens.
        ASSERT_EQ(p.doc->Workspace().m_CurrentDesignLanguage.m_primary, -1);
        ASSERT_EQ(screen.GetLanguages().front()->m_map.m_name, "English");
        for (const auto &table : screen.GetLanguages()) {
            // SetMessage() writes to the selected language, so each one is selected in turn. Every
            // language then has a title naming itself, such as "German title", and the preview's
            // caption tells which language it used.
            screen.m_LanguageManager.SelectLanguageFile(table.get());
            screen.m_LanguageManager.SetMessage("IDS_WINDOW_TITLE",
                                                table->m_map.m_name + " title");
        }
        ScreenPropertyPages pages = pagesWith({});
        ScopedScreenPropertyPages installed(pages);
        std::string listShows;
        std::string canvasShows;
        QString previewCaption;
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsCustom *page = customPage(sheet);
            ASSERT_NE(page, nullptr);
            if (row.pickNext) {
                page->LanguageCombo()->setFocus();
                pressKey(*page->LanguageCombo(), Qt::Key_Down);
            }
            listShows = page->LanguageCombo()->currentText().toStdString();
            // Read while the sheet is open and before the preview is started, so it is the
            // language the page set for its canvas.
            if (const CPMRLanguageFile *shown = screen.m_LanguageManager.GetSelectedLanguage())
                canvasShows = shown->m_map.m_name;
            // The preview runs its own loop: look at its window, then close it.
            QTimer watch;
            // Counts the timer's rounds of 20 ms. Once their sum passes the guard time, a preview
            // window is closed even if it never became visible, and the caption then stays empty
            // and fails the check.
            int ticks = 0;
            QObject::connect(&watch, &QTimer::timeout, &sheet, [&] {
                // A preview that never shows must not hold the test.
                const bool late = ++ticks * 20 > kEventGuardMs;
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (qobject_cast<CScreenCanvasWnd *>(top) && (top->isVisible() || late)) {
                        if (top->isVisible())
                            previewCaption = top->windowTitle();
                        // Ends the preview's loop, so that the click on the Preview button
                        // returns.
                        top->close();
                    }
                }
            });
            watch.start(20);
            // Returns only after the preview was closed, so the timer has to run before this line
            // and can be stopped right after it.
            clickAsUser(*sheet.PreviewButton());
            watch.stop();
            sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
        }, kSheetTimeoutMs);
        EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, screen, {}));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(listShows, row.listShows);
        EXPECT_EQ(canvasShows, row.listShows) << "the page's canvas shows what its list shows";
        // Only the start of the caption is compared, so the window may add something after the
        // title.
        EXPECT_TRUE(previewCaption.startsWith(QString::fromLatin1(row.previewTitle)))
            << previewCaption.toStdString();
    }
}

TEST(CustomScreenPage, AControlDialogCancelledPutsTextsAndRecordsBack)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Dialog");
    bool answer = false;
    int calls = 0;
    // A dialog that changes the control, its record and its text, then
    // answers as the test says.
    const ControlPropertiesHandler dialog = [&](QWidget *parent, CDesignDoc &doc,
                                                CPMRScreenBase &on, CPMRCtrlBase &control) {
        // Counted so that each way of opening the dialog is shown to run it once, and not twice or
        // never.
        ++calls;
        EXPECT_NE(parent, nullptr);
        EXPECT_EQ(&doc, p.doc.get());
        EXPECT_EQ(&on, &screen);
        // The changes cover the control's flags, its rectangle and a text kept by the screen's
        // languages and not by the control, so that putting back only one of these places would
        // show.
        control.m_Visible = 0;
        control.m_Enabled = 0;
        control.SetRect(Rect::fromExtent(1, 2, 30, 40), {0, 0});
        on.m_LanguageManager.SetMessage(control.GetTextMessageId(), "Changed text");
        return answer;
    };
    // The handler refers to `answer` and `calls`, so a test step can change the answer after the
    // pages were made.
    ScreenPropertyPages pages = pagesWith(dialog);
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &sheetWindow) {
        CScreenPropsPropertySheet &sheet = sheetOf(sheetWindow);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        page->PaletteAction(33106)->trigger();
        clickOnCanvas(canvas.Surface(), at(30, 30));
        CPMRCtrlBase *button = lastControl(screen);
        ASSERT_NE(button, nullptr);
        // The screen as the canvas shows it (its windows made again).
        canvas.RefreshLanguage();
        // Taken after the windows were made again, so that the comparisons below see only what the
        // dialog changed.
        const std::string before = xmlOf(screen);

        // Cancel: everything as it was, the same control still selected.
        answer = false;
        QTest::mouseDClick(platformWindow(canvas.Surface()), Qt::LeftButton, Qt::NoModifier,
                           canvas.Surface().mapTo(canvas.window(), at(40, 40)));
        // A first round can deliver a message that posts another one; the second round delivers
        // that. The dialog has to be over before `calls` is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(xmlOf(screen), before);
        // The control is put back in place and not replaced by a new one: the pointer is the same,
        // so pointers held by the editor and its selection stay good.
        EXPECT_EQ(lastControl(screen), button);
        EXPECT_TRUE(button->IsSelected());

        // The context menu's Properties runs the same dialog.
        rightClickOnCanvas(canvas, at(40, 40), [&](QMenu &menu) {
            QAction *properties = menuAction(menu, kCmdProperties);
            ASSERT_NE(properties, nullptr);
            EXPECT_TRUE(properties->isEnabled());
            properties->trigger();
        });
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(xmlOf(screen), before);

        // OK: the changes stay and the list follows.
        answer = true;
        page->PropertiesButton()->click();
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(1, 2, 30, 40));
        EXPECT_EQ(button->m_Enabled, 0);
        EXPECT_EQ(screen.m_LanguageManager.GetMessage(button->GetTextMessageId()),
                  "Changed text");
        EXPECT_EQ(page->ControlCombo()->currentText().toStdString(), button->GetConstantName());
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// Two screens that differ in their style setting go through the same drag of the bottom-right
// handle. One has to follow the mouse and the other has to keep its size.
TEST(CustomScreenPage, TheScreenSizeFollowsItsHandlesOnlyWithAStyleOfItsOwn)
{
    CustomProject p;
    CPMRScreenBase &own = p.addCustom(kCustom, "OwnStyle");
    CPMRScreenBase &themed = p.addCustom(kCustom, "Themed");
    // addCustom() gives every screen a style of its own; this one goes back to the project's
    // theme.
    themed.SetOverrideProjTheme(0);
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    for (CPMRScreenBase *screen : {&own, &themed}) {
        SCOPED_TRACE(screen->m_Name);
        const bool resizable = screen == &own;
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsCustom *page = customPage(sheet);
            ASSERT_NE(page, nullptr);
            CScreenEditorWnd &canvas = *page->Canvas();
            const int width = canvas.Editor().ScreenWidth();
            const int height = canvas.Editor().ScreenHeight();
            // A click on the screen's body selects the screen: its handles show.
            clickOnCanvas(canvas.Surface(), at(250, 200));
            ASSERT_TRUE(canvas.Editor().IsScreenSelected());
            const Rect outer = canvas.Editor().Frame().outer;
            // In surface coordinates, one pixel outside the picture's outer edge, where the handle
            // lies. at() is not used, because it counts from the area inside the frame.
            const QPoint corner(outer.right + 1, outer.bottom + 1);
            if (resizable) {
                dragOnCanvas(canvas.Surface(), corner, corner + QPoint(-100, -50));
                EXPECT_EQ(canvas.Editor().ScreenWidth(), width - 100);
                // The size is kept in two places, in the editor that draws it and in the screen's
                // style that is saved. Both have to follow: the width is 100 less and the height
                // 50 less.
                EXPECT_EQ(screen->GetStyle().m_ScreenW, width - 100);
                EXPECT_EQ(screen->GetStyle().m_ScreenH, height - 50);
                // Dragged past the opposite corner, the screen keeps a size.
                const Rect now = canvas.Editor().Frame().outer;
                // The corner is read anew because the first drag moved it; the old point would
                // miss the handle.
                const QPoint again(now.right + 1, now.bottom + 1);
                dragOnCanvas(canvas.Surface(), again, QPoint(-50, -50));
                EXPECT_GE(screen->GetStyle().m_ScreenW, 1);
                EXPECT_GE(screen->GetStyle().m_ScreenH, 1);
            } else {
                // No tracking: the release on the handle deselects the screen.
                dragOnCanvas(canvas.Surface(), corner, corner + QPoint(-100, -50));
                EXPECT_EQ(canvas.Editor().ScreenWidth(), width);
                // The drag left the screen deselected, so it is selected again before a plain
                // click on the same handle is tried.
                clickOnCanvas(canvas.Surface(), at(250, 200));
                ASSERT_TRUE(canvas.Editor().IsScreenSelected());
                clickOnCanvas(canvas.Surface(), corner);
                EXPECT_EQ(canvas.Editor().ScreenWidth(), width);
                EXPECT_EQ(screen->GetStyle().m_ScreenH, height);
                EXPECT_FALSE(canvas.Editor().IsScreenSelected());
            }
            clickOk(sheet);
        }, kSheetTimeoutMs);
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
    }
}

// Covers the links between the list, the canvas, the language selector and the Actions page, with
// two controls on one screen.
TEST(CustomScreenPage, TheListSelectsByNameAndTheLanguageReloadsTheCanvas)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Names");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        page->PaletteAction(33106)->trigger();
        clickOnCanvas(canvas.Surface(), at(20, 20));
        CPMRCtrlBase *button = lastControl(screen);
        page->PaletteAction(33093)->trigger();
        clickOnCanvas(canvas.Surface(), at(20, 80));
        CPMRCtrlBase *box = lastControl(screen);
        // The second control must be a new one. Were it the button again, the checks of which of
        // the two is selected would say nothing.
        ASSERT_TRUE(button && box && box != button);
        // Picking a name selects its control; the prompt selects none.
        QComboBox *list = page->ControlCombo();
        const int buttonRow = list->findText(QString::fromStdString(button->GetConstantName()));
        // findText() gives -1 for a missing name, and row 0 is the prompt, so only a row above 0
        // belongs to a control.
        ASSERT_GT(buttonRow, 0);
        list->setCurrentIndex(buttonRow);
        // Setting the index from code does not send activated(), which a choice by the user does.
        // The signal is therefore sent by hand after the index has changed, in the order the
        // user's choice would give.
        emit list->activated(buttonRow);
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->IsSelected());
        EXPECT_FALSE(box->IsSelected());
        EXPECT_EQ(list->currentIndex(), buttonRow);
        EXPECT_EQ(labels(*page)[1], "Y: 20");
        list->setCurrentIndex(0);
        emit list->activated(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(canvas.Editor().GetFirstSelectedControl(), nullptr);
        EXPECT_FALSE(page->DeleteButton()->isEnabled());

        // Another language in the selector shows the controls' texts in it.
        const std::string id = button->GetTextMessageId();
        CLanguageSelectorComboBox *languages = page->LanguageCombo();
        const int german = languages->findText(QStringLiteral("German"));
        ASSERT_GE(german, 0);
        // The German text is stored before the language is chosen, so that the canvas finds it
        // when it reloads. Selecting the language here only tells the manager where to write.
        for (const auto &table : screen.GetLanguages()) {
            if (table->m_map.m_name == "German") {
                screen.m_LanguageManager.SelectLanguageFile(table.get());
                screen.m_LanguageManager.SetMessage(id, "Knopf");
            }
        }
        languages->setFocus();
        // One key press moves the selector by one row, towards German from either side. The ASSERT
        // after it makes sure that German really was the next row.
        pressKey(*languages, languages->currentIndex() < german ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(languages->currentIndex(), german);
        // The window is asked for again and not kept from before, because a change of language
        // reloads the canvas and its windows.
        ASSERT_NE(button->GetWnd(), nullptr);
        EXPECT_EQ(button->GetWnd()->GetWindowText(), "Knopf");
        EXPECT_EQ(p.doc->Workspace().m_CurrentDesignLanguage.m_name, "German");

        // Leaving the page gives the Actions page the new controls' names.
        sheet.SetActivePage(1);
        bool named = false;
        // The list of names is filled when the Settings page is left, so it is read only after the
        // other page was made active.
        ASSERT_NE(screen.m_ActionEditorObjects, nullptr);
        for (const auto &object : *screen.m_ActionEditorObjects)
            named = named || object->m_name == box->GetConstantName();
        EXPECT_TRUE(named);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// A copy of a screen through its archive form, as the preview takes one.
std::unique_ptr<CPMRScreenBase> copyOf(CPMRScreenBase &screen)
{
    // The inner block ends the storing archive before the bytes are read, so that nothing is still
    // held back in it. The loading archive then reads from a second file made of those bytes,
    // which starts at the beginning.
    MemoryFile file;
    {
        Archive ar(file, Archive::Store);
        screen.Serialize(ar);
    }
    std::unique_ptr<CPMRScreenBase> copy = CreateScreenOfType(screen.m_Type, 0);
    // A screen made by the factory may come with content of its own. It is emptied first, so that
    // everything in the copy was read from the archive.
    copy->Clear();
    MemoryFile image(std::string(file.bytes()));
    Archive ar(image, Archive::Load);
    copy->Serialize(ar);
    return copy;
}

// The same screen is compared with two stored pictures, one of the editor's canvas and one of the
// preview. The first includes the tracker around the selected check box.
TEST(CustomScreenPage, TheEditorShowsTheScreenAsThePreviewDoes)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Composed");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        // A row whose two points are equal is a plain click and gives the default size; the others
        // draw a band. The group box comes before the controls that lie inside it.
        const struct
        {
            int command;
            QPoint from;
            QPoint to;
        } placed[] = {
            {33111, {20, 15}, {300, 35}},   // static text
            {33098, {20, 45}, {300, 170}},  // group box
            {33106, {35, 70}, {35, 70}},    // push button
            {33093, {35, 105}, {35, 105}},  // check box
            {33108, {35, 135}, {35, 135}},  // radio button
            {33097, {320, 45}, {470, 66}},  // edit field
            {33105, {20, 190}, {470, 210}}, // progress bar
            {33101, {320, 80}, {470, 170}}, // list box
        };
        for (const auto &row : placed) {
            page->PaletteAction(row.command)->trigger();
            dragOnCanvas(canvas.Surface(), at(row.from.x(), row.from.y()),
                         at(row.to.x(), row.to.y()));
        }
        // The check box selected: its tracker shows.
        clickOnCanvas(canvas.Surface(), at(40, 110));
        ASSERT_NE(canvas.Editor().GetFirstSelectedControl(), nullptr);
        expectMatchesGolden(grabActive(canvas), "custom_screen_editor");
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    ASSERT_TRUE(driver.ran());

    QtScreenController::ScreenList list;
    // Copied after OK, so the preview gets the composed screen, while the project's own screen is
    // not handed to the controller.
    list.push_back(copyOf(screen));
    const CPMRLanguageMap &current = p.doc->Workspace().m_CurrentDesignLanguage;
    // The copy is set to the language the design workspace holds after the sheet, so that both
    // pictures show the same texts.
    list.back()->m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    // Declared before the controller and so destroyed after it, as is the list. The controller can
    // still refer to both while it shuts down.
    QWidget owner;
    QtScreenController controller;
    ASSERT_EQ(controller.Run(&list, &owner, {}, true), 0);
    ASSERT_NE(controller.Canvas(), nullptr);
    expectMatchesGolden(grabActive(*controller.Canvas()), "custom_screen_preview");
    controller.Close();
}

// Once the canvas is scrolled, a control's stored rectangle and its window on the surface differ
// by the scroll position. Inserting, dragging and cancelling are each checked in both.
TEST(CustomScreenPage, OnAScrolledCanvasControlsLandWhereTheirTrackersAre)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Scrolled");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        // Keeps customPage() from enlarging the sheet; it is made smaller here, so that a vertical
        // scroll bar is needed.
        CScreenPropsCustom *page = customPage(sheet, false);
        ASSERT_NE(page, nullptr);
        sheet.resize(640, 520);
        QCoreApplication::processEvents();
        CScreenEditorWnd &canvas = *page->Canvas();
        QWidget &surface = canvas.Surface();
        const EditorFrame &frame = canvas.Editor().Frame();
        // The canvas is smaller than the dialog picture and its margin.
        ASSERT_LT(surface.height(), frame.content.cy);
        QScrollBar *bar = canvas.VerticalBar();
        ASSERT_TRUE(bar->isVisible());
        // The bar runs from 0 to the part that does not fit. With a content 600 high and 400 of it
        // visible, the maximum would be 200.
        EXPECT_EQ(bar->maximum(), frame.content.cy - canvas.Editor().Scroll().Vertical().page);
        EXPECT_EQ(bar->singleStep(), ScrollState::kLineStep);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const int scrolled = canvas.Editor().ScrollPos().y;
        // One step moves by a line, or by less when the rest is shorter than that.
        EXPECT_EQ(scrolled, std::min(ScrollState::kLineStep, bar->maximum()));
        ASSERT_GT(scrolled, 0);

        // A click inserts at the point plus the scroll position; the window
        // lies at its display rectangle less the scroll position.
        page->PaletteAction(33106)->trigger();
        const QPoint click = at(30, 100);
        clickOnCanvas(surface, click);
        CPMRCtrlBase *button = lastControl(screen);
        ASSERT_NE(button, nullptr);
        // The click is at y 100 of the visible area, so the stored place is 100 plus the scrolled
        // distance, while the window below stays exactly at the click.
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(30, 100 + scrolled, 90, 25));
        ASSERT_NE(button->GetWnd(), nullptr);
        EXPECT_EQ(button->GetWnd()->GetWindowRect(),
                  Rect::fromExtent(click.x(), click.y(), 90, 25));

        // The labels read the same during a drag as after it.
        std::string live;
        QObject::connect(&canvas, &CScreenEditorWnd::trackingRect, page,
                         [&] { live = labels(*page)[0] + labels(*page)[1]; });
        // The mouse travels (20, 10), which leads from x 30 to 50 and from y 100 to 110, plus the
        // scroll position in the stored rectangle.
        dragOnCanvas(surface, click + QPoint(10, 10), click + QPoint(30, 20));
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(50, 110 + scrolled, 90, 25));
        EXPECT_EQ(live, labels(*page)[0] + labels(*page)[1]);
        EXPECT_EQ(button->GetWnd()->GetWindowRect(),
                  Rect::fromExtent(click.x() + 20, click.y() + 10, 90, 25));

        // The right button cancels a drag as Escape does (its release then
        // asks for the context menu, closed here).
        const Rect before = button->GetRect();
        canvas.contextMenuShown = [](QMenu &menu) {
            QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
        };
        QWindow *window = platformWindow(surface);
        const auto map = [&](QPoint q) { return surface.mapTo(surface.window(), q); };
        // Shows that the tracker really started. Without this check the unchanged rectangle at the
        // end would also pass if no drag had taken place.
        bool done = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            // The same polling as in dragOnCanvas(), written out here because the loop has to end
            // by a press of the right button and not by releasing the left one.
            if (!CScreenEditorRectTracker::Active())
                return;
            poll.stop();
            QTest::mouseMove(window, map(click + QPoint(90, 60)));
            QTest::mousePress(window, Qt::RightButton, Qt::NoModifier,
                              map(click + QPoint(90, 60)));
            done = true;
        });
        poll.start();
        // The button now starts at (20, 10) from `click`, so this press is 5 pixels inside it and
        // begins a move.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, map(click + QPoint(25, 15)));
        QCoreApplication::processEvents();
        poll.stop();
        EXPECT_TRUE(done);
        // Both buttons are released after the loop has ended, so that neither counts as held down
        // in the steps that follow. The release of the right one opens the menu that the hook
        // closes.
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, map(click + QPoint(90, 60)));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, map(click + QPoint(90, 60)));
        QCoreApplication::processEvents();
        canvas.contextMenuShown = nullptr;
        EXPECT_EQ(button->GetRect(), before);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// Uses a Custom Progress screen, so that the menu and the band are also tried on the second of the
// two types.
TEST(CustomScreenPage, TheContextMenuAddsAtTheRightClickAndAnEscapedBandGivesTheDefaultSize)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustomProgress, "Menu");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sheet.ActiveHelpKey(), "CUSTOM_PROGRESS_SCREEN_PROPERTIES");
        CScreenEditorWnd &canvas = *page->Canvas();
        // On an empty spot: the Add commands only, Paste without the format.
        rightClickOnCanvas(canvas, at(120, 90), [&](QMenu &menu) {
            const std::vector<int> commands{33129, 33106, 33093, 33094, 33097, 33098, 33101,
                                            33105, 33108, 33109, 33110, 33111};
            for (int command : commands) {
                QAction *add = menuAction(menu, command);
                ASSERT_NE(add, nullptr) << command;
                EXPECT_TRUE(add->isEnabled()) << command;
            }
            // Nothing is selected, and the fixture emptied the clipboard, so these commands have
            // nothing to work on.
            for (int command : {kCmdBringForward, kCmdBringToFront, kCmdSendBackward,
                                kCmdSendToBack, kCmdProperties, kCmdCut, kCmdCopy, kCmdDelete,
                                kCmdPaste})
                EXPECT_FALSE(menuAction(menu, command)->isEnabled()) << command;
            EXPECT_TRUE(menuAction(menu, kCmdCut)->text().endsWith(QStringLiteral("Ctrl+X")));
            menuAction(menu, 33101)->trigger();
        });
        CPMRCtrlBase *list = lastControl(screen);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetType(), 11);
        const Size size = list->GetDefaultSize();
        // The right click at (120, 90) gives the place, although the command is chosen later from
        // the menu with the mouse elsewhere.
        EXPECT_EQ(list->GetRect(), Rect::fromExtent(120, 90, size.cx, size.cy));
        EXPECT_EQ(page->ControlCombo()->currentText().toStdString(), list->GetConstantName());

        // Escape while drawing a band: the control gets its default size.
        page->PaletteAction(33106)->trigger();
        dragOnCanvas(canvas.Surface(), at(300, 40), at(400, 120), true);
        CPMRCtrlBase *button = lastControl(screen);
        ASSERT_NE(button, list);
        // The band was 100 by 80 when Escape came. Its size is dropped and the place of the press
        // kept, so the button is 90 by 25 at (300, 40).
        EXPECT_EQ(button->GetRect(), Rect::fromExtent(300, 40, 90, 25));
        // A band drawn up and to the left: the default size at the press.
        page->PaletteAction(33106)->trigger();
        dragOnCanvas(canvas.Surface(), at(300, 200), at(250, 150));
        // The release at (250, 150) lies above and to the left of the press, so the band has no
        // positive size. The press gives the corner here too, not the release.
        EXPECT_EQ(lastControl(screen)->GetRect(), Rect::fromExtent(300, 200, 90, 25));

        // Delete on the page takes the selected control away.
        page->DeleteButton()->click();
        // A list box and two buttons were inserted; the last button was still selected and is the
        // one that went.
        EXPECT_EQ(controlIds(screen).size(), 2u);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}

// A drag of the tracker in a window of its own, given from inside its loop.
bool dragTracker(CScreenEditorRectTracker &tracker, QWidget &window, QPoint press, QPoint by)
{
    // Works like dragOnCanvas(), but calls Track() directly instead of sending the press. There
    // are no canvas and no controls in between, so the tracker is tested alone.
    QWindow *platform = platformWindow(window);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!CScreenEditorRectTracker::Active())
            return;
        poll.stop();
        // `press` and `by` are in the coordinates of the window, which has to be a top-level one
        // here, since the points are not mapped.
        QTest::mouseMove(platform, press + by / 2);
        QTest::mouseMove(platform, press + by);
        QTest::mouseRelease(platform, Qt::LeftButton, Qt::NoModifier, press + by);
    });
    poll.start();
    // Stays inside until the release from the timer ends the loop. If the press misses the tracker
    // it returns false at once, and the timer goes with this function without ever having fired.
    return tracker.Track(window, {press.x(), press.y()});
}

TEST(EditorRectTracker, EachPartDragsItsEdgesAndAResizeKeepsTheMinimum)
{
    ASSERT_NE(testApplication(), nullptr);
    QWidget window;
    window.resize(400, 300);
    window.show();
    // The tracker's loop lives on mouse input, which a window takes reliably only when it is on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, pm::test::kEventGuardMs));
    // Left, top, right and bottom, so the rectangle is 60 wide and 40 high.
    const Rect start{100, 100, 160, 140};
    // The part that is pressed, the distance the mouse travels and the rectangle expected from it.
    // An edge ignores the travel along its own direction: the right edge moved by (10, 5) takes
    // only the 10.
    struct Row
    {
        int part;
        QPoint by;
        Rect expected;
        const char *why;
    };
    const Row rows[] = {
        {kTrackTopLeft, {10, 5}, {110, 105, 160, 140}, "top-left handle"},
        {kTrackTopRight, {10, 5}, {100, 105, 170, 140}, "top-right handle"},
        {kTrackBottomRight, {10, 5}, {100, 100, 170, 145}, "bottom-right handle"},
        {kTrackBottomLeft, {10, 5}, {110, 100, 160, 145}, "bottom-left handle"},
        {kTrackTop, {10, 5}, {100, 105, 160, 140}, "top edge"},
        {kTrackRight, {10, 5}, {100, 100, 170, 140}, "right edge"},
        {kTrackBottom, {10, 5}, {100, 100, 160, 145}, "bottom edge"},
        {kTrackLeft, {10, 5}, {110, 100, 160, 140}, "left edge"},
        {kTrackMiddle, {10, 5}, {110, 105, 170, 145}, "inside: a move"},
        {kTrackBottomRight, {-100, -100}, {100, 100, 108, 108}, "the minimum of a resize"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CScreenEditorRectTracker tracker(Rect{}, start, nullptr);
        // A point on the part.
        QPoint press(-1, -1);
        // Looks for the first point that the tracker itself assigns to the part. The search starts
        // 6 pixels outside the rectangle because the handles lie around it. `break` leaves the
        // inner loop only; the condition on press.x() ends the outer one.
        for (int y = start.top - 6; y < start.bottom + 6 && press.x() < 0; ++y) {
            for (int x = start.left - 6; x < start.right + 6; ++x) {
                if (tracker.HitTest({x, y}) == row.part) {
                    press = {x, y};
                    break;
                }
            }
        }
        ASSERT_GE(press.x(), 0);
        EXPECT_TRUE(dragTracker(tracker, window, press, row.by));
        // In the last row the corner would go to (60, 40), past the opposite one. It stops 8
        // pixels from it in both directions, at (108, 108).
        EXPECT_EQ(tracker.m_rect, row.expected);
    }
    // Bounds shift a moved rectangle back inside and clip a resized one.
    CScreenEditorRectTracker bounded(Rect{0, 0, 200, 200}, start, nullptr);
    EXPECT_TRUE(dragTracker(bounded, window, {130, 120}, {100, 0}));
    // The move would reach from 200 to 260. With the bounds ending at 200 it is shifted back by
    // 60, to 140 and 200, and stays 60 wide.
    EXPECT_EQ(bounded.m_rect, (Rect{140, 100, 200, 140}));
    // Goes on with the moved rectangle, whose bottom-right corner is now (200, 140), and presses
    // one pixel beyond it. The corner would go to (250, 220) and is cut at (200, 200), while the
    // top-left corner stays.
    EXPECT_TRUE(dragTracker(bounded, window, {201, 141}, {50, 80}));
    EXPECT_EQ(bounded.m_rect, (Rect{140, 100, 200, 200}));
    // A press off the tracker starts nothing.
    EXPECT_FALSE(bounded.Track(window, {10, 10}));
}

// The text reaches the HTML view later than the window is made, so the test waits for the
// control's pending mark to go before it reads the view.
TEST(CustomScreenPage, AnHtmlScrollingTextShowsItsTextOnceItsPageIsReady)
{
    CustomProject p;
    CPMRScreenBase &screen = p.addCustom(kCustom, "Html");
    ScreenPropertyPages pages = pagesWith({});
    ScopedScreenPropertyPages installed(pages);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsCustom *page = customPage(sheet);
        ASSERT_NE(page, nullptr);
        CScreenEditorWnd &canvas = *page->Canvas();
        page->PaletteAction(33109)->trigger();
        clickOnCanvas(canvas.Surface(), at(20, 20));
        auto *text = dynamic_cast<CPMRCtrlScrollingText *>(lastControl(screen));
        ASSERT_NE(text, nullptr);
        // These are set directly on the control, without its dialog, so the window already on the
        // canvas does not know of them until it is made again.
        text->m_IsHTML = 1;
        text->m_SpecifyType = 1;
        screen.m_LanguageManager.SetMessage(text->GetTextMessageId(), "Plain words");
        // The windows made again: the view asks for its text when ready.
        canvas.RefreshLanguage();
        // Fetched after the reload, since the window of before is gone. The cast also shows that
        // the HTML kind of view was made.
        auto *view = dynamic_cast<QTextBrowser *>(text->GetBrowserWindow());
        ASSERT_NE(view, nullptr);
        (void)QTest::qWaitFor([text] { return !text->m_bHtmlPending; },
                              pm::test::kEventGuardMs);
        // The result of the wait is not used: if the time ran out, this comparison and the next
        // one report it with the values found.
        EXPECT_EQ(view->toPlainText().trimmed().toStdString(), "Plain words");
        EXPECT_EQ(text->m_bHtmlPending, 0);
        clickOk(sheet);
    }, kSheetTimeoutMs);
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, {}));
    EXPECT_TRUE(driver.ran());
}
