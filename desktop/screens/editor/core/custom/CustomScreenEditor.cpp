/*
 * Edits a custom screen's controls in place: it turns mouse points and bands into hits,
 * selections, insertions, moves, deletions and reordering. A client point plus the scroll position
 * is a canvas point, and a canvas point less the area's corner is a control coordinate; most
 * methods begin with one of these steps. Selection lives in each control's own flag, while the
 * editor holds only the screen's selected state, the armed tool and the last right click. Changes
 * to the control list are carried into the screen's records, and the page hears of selection and
 * rectangle changes through the optional notices object.
 */
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pm {

namespace {

constexpr int kScreenCustom = 170;
constexpr int kScreenCustomProgress = 175;

// Footer buttons are kept out of the hit test, the selection and the name lists by this check; a
// control that is no button at all fails the cast and counts as an ordinary one.
bool isFooterButton(const CPMRCtrlBase &control)
{
    const auto *button = dynamic_cast<const CPMRCtrlButton *>(&control);
    return button && button->IsFooterButton();
}

bool isNavigationId(int id)
{
    return (id >= 100 && id <= 103) || id == 110;
}

// Right and bottom edges are exclusive, so of two controls that touch, only one contains a point
// on the shared edge.
bool contains(const Rect &r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

CustomScreenEditor::CustomScreenEditor(CPMRScreenBase &screen, CustomEditorNotices *notices,
                                       int width, int height)
    : m_screen(screen), m_notices(notices)
{
    // The control list's order is the author's (Bring to Front, Send to Back)
    // and is what the project file keeps: drawing the screen in the editor
    // must not sort it by tab order, which would change the screen by merely
    // showing it.
    m_screen.m_ControlsNeedSorting = 0;
    takeRecordedRects();
    SetScreenSize(width, height);
}

bool CustomScreenEditor::CanEdit(const CPMRScreenBase &screen)
{
    return screen.m_Type == kScreenCustom || screen.m_Type == kScreenCustomProgress;
}

// The records are a base of both editable screen types, so each type is tried in turn. The result
// is null for any other screen, and callers check for that.
CustomCtrlRecords *CustomScreenEditor::records() const
{
    if (auto *custom = dynamic_cast<CPMRScreenCustom *>(&m_screen))
        return custom;
    return dynamic_cast<CPMRScreenCustomProgress *>(&m_screen);
}

void CustomScreenEditor::takeRecordedRects()
{
    // A screen read from a file keeps its controls' places in its records
    // only: the controls take them before anything is laid out or clamped,
    // which would otherwise write empty rectangles back into the records.
    CustomCtrlRecords *custom = records();
    if (!custom)
        return;
    for (const auto &control : m_screen.GetControlList()) {
        // A control without a record keeps the rectangle it already has.
        if (const CCustomCtrlInfo *record = custom->FindCtrlInfo(control->m_ID))
            control->m_Rect = record->GetRect();
    }
}

void CustomScreenEditor::notifySelection(CPMRCtrlBase *control, bool refill)
{
    if (m_notices)
        m_notices->SelectionChanged(control, refill);
}

// The offset is a copy of the frame's corner, so it goes stale when the frame is recomputed;
// SetScreenSize therefore attaches the controls again.
void CustomScreenEditor::attach(CPMRCtrlBase &control) const
{
    control.m_Screen = &m_screen;
    control.m_Offset = m_frame.area.topLeft();
}

void CustomScreenEditor::AttachControls()
{
    m_screen.m_ScreenRect = m_frame.area;
    for (const auto &control : m_screen.GetControlList())
        attach(*control);
}

void CustomScreenEditor::SetScreenSize(int width, int height)
{
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    CStyleData style = m_screen.GetStyle();
    // The style is written back only when the size differs, so opening the editor at the size the
    // screen already has does not set it again.
    if (style.m_ScreenW != m_width || style.m_ScreenH != m_height) {
        style.m_ScreenW = m_width;
        style.m_ScreenH = m_height;
        m_screen.SetStyle(style);
    }
    // The frame comes first because AttachControls copies its area into the screen and its corner
    // into the controls. Clamping comes last, when area, offsets and scroll content belong to the
    // new size.
    m_frame = ComputeEditorFrame(m_width, m_height);
    m_scroll.SetContentSize(m_frame.content.cx, m_frame.content.cy);
    AttachControls();
    ClampAllControls();
}

void CustomScreenEditor::SetScreenSizeFromWindowRect(const Rect &tracked)
{
    const Size size = ScreenSizeFromWindowRect(tracked);
    SetScreenSize(size.cx, size.cy);
}

void CustomScreenEditor::ClampAllControls()
{
    for (const auto &control : m_screen.GetControlList()) {
        if (!isNavigationId(control->m_ID))
            control->ClampToScreen(ScrollPos());
    }
}

void CustomScreenEditor::SetTool(std::string_view tool)
{
    m_tool = std::string(tool);
    m_insertMode = tool != kPointerTool;
}

CPMRCtrlBase *CustomScreenEditor::InsertWithTool(const Rect &band)
{
    // Insert mode ends even when the tool has no control type and nothing is inserted, so one
    // arming serves one band.
    m_insertMode = false;
    // Client to control coordinates in one step: with a scroll of 20 and an area starting at 4,
    // the shift is 16 and a band at x 50 lands at 66.
    const Point shift{ScrollPos().x - m_frame.area.left, ScrollPos().y - m_frame.area.top};
    return InsertControl(band.offsetBy(shift), ControlTypeFromToolName(m_tool));
}

CPMRCtrlBase *CustomScreenEditor::InsertAtLastRightClick(int type)
{
    const Point p{m_lastRightClick.x + ScrollPos().x - m_frame.area.left,
                  m_lastRightClick.y + ScrollPos().y - m_frame.area.top};
    // The rectangle has no extent on purpose: InsertionRect takes that as a plain click and uses
    // the type's default size.
    return InsertControl({p.x, p.y, p.x, p.y}, type);
}

// Final step of an insertion. Ownership passes to the screen's records through AddControl, and the
// returned pointer is only borrowed. Without records or without a control nothing is added and the
// result is null. The control is attached to its screen before its text is loaded and its
// rectangle clamped.
CPMRCtrlBase *CustomScreenEditor::place(std::unique_ptr<CPMRCtrlBase> control)
{
    CustomCtrlRecords *custom = records();
    if (!custom || !control)
        return nullptr;
    CPMRCtrlBase *placed = custom->AddControl(std::move(control));
    attach(*placed);
    placed->LoadLanguageText(m_screen.m_LanguageManager);
    placed->SetDesignMode(true);
    placed->m_Visible = 1;
    placed->ClampToScreen(ScrollPos());
    return placed;
}

CPMRCtrlBase *CustomScreenEditor::InsertControl(const Rect &rect, int type)
{
    // The control is created before its rectangle is worked out, because the default and minimum
    // sizes come from the object itself.
    std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
    if (!control)
        return nullptr;
    control->m_Rect = InsertionRect(rect, control->GetDefaultSize(), control->GetMinimumSize());
    CPMRCtrlBase *placed = place(std::move(control));
    if (!placed)
        return nullptr;
    // Select only adds to the selection, so the old one is cleared first to leave the new control
    // as the single selected one.
    DeselectAll();
    Select(placed);
    m_screenSelected = false;
    // Sent after the notices of DeselectAll and Select, since the page has to refill its list now
    // that a control was added.
    notifySelection(nullptr, true);
    return placed;
}

Rect CustomScreenEditor::DisplayRect(const CPMRCtrlBase &control) const
{
    return control.GetRect().offsetBy(m_frame.area.topLeft());
}

// Works in canvas coordinates and goes from the most specific answer to the least: controls, then
// the screen's size handles, then area and frame. The list is walked from its end and stops at the
// first hit, so of two overlapping controls the later one answers.
int CustomScreenEditor::HitTest(Point client, CPMRCtrlBase **control) const
{
    const Point p{client.x + ScrollPos().x, client.y + ScrollPos().y};
    int hit = kHitNothing;
    CPMRCtrlBase *found = nullptr;
    const CPMRCtrlList &list = m_screen.m_Controls;
    for (auto it = list.rbegin(); it != list.rend() && hit == kHitNothing; ++it) {
        CPMRCtrlBase &c = **it;
        if (isFooterButton(c))
            continue;
        const Rect display = DisplayRect(c);
        if (contains(display, p)) {
            hit = kHitControl;
            found = &c;
        }
        // A selected control also answers on its handles and border, which lie outside its
        // rectangle. A point inside it gives the middle part, so this replaces the plain control
        // hit set above.
        if (c.IsSelected() && TrackerHitTest(display, p) != kTrackNothing) {
            hit = kHitSelectedControl;
            found = &c;
        }
    }
    // The size handles of a selected screen win over a control hit. The middle part is left out,
    // since it covers the whole dialog and would hide every control in it.
    if (m_screenSelected) {
        const int part = TrackerHitTest(m_frame.outer, p);
        if (part != kTrackNothing && part != kTrackMiddle) {
            hit = kHitScreenSizeHandle;
            found = nullptr;
        }
    }
    if (hit == kHitNothing) {
        // The area lies inside the outer rectangle, so it must be tested first or the frame would
        // claim its points.
        if (contains(m_frame.area, p))
            hit = kHitScreen;
        else if (contains(m_frame.outer, p))
            hit = kHitWindowFrame;
    }
    if (control)
        *control = found;
    return hit;
}

void CustomScreenEditor::ClickSelect(Point client)
{
    CPMRCtrlBase *hitControl = nullptr;
    // Tested before the selection is cleared, because HitTest reads both the control flags and the
    // screen flag. A click one pixel left of a selected control therefore still hits its border
    // and keeps it selected.
    const int hit = HitTest(client, &hitControl);
    m_screenSelected = false;
    DeselectAll();
    if (hit == kHitControl || hit == kHitSelectedControl)
        Select(hitControl);
    else if (hit == kHitScreen)
        m_screenSelected = true;
}

void CustomScreenEditor::RightPress(Point client)
{
    m_lastRightClick = client;
    m_insertMode = false;
    // Cleared before the hit test, unlike in ClickSelect: the handles and border of a control
    // selected until now no longer count, only its rectangle does.
    DeselectAll();
    CPMRCtrlBase *hitControl = nullptr;
    const int hit = HitTest(client, &hitControl);
    m_screenSelected = false;
    if (hit == kHitControl || hit == kHitSelectedControl)
        Select(hitControl);
    else if (hit == kHitScreen)
        m_screenSelected = true;
}

CPMRCtrlBase *CustomScreenEditor::GetFirstSelectedControl() const
{
    for (const auto &control : m_screen.m_Controls) {
        if (control->IsSelected())
            return control.get();
    }
    return nullptr;
}

std::vector<CPMRCtrlBase *> CustomScreenEditor::SelectedControls() const
{
    std::vector<CPMRCtrlBase *> selected;
    for (const auto &control : m_screen.m_Controls) {
        if (control->IsSelected())
            selected.push_back(control.get());
    }
    return selected;
}

// The notice goes out even when nothing was selected, so callers that go on to Select cause two
// notices.
void CustomScreenEditor::DeselectAll()
{
    for (const auto &control : m_screen.m_Controls)
        control->SetSelected(false);
    notifySelection(nullptr, false);
}

// Adds to the selection and leaves other controls' flags alone. Null and footer buttons are
// ignored without a notice.
void CustomScreenEditor::Select(CPMRCtrlBase *control)
{
    if (!control || isFooterButton(*control))
        return;
    control->SetSelected(true);
    notifySelection(control, false);
}

bool CustomScreenEditor::SelectByConstantName(std::string_view name)
{
    // The selection is cleared before the search, so an unknown name leaves nothing selected.
    DeselectAll();
    for (const auto &control : m_screen.m_Controls) {
        if (control->GetConstantName() == name) {
            Select(control.get());
            return true;
        }
    }
    return false;
}

std::vector<std::string> CustomScreenEditor::ControlNames(int kind) const
{
    std::vector<std::string> names;
    for (const auto &control : m_screen.m_Controls) {
        if (isFooterButton(*control))
            continue;
        std::string text;
        if (kind == 0)
            text = std::to_string(control->m_ID);
        else if (kind == 1)
            text = control->GetTextMessageId();
        else if (kind == 2)
            text = control->GetConstantName();
        // Dropping empty texts means an index into the result need not be an index into the
        // control list.
        if (!text.empty())
            names.push_back(std::move(text));
    }
    return names;
}

Rect CustomScreenEditor::TrackerBounds() const
{
    return m_frame.area.offsetBy(-ScrollPos().x, -ScrollPos().y);
}

bool CustomScreenEditor::ApplyTrackedRect(CPMRCtrlBase &control, const Rect &tracked)
{
    const Rect canvas = tracked.offsetBy(ScrollPos());
    const Rect display = DisplayRect(control);
    // A drag that ends where it began changes nothing and sends no notice.
    if (canvas == display)
        return false;
    control.MoveToDisplayRect(canvas, ScrollPos());
    if (m_notices)
        m_notices->ControlRectChanged(&control);
    return true;
}

// Each control is shifted, then pushed back inside the area with its size kept. In an area 400
// wide, a control 50 wide at 350 moved right by 10 would end at 410, is put back to 350 and so
// counts as not moved.
bool CustomScreenEditor::MoveSelection(int direction, int step)
{
    static constexpr Point kOffsets[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    if (direction < 0 || direction > 3)
        return false;
    const Point d{kOffsets[direction].x * step, kOffsets[direction].y * step};
    bool moved = false;
    for (CPMRCtrlBase *control : SelectedControls()) {
        Rect r = control->GetRect().offsetBy(d);
        const int w = r.width();
        const int h = r.height();
        if (r.left < 0)
            r = Rect::fromExtent(0, r.top, w, h);
        if (r.top < 0)
            r = Rect::fromExtent(r.left, 0, w, h);
        if (r.right > m_width)
            r = Rect::fromExtent(m_width - w, r.top, w, h);
        if (r.bottom > m_height)
            r = Rect::fromExtent(r.left, m_height - h, w, h);
        if (r == control->GetRect())
            continue;
        control->SetRect(r, {-ScrollPos().x, -ScrollPos().y});
        // One notice covers the whole group and names the first control that moved.
        if (!moved && m_notices)
            m_notices->ControlRectChanged(control);
        moved = true;
    }
    return moved;
}

int CustomScreenEditor::DeleteSelection()
{
    CustomCtrlRecords *custom = records();
    CPMRCtrlList &list = m_screen.GetControlList();
    int deleted = 0;
    // Runs from the end so that an erase leaves the indexes still to come valid. With three
    // controls and the first and last selected, it erases index 2, skips 1 and erases 0.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i]->IsSelected())
            continue;
        // Taken out of the list before the erase, so the object lives on for RemoveControl and
        // DestroyWnd and is freed at the end of this pass.
        std::unique_ptr<CPMRCtrlBase> control = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (custom)
            custom->RemoveControl(control.get());
        control->DestroyWnd();
        ++deleted;
    }
    if (deleted > 0)
        notifySelection(nullptr, true);
    return deleted;
}

// A null pointer gives -1, which the reordering commands rely on when nothing is selected.
int CustomScreenEditor::indexOf(const CPMRCtrlBase *control) const
{
    const CPMRCtrlList &list = m_screen.m_Controls;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == control)
            return static_cast<int>(i);
    }
    return -1;
}

// Moves one entry and keeps the others in order; both indexes must be valid. With A B C D, from 3
// to 1 gives A D B C, and from 0 to 2 gives B C A D.
void CustomScreenEditor::moveInList(int from, int to)
{
    CPMRCtrlList &list = m_screen.GetControlList();
    auto first = list.begin();
    if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
    else
        std::rotate(first + from, first + from + 1, first + to + 1);
}

bool CustomScreenEditor::BringForward()
{
    CPMRCtrlBase *control = GetFirstSelectedControl();
    const int at = indexOf(control);
    // Covers both no selection (-1) and a control already in front (0); past this point the
    // pointer is not null. The front is the start of the list.
    if (at <= 0)
        return false;
    moveInList(at, at - 1);
    if (CustomCtrlRecords *custom = records())
        custom->MoveCtrlForward(control->m_ID);
    return true;
}

bool CustomScreenEditor::BringToFront()
{
    CPMRCtrlBase *control = GetFirstSelectedControl();
    const int at = indexOf(control);
    if (at <= 0)
        return false;
    moveInList(at, 0);
    if (CustomCtrlRecords *custom = records())
        custom->MoveCtrlToFront(control->m_ID);
    return true;
}

bool CustomScreenEditor::SendBackward()
{
    CPMRCtrlBase *control = GetFirstSelectedControl();
    const int at = indexOf(control);
    const int last = static_cast<int>(m_screen.m_Controls.size()) - 1;
    // The end of the list is the back, so the last control cannot go further. The test for -1 also
    // covers an empty list, where last is -1 too.
    if (at < 0 || at == last)
        return false;
    moveInList(at, at + 1);
    if (CustomCtrlRecords *custom = records())
        custom->MoveCtrlBackward(control->m_ID);
    return true;
}

bool CustomScreenEditor::SendToBack()
{
    CPMRCtrlBase *control = GetFirstSelectedControl();
    const int at = indexOf(control);
    const int last = static_cast<int>(m_screen.m_Controls.size()) - 1;
    if (at < 0 || at == last)
        return false;
    moveInList(at, last);
    if (CustomCtrlRecords *custom = records())
        custom->MoveCtrlToBack(control->m_ID);
    return true;
}

} // namespace pm
