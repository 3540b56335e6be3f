#pragma once

#include "desktop/screens/editor/core/custom/EditorGeometry.h"
#include "desktop/screens/editor/core/custom/ScrollState.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMRCtrlBase;
class CPMRScreenBase;

namespace pm {

class CustomCtrlRecords;

// What the editor tells the page that holds it (the page's control list,
// position labels and language selector follow these).
class CustomEditorNotices
{
public:
    virtual ~CustomEditorNotices() = default;
    // A control became selected (or null: nothing is); `refill` when controls
    // were added or removed or their names may have changed.
    virtual void SelectionChanged(CPMRCtrlBase *control, bool refill) = 0;
    // A control's rectangle was changed by a drag or by the keyboard.
    virtual void ControlRectChanged(CPMRCtrlBase *control) = 0;
    // A control's property dialog has closed, confirmed or not.
    virtual void ControlDialogClosed() = 0;
};

// Hit-test answers of the editor.
enum EditorHit : int {
    kHitNothing = 0,
    kHitWindowFrame = 1,
    kHitScreen = 2,
    kHitControl = 3,
    kHitSelectedControl = 4,
    kHitScreenSizeHandle = 5,
};

// The clipboard text of the editor's controls.
constexpr std::string_view kControlClipboardRoot = "PMR80_CB_CONTROL";

// The custom-screen editor without its window: the Custom or Custom Progress
// screen being edited, its simulated dialog and scroll state, the armed tool,
// the selection (each control's own flag), insertion, hit test, moves,
// deletion, z-order and the control clipboard. Everything changes the screen
// model at once. Points handed in are in client coordinates of the canvas
// (canvas coordinates less the scroll positions) unless named otherwise.
class CustomScreenEditor
{
public:
    // `screen` must be a Custom (170) or Custom Progress (175) screen; it is
    // not owned. `notices` may be null.
    CustomScreenEditor(CPMRScreenBase &screen, CustomEditorNotices *notices,
                       int width = kEditorStartWidth, int height = kEditorStartHeight);

    // The screen is of one of the editor's two types.
    static bool CanEdit(const CPMRScreenBase &screen);

    CPMRScreenBase &Screen() const { return m_screen; }
    const EditorFrame &Frame() const { return m_frame; }
    ScrollState &Scroll() { return m_scroll; }
    Point ScrollPos() const { return {m_scroll.X(), m_scroll.Y()}; }
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }

    // The size goes into the canvas and the screen's style; the simulated
    // dialog is recomputed and every control is pushed back into the area.
    // Sizes below 1 are taken as 1.
    void SetScreenSize(int width, int height);
    // The screen size a tracked window rectangle (client coordinates) gives.
    void SetScreenSizeFromWindowRect(const Rect &tracked);
    // Lays the screen's controls out for the canvas: each one knows its
    // screen and takes the area's corner as its drawing offset.
    void AttachControls();
    // Every control but the navigation buttons (IDs 100 to 103 and 110) is
    // pushed back into the area.
    void ClampAllControls();

    // The palette: any name but "Pointer" arms insertion.
    void SetTool(std::string_view tool);
    bool IsInsertMode() const { return m_insertMode; }
    const std::string &Tool() const { return m_tool; }
    // The band drawn with the armed tool (client coordinates) ends: insert
    // mode goes off and the tool's control, if it has one, is inserted.
    CPMRCtrlBase *InsertWithTool(const Rect &band);
    // A control of the type at `rect` (control coordinates; an empty one
    // gives the default size); null for a type without a control.
    CPMRCtrlBase *InsertControl(const Rect &rect, int type);
    // The context menu's Add: at the last right click with the default size.
    CPMRCtrlBase *InsertAtLastRightClick(int type);

    // The hit test at a client point; `control` receives the control hit.
    int HitTest(Point client, CPMRCtrlBase **control = nullptr) const;
    // A control's rectangle on the canvas (canvas coordinates).
    Rect DisplayRect(const CPMRCtrlBase &control) const;

    // The mouse's selection rules: a left click released, a right press.
    void ClickSelect(Point client);
    void RightPress(Point client);
    Point LastRightClick() const { return m_lastRightClick; }
    bool IsScreenSelected() const { return m_screenSelected; }
    void SetScreenSelected(bool selected) { m_screenSelected = selected; }

    CPMRCtrlBase *GetFirstSelectedControl() const;
    std::vector<CPMRCtrlBase *> SelectedControls() const;
    void DeselectAll();
    void Select(CPMRCtrlBase *control);
    bool SelectByConstantName(std::string_view name);
    // One text per control in list order, footer buttons left out: kind 0
    // the ID, 1 the text message id, 2 the Lua constant name; empty texts
    // are not added.
    std::vector<std::string> ControlNames(int kind) const;

    // A tracked control rectangle (client coordinates) ends a drag: the
    // control takes it; false when nothing changed.
    bool ApplyTrackedRect(CPMRCtrlBase &control, const Rect &tracked);
    // The tracker's bounds for a control: the area in client coordinates.
    Rect TrackerBounds() const;

    // Moves every selected control by `step` pixels (direction 0 up, 1 right,
    // 2 down, 3 left), each held inside the area; false when none moved.
    bool MoveSelection(int direction, int step);
    // Deletes every selected control, from the last to the first; the
    // number deleted.
    int DeleteSelection();

    // The z-order commands on the first selected control. The control list
    // decides the order of the windows; the screen's records follow the
    // list and change only when the list did. False when nothing changed.
    bool BringForward();
    bool BringToFront();
    bool SendBackward();
    bool SendToBack();

    // The control clipboard. Copy puts the first selected control on
    // pm::clipboard() (false when none is selected); Cut copies and deletes.
    bool CopyControls();
    bool CutControls();
    // Whether the clipboard holds the editor's text (the root's start tag in
    // its first 72 characters, letter case ignored).
    static bool CanPaste();
    // Pastes the clipboard's controls, at the last right click or where they
    // were; the number pasted.
    int PasteControls(bool atLastRightClick);
    // The same for a given text (what the clipboard held).
    int PasteControlText(std::string_view text, bool atLastRightClick);
    // The clipboard text of one control.
    static std::string ControlClipboardText(const CPMRCtrlBase &control);

    // Around a control's property dialog: Begin keeps the control's data,
    // its record and the screen's language tables; End with `confirmed`
    // false puts them back into the same objects (every pointer to the
    // control stays good) and tells the page that the dialog closed; with
    // `confirmed` the page also refills its list with the control selected.
    void BeginControlDialog(CPMRCtrlBase &control);
    void EndControlDialog(bool confirmed);

private:
    CustomCtrlRecords *records() const;
    void takeRecordedRects();
    CPMRCtrlBase *place(std::unique_ptr<CPMRCtrlBase> control);
    void attach(CPMRCtrlBase &control) const;
    void notifySelection(CPMRCtrlBase *control, bool refill);
    int indexOf(const CPMRCtrlBase *control) const;
    void moveInList(int from, int to);

    CPMRScreenBase &m_screen;
    CustomEditorNotices *m_notices;
    int m_width = kEditorStartWidth;
    int m_height = kEditorStartHeight;
    EditorFrame m_frame;
    ScrollState m_scroll;
    bool m_insertMode = false;
    std::string m_tool;
    bool m_screenSelected = false;
    Point m_lastRightClick;

    struct DialogBackup;
    std::shared_ptr<DialogBackup> m_backup;
};

} // namespace pm
