// The custom-screen editor's model on a Custom screen, without a window:
// insertion, hit test, selection, moves, deletion, z-order, the control
// clipboard and the backup around a control's property dialog.
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"

#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pm;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;

namespace {

// Drives the custom-screen editor's model on a fresh Custom screen with fake windows, fake project
// services and an in-memory clipboard. A typical test inserts controls through the fixture, runs
// editor commands and then compares places that must agree: the screen's control list, the records
// found by control ID, and the notices the editor sent. The notices are logged in order, so a test
// clears the log just before the call whose notices it checks. Where a whole object matters, its
// serialized bytes are compared before and after.
struct Notice
{
    char kind;  // 's' selection, 'r' rectangle, 'd' dialog closed
    // Null for a closed dialog, and also for the selection notice that follows an insertion or a
    // deletion.
    CPMRCtrlBase *control;
    // Carries the flag of a selection notice; the recorder stores false for the other two kinds.
    bool refill;

    // Compares member by member, the control by address, so that whole logs can be checked with
    // one EXPECT_EQ.
    bool operator==(const Notice &) const = default;
};

// Turns the editor's callbacks into a list of plain values, which lets a test check their order
// and number as well as their content.
class RecordedNotices : public CustomEditorNotices
{
public:
    void SelectionChanged(CPMRCtrlBase *control, bool refill) override
    {
        log.push_back({'s', control, refill});
    }
    void ControlRectChanged(CPMRCtrlBase *control) override
    {
        log.push_back({'r', control, false});
    }
    void ControlDialogClosed() override { log.push_back({'d', nullptr, false}); }

    std::vector<Notice> log;
};

// Gives the screen a selected language table. Tests read and change control texts through the
// language manager, so the table has to be there before the first insertion.
void addEnglish(CPMRScreenBase &screen)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = "English";
    table->m_map.m_primary = 9;
    table->m_map.m_default = 1;
    screen.AddLanguage(std::move(table));
    // The table was moved into the screen, so the local pointer is empty by now and the address
    // has to come from the screen's own list.
    screen.m_LanguageManager.SelectLanguageFile(screen.GetLanguages().back().get());
}

// Stores the object into memory and returns the bytes. Two equal results mean that nothing
// Serialize writes has changed, without naming the members one by one; a member it does not write
// goes unnoticed.
std::string bytesOf(ArchiveObject &object)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    object.Serialize(ar);
    // Copied into a string because the memory file ends with this function.
    return std::string(file.bytes());
}

// Lists control IDs in list order. The tests' first button gets ID 121, and the limit keeps the
// screen's footer buttons out of the result.
std::vector<int> listIds(CPMRScreenBase &screen)
{
    std::vector<int> ids;
    for (const auto &c : screen.GetControlList()) {
        if (c->m_ID >= 121)
            ids.push_back(c->m_ID);
    }
    return ids;
}

// Gives the IDs in record order, which is kept apart from the control list: the z-order commands
// move a record the opposite way to its control.
std::vector<int> recordIds(const CustomCtrlRecords &records)
{
    std::vector<int> ids;
    for (const auto &r : records.GetCustomCtrls())
        ids.push_back(r->GetID());
    return ids;
}

// Members are built in the order declared and destroyed in reverse. The fakes therefore stand
// before the screen and outlive it, and the editor, which refers to the screen and the notices,
// comes last.
class CustomEditor : public ::testing::Test
{
protected:
    // Runs after the members are built, so the editor already exists when the language is added.
    CustomEditor() { addEnglish(screen); }

    // A client point on the area at control coordinates (x, y).
    Point at(int x, int y) const
    {
        // Control coordinates count from the area's corner and ignore scrolling, so the corner is
        // added and the scroll position taken off.
        const Rect area = editor.Frame().area;
        return {area.left + x - editor.ScrollPos().x, area.top + y - editor.ScrollPos().y};
    }
    // Inserts the way the palette does, by choosing a tool and handing over a client rectangle.
    // Equal corners stand for a click, which gives the tool's default size. The new control is
    // left selected; null comes back for a tool that has no control.
    CPMRCtrlBase *insert(const char *tool, Rect controlRect)
    {
        editor.SetTool(tool);
        const Point a = at(controlRect.left, controlRect.top);
        const Point b = at(controlRect.right, controlRect.bottom);
        return editor.InsertWithTool({a.x, a.y, b.x, b.y});
    }

    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    MemoryClipboard memory;
    ScopedClipboard useClipboard{memory};
    CPMRScreenCustom screen;
    RecordedNotices notices;
    CustomScreenEditor editor{screen, &notices};
};

} // namespace

// Follows an insertion from tool to finished control. A click takes the type's default size, a
// very small band grows to 10 pixels a side, and the result is pushed inside the screen.
TEST_F(CustomEditor, InsertionWithThePalette)
{
    struct Row
    {
        const char *tool;
        // In control coordinates, as is the expected rectangle below.
        Rect band;
        int type;
        Rect placed;
        const char *why;
    };
    // In the last row a 90 x 25 button at (480, 350) would end at (570, 375). The screen is 497 x
    // 362, so the left edge goes back to 497 - 90 = 407 and the top to 362 - 25 = 337.
    const Row rows[] = {
        {"PushButton", {40, 30, 40, 30}, 1, {40, 30, 130, 55}, "a click: 90 x 25"},
        {"CheckBox", {40, 80, 45, 83}, 10, {40, 80, 50, 90}, "a 5 x 3 band: 10 x 10"},
        {"Text", {200, 100, 150, 60}, 2, {200, 100, 375, 150},
         "drawn up and left: the default size at the press point"},
        {"ListBox", {10, 10, 60, 70}, 11, {10, 10, 60, 70}, "a band stands"},
        {"PushButton", {480, 350, 480, 350}, 1, {407, 337, 497, 362},
         "a click near the edge: pushed inside"},
    };
    for (const Row &row : rows) {
        // Chosen again for each row, because an insertion switches insert mode off.
        editor.SetTool(row.tool);
        ASSERT_TRUE(editor.IsInsertMode());
        const Point a = at(row.band.left, row.band.top);
        // The tracker leaves a band drawn up or left empty at the press point.
        const Point b = row.band.right < row.band.left ? a : at(row.band.right, row.band.bottom);
        notices.log.clear();
        CPMRCtrlBase *c = editor.InsertWithTool({a.x, a.y, b.x, b.y});
        ASSERT_NE(c, nullptr) << row.why;
        EXPECT_FALSE(editor.IsInsertMode()) << row.why;
        EXPECT_EQ(c->m_Type, row.type) << row.why;
        EXPECT_EQ(c->GetRect(), row.placed) << row.why;
        EXPECT_EQ(screen.FindCtrlInfo(c->m_ID)->GetRect(), row.placed) << "record follows";
        EXPECT_EQ(editor.SelectedControls(), std::vector<CPMRCtrlBase *>{c}) << row.why;
        EXPECT_TRUE(c->IsDesignMode());
        ASSERT_FALSE(notices.log.empty());
        // Only the last notice is checked, so others may come before it.
        EXPECT_EQ(notices.log.back(), (Notice{'s', nullptr, true})) << "the page refills";
    }
    // The message key is the constant name with IDS_ in front, and insertion has already filled in
    // a default text.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_BUTTON_01"), "Button 01");
    // Names come in order of insertion and are numbered per type: the second button is 02 although
    // three other controls were placed between the two.
    EXPECT_EQ(editor.ControlNames(2),
              (std::vector<std::string>{"CTRL_BUTTON_01", "CTRL_CHECK_BOX_01",
                                        "CTRL_STATICTEXT_LABEL_01", "CTRL_LIST_BOX_01",
                                        "CTRL_BUTTON_02"}))
        << "footer buttons are left out";
}

// Tool names are matched by case, so "pushbutton" fails where "PushButton" works. The other three
// names have no control type behind them.
TEST_F(CustomEditor, ToolsWithoutAControlInsertNothing)
{
    const std::size_t before = screen.GetControlList().size();
    for (const char *tool : {"pushbutton", "Line", "Bitmap", "VolumeCostList"}) {
        EXPECT_EQ(insert(tool, {10, 10, 10, 10}), nullptr) << tool;
        EXPECT_FALSE(editor.IsInsertMode()) << "insert mode goes off all the same";
    }
    editor.SetTool("Pointer");
    EXPECT_FALSE(editor.IsInsertMode());
    EXPECT_EQ(screen.GetControlList().size(), before);
    // Shows that a refused insertion leaves no record behind either.
    EXPECT_TRUE(screen.GetCustomCtrls().empty());
}

// The two list boxes overlap from (60, 60) to (110, 110), so (80, 80) lies in both and (20, 20) in
// the first alone.
TEST_F(CustomEditor, HitTestFindsTheLaterControlAndNeverAFooterButton)
{
    CPMRCtrlBase *first = insert("ListBox", {10, 10, 110, 110});
    CPMRCtrlBase *second = insert("ListBox", {60, 60, 160, 160});
    // Insertion leaves the second box selected, and a selected control can answer with a different
    // hit code.
    editor.DeselectAll();
    CPMRCtrlBase *hit = nullptr;
    EXPECT_EQ(editor.HitTest(at(80, 80), &hit), kHitControl);
    EXPECT_EQ(hit, second) << "the later control lies on top";
    EXPECT_EQ(editor.HitTest(at(20, 20), &hit), kHitControl);
    EXPECT_EQ(hit, first);

    editor.Select(first);
    EXPECT_EQ(editor.HitTest(at(80, 80), &hit), kHitControl) << "the later still wins";
    EXPECT_EQ(hit, second);
    // The point is 2 pixels up and left of the box's corner at (10, 10). It counts as a hit only
    // because a selected control has handles there.
    EXPECT_EQ(editor.HitTest(at(8, 8), &hit), kHitSelectedControl) << "a handle outside";
    EXPECT_EQ(hit, first);
    EXPECT_EQ(editor.HitTest(at(300, 300), &hit), kHitScreen);
    // A miss also resets the output pointer, which still held the first box.
    EXPECT_EQ(hit, nullptr);
    // These two points are plain client coordinates, since they lie off the area that at() maps
    // to.
    EXPECT_EQ(editor.HitTest({1, 1}, &hit), kHitWindowFrame);
    EXPECT_EQ(editor.HitTest({510, 5}, &hit), kHitNothing);

    // The footer buttons: never hit, selected or listed.
    int footers = 0;
    for (const auto &c : screen.GetControlList()) {
        auto *button = dynamic_cast<CPMRCtrlButton *>(c.get());
        if (!button || !button->IsFooterButton())
            continue;
        ++footers;
        // Puts the footer button right under the test point, so that a miss comes from what the
        // button is and not from where it lies.
        button->m_Rect = {200, 200, 290, 225};
        button->m_Offset = editor.Frame().area.topLeft();
        EXPECT_EQ(editor.HitTest(at(210, 210), &hit), kHitScreen);
        editor.ClickSelect(at(210, 210));
        EXPECT_FALSE(button->IsSelected());
        // Goes past the hit test and names the button directly; selection must refuse it by
        // itself.
        editor.Select(button);
        EXPECT_FALSE(button->IsSelected());
    }
    // Without a footer button the loop above would check nothing and still pass.
    EXPECT_GT(footers, 0);

    // The resize handles react only around the outer frame, and inside it controls keep their
    // hits.
    editor.SetScreenSelected(true);
    const Rect outer = editor.Frame().outer;
    EXPECT_EQ(editor.HitTest({outer.right + 1, outer.bottom + 1}, &hit), kHitScreenSizeHandle);
    EXPECT_EQ(editor.HitTest(at(80, 80), &hit), kHitControl) << "the middle is no handle";
}

// Left click and right press share the rule that either the screen or one control ends up
// selected. A right press also drops the chosen tool and remembers its point for a later insertion
// or paste.
TEST_F(CustomEditor, ClickAndRightPressSelectOneThing)
{
    CPMRCtrlBase *c = insert("PushButton", {10, 10, 10, 10});
    // The button covers (10, 10) to (100, 35), so this click lands on the empty screen.
    editor.ClickSelect(at(300, 300));
    EXPECT_EQ(editor.GetFirstSelectedControl(), nullptr);
    EXPECT_TRUE(editor.IsScreenSelected());
    editor.SetTool("Text");
    editor.RightPress(at(20, 20));
    EXPECT_FALSE(editor.IsInsertMode());
    EXPECT_FALSE(editor.IsScreenSelected());
    EXPECT_EQ(editor.GetFirstSelectedControl(), c);
    EXPECT_EQ(editor.LastRightClick(), at(20, 20));
    editor.RightPress(at(200, 200));
    CPMRCtrlBase *added = editor.InsertAtLastRightClick(10);
    ASSERT_NE(added, nullptr);
    // The check box starts at the right-click point and takes its default size of 90 x 18.
    EXPECT_EQ(added->GetRect(), (Rect{200, 200, 290, 218}));
    EXPECT_TRUE(editor.SelectByConstantName("CTRL_BUTTON_01"));
    EXPECT_EQ(editor.SelectedControls(), std::vector<CPMRCtrlBase *>{c});
    // The lookup depends on case, and a name that is not found still clears the earlier selection.
    EXPECT_FALSE(editor.SelectByConstantName("ctrl_button_01"));
    EXPECT_EQ(editor.GetFirstSelectedControl(), nullptr);
}

// Changing the screen size moves controls first and shrinks them only when they cannot fit.
// Control, record and the size in the screen's style have to change together.
TEST_F(CustomEditor, ClampKeepsControlsInsideTheScreen)
{
    CPMRCtrlBase *c = insert("ListBox", {300, 200, 480, 340});
    editor.SetScreenSize(400, 300);
    // The box is 180 x 140. Its right edge is 80 past 400 and its bottom 40 past 300, so it moves
    // by that much and keeps its size.
    EXPECT_EQ(c->GetRect(), (Rect{220, 160, 400, 300}));
    EXPECT_EQ(screen.FindCtrlInfo(c->m_ID)->GetRect(), c->GetRect());
    EXPECT_EQ(screen.GetStyle().m_ScreenW, 400);
    EXPECT_EQ(screen.GetStyle().m_ScreenH, 300);
    editor.SetScreenSize(100, 50);
    EXPECT_EQ(c->GetRect(), (Rect{0, 0, 100, 50})) << "larger than the screen: shrunk";

    // The screen-size tracker dragged to nothing still leaves a screen.
    editor.SetScreenSizeFromWindowRect({0, 0, 2, 2});
    // Width and height stop at 1, so there is still room for a control of one pixel.
    EXPECT_EQ(editor.ScreenWidth(), 1);
    EXPECT_EQ(editor.ScreenHeight(), 1);
    EXPECT_EQ(screen.GetStyle().m_ScreenW, 1);
    EXPECT_EQ(c->GetRect(), (Rect{0, 0, 1, 1}));
}

// A drag arrives as a display rectangle and an arrow key as a direction and a step. Both end in
// the same limits, and the record follows the control.
TEST_F(CustomEditor, DraggedRectanglesAndArrowKeys)
{
    CPMRCtrlBase *c = insert("PushButton", {10, 10, 10, 10});
    notices.log.clear();
    const Rect display = editor.DisplayRect(*c);
    // An unchanged rectangle returns false and sends no notice, so a mere click does not count as
    // an edit.
    EXPECT_FALSE(editor.ApplyTrackedRect(*c, display)) << "a click without a move";
    EXPECT_TRUE(notices.log.empty());
    // The button at (10, 10, 100, 35) would go to (-40, 15, 50, 40). The adjustment stops it at
    // the left edge with its width of 90 kept, hence (0, 15, 90, 40).
    Rect moved = display.offsetBy(-50, 5);
    AdjustTrackedRect(kTrackMiddle, moved, editor.TrackerBounds());
    ASSERT_TRUE(editor.ApplyTrackedRect(*c, moved));
    EXPECT_EQ(c->GetRect(), (Rect{0, 15, 90, 40}));
    EXPECT_EQ(screen.FindCtrlInfo(c->m_ID)->GetRect(), c->GetRect());
    EXPECT_EQ(notices.log, (std::vector<Notice>{{'r', c, false}}));

    // The rows are not independent: each starts from the rectangle the row before it left behind.
    struct Key
    {
        int direction;
        int step;
        Rect after;
        bool moved;
    };
    // Directions are 0 up, 1 right, 2 down and 3 left. A step that reaches too far is cut short
    // and still counts as a move: from top 5, ten pixels up stops at 0. False means that the
    // rectangle did not change.
    const Key keys[] = {
        {3, 1, {0, 15, 90, 40}, false},     // left at the edge
        {0, 10, {0, 5, 90, 30}, true},      // Shift+Up
        {0, 10, {0, 0, 90, 25}, true},      // stops at the top
        {1, 1, {1, 0, 91, 25}, true},
        {2, 400, {1, 337, 91, 362}, true},  // stops at the bottom
        {1, 500, {407, 337, 497, 362}, true},
        {7, 1, {407, 337, 497, 362}, false}, // no such direction
    };
    for (const Key &key : keys) {
        EXPECT_EQ(editor.MoveSelection(key.direction, key.step), key.moved) << key.direction;
        EXPECT_EQ(c->GetRect(), key.after) << key.direction;
    }
    EXPECT_EQ(screen.FindCtrlInfo(c->m_ID)->GetRect(), c->GetRect());
}

TEST_F(CustomEditor, DeleteWorksOnEverySelectedControl)
{
    CPMRCtrlBase *a = insert("PushButton", {10, 10, 10, 10});
    insert("PushButton", {10, 50, 10, 50});
    CPMRCtrlBase *c = insert("PushButton", {10, 90, 10, 90});
    editor.DeselectAll();
    EXPECT_EQ(editor.DeleteSelection(), 0);
    // Sets the flag on the controls themselves, which makes a selection of two without a mouse.
    a->SetSelected(true);
    c->SetSelected(true);
    notices.log.clear();
    EXPECT_EQ(editor.DeleteSelection(), 2);
    EXPECT_EQ(listIds(screen), (std::vector<int>{122}));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{122}));
    // Two controls go, but the page is told once, after the whole deletion.
    EXPECT_EQ(notices.log, (std::vector<Notice>{{'s', nullptr, true}}));
    // A key without a message reads back as the key itself, so this shows that the button's text
    // went with it.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_BUTTON_01"), "IDS_CTRL_BUTTON_01");
}

// Bringing a control to the front moves it to the start of the control list and its record to the
// end of the records. At either end of the list a command returns false and must leave both orders
// alone.
TEST_F(CustomEditor, ZOrderAtTheListEndsChangesNothing)
{
    for (int y : {10, 50, 90})
        insert("PushButton", {10, y, 10, y});
    auto select = [&](int id) {
        editor.DeselectAll();
        editor.Select(screen.FindControlById(id));
    };
    // The footer buttons stand first in the list; bring the placed ones to
    // the front so that the list's start is a placed control.
    for (int id : {123, 122, 121}) {
        select(id);
        EXPECT_TRUE(editor.BringToFront());
    }
    // Records began as 121, 122, 123. Moving 123, then 122, then 121 to the end turns them round,
    // while the list now starts 121, 122, 123.
    EXPECT_EQ(recordIds(screen), (std::vector<int>{123, 122, 121}));
    select(123);
    EXPECT_TRUE(editor.BringForward());
    EXPECT_EQ(listIds(screen), (std::vector<int>{121, 123, 122}));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{122, 123, 121})) << "one place to the end";
    EXPECT_TRUE(editor.SendBackward());
    EXPECT_EQ(listIds(screen), (std::vector<int>{121, 122, 123}));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{123, 122, 121})) << "one place to the start";
    // Looks at real list positions, since listIds would hide a footer button standing in between.
    ASSERT_EQ(screen.GetControlList()[0]->m_ID, 121);
    ASSERT_EQ(screen.GetControlList()[2]->m_ID, 123);
    const std::vector<int> records = recordIds(screen);
    const std::vector<int> list = listIds(screen);

    struct Step
    {
        int id;
        // A pointer to a member function, so one loop can run different commands on the same
        // editor.
        bool (CustomScreenEditor::*command)();
        const char *name;
    };
    const Step unchanged[] = {
        {121, &CustomScreenEditor::BringForward, "forward on the first"},
        {121, &CustomScreenEditor::BringToFront, "to front on the first"},
    };
    for (const Step &step : unchanged) {
        select(step.id);
        EXPECT_FALSE((editor.*step.command)()) << step.name;
        EXPECT_EQ(recordIds(screen), records) << step.name << ": records as they were";
        EXPECT_EQ(listIds(screen), list) << step.name;
    }
    // The last of the list is a placed control once it is sent to the back.
    select(122);
    // Footer buttons stand behind the placed controls by now, so 122 has to pass them to become
    // the last in the list.
    EXPECT_TRUE(editor.SendToBack());
    EXPECT_EQ(screen.GetControlList().back()->m_ID, 122);
    EXPECT_EQ(recordIds(screen).front(), 122) << "its record to the start";
    const std::vector<int> recordsNow = recordIds(screen);
    const std::vector<int> listNow = listIds(screen);
    for (auto command : {&CustomScreenEditor::SendBackward, &CustomScreenEditor::SendToBack}) {
        EXPECT_FALSE((editor.*command)());
        EXPECT_EQ(recordIds(screen), recordsNow);
        EXPECT_EQ(listIds(screen), listNow);
    }
    select(122);
    EXPECT_TRUE(editor.BringToFront());
    EXPECT_EQ(screen.GetControlList().front()->m_ID, 122);
    EXPECT_EQ(recordIds(screen).back(), 122) << "its record to the end";
    editor.DeselectAll();
    EXPECT_FALSE(editor.BringToFront()) << "nothing selected";
}

// Copies a changed check box, pastes it where its ID is taken and where it is free, then cuts it.
// The ID is kept if possible and renewed otherwise.
TEST_F(CustomEditor, ClipboardRoundTripBetweenScreens)
{
    CPMRCtrlBase *box = insert("CheckBox", {30, 40, 130, 60});
    // Both states are set by hand before copying, so that the comparison after the paste has
    // something to find.
    box->m_Enabled = 0;
    static_cast<CPMRCtrlCheckBox *>(box)->m_Checked = 1;
    ASSERT_TRUE(editor.CopyControls());
    EXPECT_TRUE(CustomScreenEditor::CanPaste());

    // Into the same screen: a new ID, 6 pixels right and down.
    EXPECT_EQ(editor.PasteControls(false), 1);
    CPMRCtrlBase *copy = editor.GetFirstSelectedControl();
    ASSERT_NE(copy, box);
    // The original still holds 1300, so the copy gets the next number.
    EXPECT_EQ(copy->m_ID, 1301);
    EXPECT_EQ(copy->GetRect(), (Rect{36, 46, 136, 66}));
    EXPECT_EQ(copy->m_Enabled, 0);
    EXPECT_EQ(static_cast<CPMRCtrlCheckBox *>(copy)->m_Checked, 1);
    EXPECT_EQ(screen.FindCtrlInfo(1301)->GetRect(), copy->GetRect());
    EXPECT_EQ(editor.SelectedControls().size(), 1u);

    // Into another screen, where the ID is free: it is kept.
    CPMRScreenCustomProgress other;
    addEnglish(other);
    RecordedNotices otherNotices;
    CustomScreenEditor otherEditor(other, &otherNotices);
    const Rect otherArea = otherEditor.Frame().area;
    // The press sets the point for the paste below. The box is 100 x 20, so it lands at (100, 5,
    // 200, 25).
    otherEditor.RightPress({otherArea.left + 100, otherArea.top + 5});
    EXPECT_EQ(otherEditor.PasteControls(true), 1);
    CPMRCtrlBase *pasted = other.FindControlById(1300);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetRect(), (Rect{100, 5, 200, 25})) << "at the right click";
    EXPECT_EQ(other.FindCtrlInfo(1300)->GetRect(), pasted->GetRect());
    // The control travels without its message, and the receiving screen creates one in its own
    // table.
    EXPECT_EQ(other.m_LanguageManager.GetMessage("IDS_CTRL_CHECK_BOX_01"), "Option 01")
        << "the type's default text";
    EXPECT_EQ(otherNotices.log.back(), (Notice{'s', nullptr, true}));

    // Cut takes it away and leaves it on the clipboard.
    editor.DeselectAll();
    editor.Select(box);
    EXPECT_TRUE(editor.CutControls());
    EXPECT_EQ(screen.FindControlById(1300), nullptr);
    EXPECT_EQ(editor.PasteControls(false), 1);
    EXPECT_NE(screen.FindControlById(1300), nullptr) << "the freed ID is taken again";
}

// A bad element is skipped without stopping the paste: of the six here three are used. Their IDs
// and rectangles are mended one by one.
TEST_F(CustomEditor, PasteSkipsBadElementsAndMendsIdsAndRectangles)
{
    insert("PushButton", {0, 0, 0, 0});  // takes 121
    const std::string text =
        "<PMR80_CB_CONTROL>"
        "<Control><ID>400</ID></Control>"                                         // no type
        "<Control><Type>9</Type><ID>5</ID></Control>"                             // no model
        "<Control><Type>1</Type><ID>121</ID><Rect Left=\"10\" Top=\"10\" Width=\"90\" "
        "Height=\"25\"/></Control>"                                               // taken ID
        "<Control><Type>1</Type><ID>215</ID><Rect Left=\"-40\" Top=\"600\" Width=\"90\" "
        "Height=\"25\"/><FTButton>1</FTButton></Control>"                          // text's range
        "<Control><Type>2</Type><ID>212</ID><Rect Left=\"5\" Top=\"5\" Width=\"-7\" "
        "Height=\"0\"/></Control>"                                                // empty rect
        "<Other><Type>1</Type></Other>"
        "</PMR80_CB_CONTROL>";
    EXPECT_EQ(editor.PasteControlText(text, false), 3);
    // A reference to the live list, so the size check at the end sees what the refused texts did.
    const auto &list = screen.GetControlList();
    const std::size_t n = list.size();
    EXPECT_EQ(list[n - 3]->m_ID, 122) << "taken: the first free one";
    // The stored corner (10, 10) moves by the 6 pixels of an ordinary paste.
    EXPECT_EQ(list[n - 3]->GetRect(), (Rect{16, 16, 106, 41}));
    EXPECT_EQ(list[n - 2]->m_ID, 123) << "an ID of another type's range is renewed";
    EXPECT_EQ(list[n - 2]->GetRect(), (Rect{0, 337, 90, 362})) << "pushed inside";
    EXPECT_FALSE(static_cast<CPMRCtrlButton *>(list[n - 2].get())->IsFooterButton())
        << "a pasted button is placed by the author";
    EXPECT_EQ(list[n - 1]->m_ID, 212);
    EXPECT_EQ(list[n - 1]->GetRect(), (Rect{5, 5, 180, 55})) << "the default size";
    EXPECT_EQ(editor.SelectedControls(), std::vector<CPMRCtrlBase *>{list[n - 1].get()})
        << "the last pasted stays selected";

    // The root element must be complete and match by case. A text that fails this inserts nothing.
    for (const char *refused : {"", "<PMR80_CB_CONTROL", "<pmr80_cb_control><Control><Type>1"
                                "</Type></Control></pmr80_cb_control>",
                                "<PMR7_CB_SCREENS/>"}) {
        EXPECT_EQ(editor.PasteControlText(refused, false), 0) << refused;
    }
    EXPECT_EQ(list.size(), n);
}

// Any program may put text on the clipboard: sizes and places at the ends of
// the range of int are held there as a project file's are, and the control
// still ends up inside the screen.
TEST_F(CustomEditor, PastedControlsOfHugeSizesLieInsideTheScreen)
{
    insert("PushButton", {0, 0, 0, 0}); // takes 121
    const struct
    {
        const char *rect;
        int id;
    } rows[] = {
        {"Left=\"0\" Top=\"0\" Width=\"2147483647\" Height=\"10\"", 215},
        {"Left=\"2147483647\" Top=\"2147483647\" Width=\"2147483647\" Height=\"2147483647\"", 215},
        {"Left=\"-2147483648\" Top=\"-2147483648\" Width=\"2147483647\" Height=\"2147483647\"",
         215},
        {"Left=\"2147483640\" Top=\"2147483640\" Width=\"90\" Height=\"25\"", 121}, // moved off 121
        {"Left=\"0\" Top=\"0\" Width=\"2147483647\" Height=\"2147483647\"", 121},
    };
    // The fourth row shows the danger in plain edge sums: 2147483640 + 90 is 83 more than an int
    // can hold.
    for (const auto &row : rows) {
        const std::string text = "<PMR80_CB_CONTROL><Control><Type>1</Type><ID>" +
                                 std::to_string(row.id) + "</ID><Rect " + row.rect +
                                 "/></Control></PMR80_CB_CONTROL>";
        for (bool atRightClick : {false, true}) {
            ASSERT_EQ(editor.PasteControlText(text, atRightClick), 1) << row.rect;
            const Rect r = screen.GetControlList().back()->GetRect();
            EXPECT_GE(r.left, 0) << row.rect;
            EXPECT_GE(r.top, 0) << row.rect;
            EXPECT_LE(r.right, editor.ScreenWidth()) << row.rect;
            EXPECT_LE(r.bottom, editor.ScreenHeight()) << row.rect;
        }
    }
}

// Changes the control, its record and the language table while the dialog is open. Cancelling must
// bring back all three without replacing the control object, because callers hold its address.
TEST_F(CustomEditor, CancelledDialogRestoresTheControlInPlace)
{
    CPMRCtrlBase *box = insert("CheckBox", {30, 40, 130, 60});
    // A second control after the box, so that the box is not the last placed one.
    insert("PushButton", {200, 40, 200, 40});
    editor.Select(box);
    const std::string controlBefore = bytesOf(*box);
    const std::string recordsBefore = bytesOf(*screen.FindCtrlInfo(box->m_ID));
    const std::string tableBefore = bytesOf(*screen.GetLanguages()[0]);
    const std::size_t count = screen.GetControlList().size();

    editor.BeginControlDialog(*box);
    box->m_Visible = 0;
    box->m_Enabled = 0;
    static_cast<CPMRCtrlCheckBox *>(box)->m_Checked = 1;
    screen.m_LanguageManager.SetMessage("IDS_CTRL_CHECK_BOX_01", "Changed");
    // A message added during the dialog has to disappear again, not just the changed one return to
    // its old text.
    screen.m_LanguageManager.SetMessage("IDS_NEW_MESSAGE", "Added");
    screen.FindCtrlInfo(box->m_ID)->SetRect({1, 2, 3, 4});
    notices.log.clear();
    editor.EndControlDialog(false);

    EXPECT_EQ(screen.GetControlList().size(), count);
    EXPECT_EQ(screen.FindControlById(1300), box) << "the same control object";
    EXPECT_EQ(bytesOf(*box), controlBefore);
    EXPECT_EQ(bytesOf(*screen.FindCtrlInfo(box->m_ID)), recordsBefore);
    EXPECT_EQ(bytesOf(*screen.GetLanguages()[0]), tableBefore);
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CHECK_BOX_01"), "Option 01");
    EXPECT_TRUE(box->IsSelected()) << "the page's selection stays";
    EXPECT_TRUE(box->IsDesignMode());
    // Cancel reports only the closed dialog. OK, further down, also sends a selection notice with
    // refill, in that order.
    EXPECT_EQ(notices.log, (std::vector<Notice>{{'d', nullptr, false}}));

    editor.BeginControlDialog(*box);
    box->m_Enabled = 0;
    notices.log.clear();
    editor.EndControlDialog(true);
    EXPECT_EQ(box->m_Enabled, 0) << "OK keeps the change";
    EXPECT_EQ(notices.log, (std::vector<Notice>{{'d', nullptr, false}, {'s', box, true}}));
    editor.EndControlDialog(false);  // no dialog open: nothing
    EXPECT_EQ(box->m_Enabled, 0);
}

// Repeats the cancel check for the insertable types, since each may serialize members of its own.
// Type 9 is left out because no control can be made for it.
TEST_F(CustomEditor, CancelledDialogRestoresEveryControlType)
{
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}) {
        CPMRCtrlBase *c = editor.InsertControl({10, 10, 10, 10}, type);
        ASSERT_NE(c, nullptr) << type;
        const std::string before = bytesOf(*c);
        const std::string record = bytesOf(*screen.FindCtrlInfo(c->m_ID));
        editor.BeginControlDialog(*c);
        c->m_Visible = 0;
        c->m_Enabled = 0;
        c->m_TabOrder = 77;
        screen.FindCtrlInfo(c->m_ID)->SetRect({5, 5, 6, 6});
        editor.EndControlDialog(false);
        EXPECT_EQ(bytesOf(*c), before) << type;
        EXPECT_EQ(bytesOf(*screen.FindCtrlInfo(c->m_ID)), record) << type;
    }
}
