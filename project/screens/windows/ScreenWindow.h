#pragma once

#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CPMRCtrlBase;

namespace pm {

class ScreenParentWindow;

// Window styles the controls create their windows with.
enum WindowStyles : std::uint32_t {
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_BORDER = 0x00800000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    WS_EX_WINDOWEDGE = 0x100,
    WS_EX_CLIENTEDGE = 0x200,
    WS_EX_RTLREADING = 0x2000,
};

// The arrow keys a radio-button window hands to its screen.
enum VirtualKey : int { VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28 };

// The kinds of window a screen's controls own.
enum class WindowKind {
    Parent,
    Button,
    CheckBox,
    ComboBox,
    MaskedEdit,
    GroupBox,
    List,
    CheckList,
    ProgressBar,
    RadioButton,
    PackageTree,
    ScrollingText,
    HtmlView,
};

// Everything a child window is created with.
struct WindowCreateParams
{
    std::uint32_t exStyle = 0;
    std::string className;  // "BUTTON", "EDIT", ...; empty for the window's own class
    std::string text;       // caption or window name
    std::uint32_t style = 0;
    Rect rect;              // in the parent's client coordinates
    ScreenParentWindow *parent = nullptr;
    int id = 0;
};

// The four 3-D edge colours of the owner-drawn windows.
struct EdgeColours
{
    Colour highlight = 0;
    Colour light = 0;
    Colour shadow = 0;
    Colour darkShadow = 0;

    bool operator==(const EdgeColours &) const = default;
};

// A window of the screen display that shows one control of a screen (or, as
// ScreenParentWindow, the window a screen is created in). A window object is
// made empty through the window factory, given its owner model and then
// created; it is live from a successful Create until DestroyWindow. The
// control models use it only through these operations.
class ScreenWindow
{
public:
    virtual ~ScreenWindow() = default;

    virtual WindowKind Kind() const = 0;
    virtual bool Create(const WindowCreateParams &params) = 0;
    virtual bool IsWindow() const = 0;
    virtual void DestroyWindow() = 0;
    virtual int GetDlgCtrlID() const = 0;

    // The model the window shows and reports to; not owned.
    virtual void SetOwner(CPMRCtrlBase *owner) = 0;
    virtual CPMRCtrlBase *GetOwner() const = 0;

    virtual void ShowWindow(bool show) = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual void EnableWindow(bool enable) = 0;
    virtual bool IsWindowEnabled() const = 0;
    virtual std::uint32_t GetStyle() const = 0;
    virtual void ModifyStyle(std::uint32_t remove, std::uint32_t add) = 0;
    virtual void ModifyStyleEx(std::uint32_t remove, std::uint32_t add) = 0;

    // In the parent's client coordinates.
    virtual Rect GetWindowRect() const = 0;
    virtual Rect GetClientRect() const = 0;
    virtual void MoveWindow(const Rect &rect, bool repaint) = 0;
    // Changes the size only, keeping the position and the z-order.
    virtual void SetWindowSize(int width, int height) = 0;

    virtual void SetWindowText(std::string_view text) = 0;
    virtual std::string GetWindowText() const = 0;
    // WM_SETFONT.
    virtual void SetFont(const LogFont &font, bool redraw) = 0;

    virtual void SetFocus() = 0;
    virtual void Invalidate(bool erase) = 0;
    // Repaints at once (RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE).
    virtual void RedrawNow() = 0;

    // A device context for measuring and drawing; null when none can be had.
    virtual std::unique_ptr<ScreenCanvas> GetDC() = 0;
};

// The window a screen is created in: the screen editor's or the preview's
// canvas window. Its children are the control windows.
class ScreenParentWindow : public ScreenWindow
{
public:
    // GetNextDlgTabItem: the next (or previous) child after `from` that is a
    // visible, enabled tab stop, wrapping round; null when there is none.
    virtual ScreenWindow *GetNextDlgTabItem(ScreenWindow *from, bool previous) = 0;
    // The child that has the keyboard focus, or null.
    virtual ScreenWindow *GetFocus() const = 0;
    // The first child with the control ID, or null.
    virtual ScreenWindow *GetDlgItem(int id) const = 0;
    // Checks the radio button `check` and clears the others from first to last.
    virtual void CheckRadioButton(int first, int last, int check) = 0;
    // BM_GETCHECK of the child with the ID; 0 when there is none.
    virtual int IsDlgButtonChecked(int id) const = 0;

    // Message 0x422 (WM_USER+34) with the control: the editor's selection changed.
    virtual void PostSelectionChanged(CPMRCtrlBase *control) = 0;
    // WM_CLOSE, sent.
    virtual void Close() = 0;
    virtual void InvalidateRect(const Rect &rect, bool erase) = 0;
    virtual void RedrawRect(const Rect &rect) = 0;
};

} // namespace pm
