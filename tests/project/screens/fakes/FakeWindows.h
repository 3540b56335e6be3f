/*
 * Replaces the real windows of the screens with plain objects whose state lies in public fields,
 * so that a test can read what a model did and preset what it will be told. A window starts dead:
 * its Create copies the parameters into FakeWindowCore and, when the given parent is a
 * FakeParentWindow, attaches the window there. From then on the parent and its child point at each
 * other without owning each other. Focus is one pointer in the parent, and canvases are asked of
 * the parent too. Destroying or deleting a window detaches it again. Image and slide show objects
 * stand apart from this tree.
 */
#pragma once

#include "FakeCanvas.h"

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/windows/CBWSlideShowCtrl.h"
#include "project/screens/drawing/CISImageEx.h"
#include "project/screens/windows/CheckBoxWindow.h"
#include "project/screens/windows/ComboBoxWindow.h"
#include "project/screens/windows/GroupBoxWindow.h"
#include "project/screens/windows/HtmlViewWindow.h"
#include "project/screens/windows/ListWindow.h"
#include "project/screens/windows/MaskedEditWindow.h"
#include "project/screens/windows/PackageTreeWindow.h"
#include "project/screens/windows/ProgressBarWindow.h"
#include "project/screens/windows/RadioButtonWindow.h"
#include "project/screens/windows/ScreenWindow.h"
#include "project/screens/windows/ScreenWindowFactory.h"
#include "project/screens/windows/ScrollingTextWindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CPackageTreeData;

namespace pm::test {

// Declared ahead because the core points to its parent, while the parent class itself derives from
// the core.
class FakeParentWindow;

// The state every fake window keeps; the parent walks its children through it.
class FakeWindowCore
{
public:
    virtual ~FakeWindowCore() = default;

    // FakeWindowCore has no ScreenWindow base, so code holding core pointers, such as the parent's
    // child list, gets the window interface through this call.
    virtual ScreenWindow &asWindow() = 0;
    // BM_GETCHECK and BM_SETCHECK of the kinds that have a check state.
    virtual int fakeCheck() const { return 0; }
    // A kind without a check state drops the value and goes on reporting 0, so a caller need not
    // know the kind before it sends one.
    virtual void fakeSetCheck(int) {}

    // Copied at every Create, before the failure check, so a test can see what a failed creation
    // asked for. DestroyWindow leaves it alone; use `parent`, not params.parent, to learn where
    // the window is now.
    WindowCreateParams params;
    // Set it before Create. The call is then counted and its parameters are kept, but it returns
    // false and the window joins no parent.
    bool failCreate = false;
    bool live = false;
    // The bare flag. ShowWindow sets it on a dead window as well, so for child windows
    // IsWindowVisible also asks for `live`.
    bool visible = false;
    bool enabled = true;
    // Create derives `visible` and `enabled` from these bits. Afterwards ShowWindow changes
    // `visible` alone, a child's EnableWindow changes flag and bit together, and
    // FakeWindow::ModifyStyle changes the bits alone.
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;
    std::string text;
    LogFont font;
    // Counts calls, so setting an equal font again can be told from not setting it.
    int fontSets = 0;
    // The model behind the window, not owned. DestroyWindow does not clear it.
    CPMRCtrlBase *owner = nullptr;
    // Null before Create, after DestroyWindow, and when the window was created in something other
    // than a FakeParentWindow. Whoever uses it has to test it first.
    FakeParentWindow *parent = nullptr;
    // Neither Create nor DestroyWindow resets the counters. To measure one action, compare the
    // values before and after it.
    int invalidations = 0;
    int redraws = 0;
    // Counts failed attempts too.
    int createCalls = 0;
};

// The window screens are created in. Its children are kept in creation order,
// which is also their tab order.
class FakeParentWindow : public ScreenParentWindow, public FakeWindowCore
{
public:
    explicit FakeParentWindow(Rect client = {0, 0, 497, 362},
                              std::shared_ptr<TextMetrics> metrics = nullptr);
    ~FakeParentWindow() override;

    ScreenWindow &asWindow() override { return *this; }

    WindowKind Kind() const override { return WindowKind::Parent; }
    // Screens are created in this window, and it is not created through the interface itself: a
    // call reports failure and changes nothing.
    bool Create(const WindowCreateParams &) override { return false; }
    bool IsWindow() const override { return live; }
    void DestroyWindow() override { live = false; }
    int GetDlgCtrlID() const override { return 0; }
    void SetOwner(CPMRCtrlBase *model) override { owner = model; }
    CPMRCtrlBase *GetOwner() const override { return owner; }
    void ShowWindow(bool show) override { visible = show; }
    // Does not look at `live`, unlike the same method of the child windows.
    bool IsWindowVisible() const override { return visible; }
    void EnableWindow(bool enable) override { enabled = enable; }
    bool IsWindowEnabled() const override { return enabled; }
    std::uint32_t GetStyle() const override { return style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) override;
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add) override;
    Rect GetWindowRect() const override { return rect; }
    // The fake has no border or title bar, so the client area is the window's size moved to the
    // origin: {10, 20, 110, 70} gives {0, 0, 100, 50}.
    Rect GetClientRect() const override { return {0, 0, rect.width(), rect.height()}; }
    void MoveWindow(const Rect &r, bool) override { rect = r; }
    void SetWindowSize(int width, int height) override;
    void SetWindowText(std::string_view t) override { text = std::string(t); }
    std::string GetWindowText() const override { return text; }
    void SetFont(const LogFont &f, bool) override;
    // `focus` names a child, so the parent has nothing to store for itself; the children set it
    // through setFocusTo.
    void SetFocus() override {}
    void Invalidate(bool) override { ++invalidations; }
    void RedrawNow() override { ++redraws; }
    std::unique_ptr<ScreenCanvas> GetDC() override;

    ScreenWindow *GetNextDlgTabItem(ScreenWindow *from, bool previous) override;
    ScreenWindow *GetFocus() const override;
    ScreenWindow *GetDlgItem(int id) const override;
    void CheckRadioButton(int first, int last, int check) override;
    int IsDlgButtonChecked(int id) const override;
    void PostSelectionChanged(CPMRCtrlBase *control) override;
    // Counts the request and leaves `live` as it is, so the screen can still be examined after it
    // asked to close.
    void Close() override { ++closeCount; }
    void InvalidateRect(const Rect &r, bool erase) override;
    void RedrawRect(const Rect &r) override { redrawnRects.push_back(r); }

    // FakeWindow::Create calls this last, when id, style, rectangle and text are already in the
    // child.
    void attach(FakeWindowCore *child);
    // Reached from DestroyWindow and from the child's destructor. DestroyWindow then clears the
    // child's parent pointer, so a window that is destroyed and later deleted is detached once.
    void detach(FakeWindowCore *child);
    // Stores the pointer unchecked; null leaves no child with the focus.
    void setFocusTo(FakeWindowCore *child) { focus = child; }

    // Live children in creation order.
    std::vector<FakeWindowCore *> children;
    // Being a single pointer, it lets one child at most have the focus. The child that loses it is
    // not told.
    FakeWindowCore *focus = nullptr;
    // False: GetDC gives nothing, as a window without a device context.
    bool hasDC = true;
    std::shared_ptr<TextMetrics> metrics;
    std::vector<CPMRCtrlBase *> postedSelections;
    int closeCount = 0;
    std::vector<Rect> invalidatedRects;
    std::vector<Rect> redrawnRects;
};

// The operations every kind shares, on the core's state.
template <class Interface>
class FakeWindow : public Interface, public FakeWindowCore
{
public:
    // A window deleted without DestroyWindow is still in its parent's list, which would be left
    // with a dead pointer. The members of the concrete kind are already gone here, so detach can
    // use the child as an address or through its core, but not as the kind it was.
    ~FakeWindow() override
    {
        if (parent)
            parent->detach(this);
    }

    ScreenWindow &asWindow() override { return *this; }

    bool Create(const WindowCreateParams &p) override
    {
        ++createCalls;
        params = p;
        // Leaves after the call has been counted and the parameters stored, but before `live` and
        // `parent` are set. A window whose first Create fails is therefore no window to IsWindow
        // and no child to the parent.
        if (failCreate)
            return false;
        live = true;
        style = p.style;
        exStyle = p.exStyle;
        // Both flags start from the style: 0 gives a hidden, enabled window, and WS_VISIBLE |
        // WS_DISABLED a visible, disabled one.
        visible = (style & WS_VISIBLE) != 0;
        enabled = (style & WS_DISABLED) == 0;
        rect = p.rect;
        text = p.text;
        // The cast gives null for a null parent and for any other window class. Creation still
        // succeeds then, but the window cannot take the focus and has no canvas.
        parent = dynamic_cast<FakeParentWindow *>(p.parent);
        if (parent)
            parent->attach(this);
        return true;
    }
    bool IsWindow() const override { return live; }
    // Ends the window but keeps its text, style, colours and counters for the test to read.
    // Detaching comes before the pointer is cleared because it needs that pointer; a second call
    // finds no parent and changes nothing.
    void DestroyWindow() override
    {
        live = false;
        if (parent)
            parent->detach(this);
        parent = nullptr;
    }
    // Answers from the stored parameters, so the id is still known after a failed Create or after
    // DestroyWindow.
    int GetDlgCtrlID() const override { return params.id; }
    void SetOwner(CPMRCtrlBase *model) override { owner = model; }
    CPMRCtrlBase *GetOwner() const override { return owner; }
    void ShowWindow(bool show) override { visible = show; }
    bool IsWindowVisible() const override { return live && visible; }
    void EnableWindow(bool enable) override
    {
        enabled = enable;
        // Keeps the style in step with the flag, because a model may read either. Only WS_DISABLED
        // changes: disabling WS_VISIBLE gives WS_VISIBLE | WS_DISABLED, and enabling gives
        // WS_VISIBLE back.
        style = enable ? style & ~WS_DISABLED : style | WS_DISABLED;
    }
    bool IsWindowEnabled() const override { return enabled; }
    std::uint32_t GetStyle() const override { return style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) override
    {
        // Removes first and adds second, so a bit named in both ends up set: style 6 with 2
        // removed and 3 added becomes 4 | 3 = 7.
        style = (style & ~remove) | add;
    }
    void ModifyStyleEx(std::uint32_t remove, std::uint32_t add) override
    {
        exStyle = (exStyle & ~remove) | add;
    }
    Rect GetWindowRect() const override { return rect; }
    Rect GetClientRect() const override { return {0, 0, rect.width(), rect.height()}; }
    void MoveWindow(const Rect &r, bool) override { rect = r; }
    void SetWindowSize(int width, int height) override
    {
        // The top left corner stays and the far edges move: a window at 10, 20 resized to 30 by 40
        // ends at 40, 60.
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    void SetWindowText(std::string_view t) override { text = std::string(t); }
    std::string GetWindowText() const override { return text; }
    void SetFont(const LogFont &f, bool) override
    {
        font = f;
        ++fontSets;
    }
    void SetFocus() override
    {
        // Ignored before Create and after DestroyWindow, so the parent never gets a focus pointer
        // to a dead window from here.
        if (parent && live)
            parent->setFocusTo(this);
    }
    void Invalidate(bool) override { ++invalidations; }
    void RedrawNow() override { ++redraws; }
    std::unique_ptr<ScreenCanvas> GetDC() override
    {
        // The canvas is the parent's and is not shifted to the child's position. It is null
        // without a parent, and also when the parent's hasDC is false, so callers have to handle
        // null.
        return parent ? parent->GetDC() : nullptr;
    }

    // False for a window without a parent, whatever was asked of SetFocus.
    bool hasFocus() const { return parent && parent->focus == this; }
};

// Keeps the last value of each setting. PostClick delivers no message and runs no handler; it only
// counts, so a test that wants the click handled has to call the model itself.
class FakeButtonWindow : public FakeWindow<ButtonWindow>
{
public:
    void SetStateColours(const ButtonStateColours &c) override { stateColours = c; }
    void SetEdgeColours(const EdgeColours &c) override { edgeColours = c; }
    void SetThemeHelper(bool attach) override { themeHelper = attach; }
    void SetFlat(bool f, bool) override { flat = f; }
    void SetFlatFocus(bool f, bool) override { flatFocus = f; }
    void SetDefaultButtonStyle(bool isDefault, bool) override;
    bool IsDefaultButtonStyle() const override { return defaultStyle; }
    void PostClick() override { ++clicks; }

    ButtonStateColours stateColours;
    EdgeColours edgeColours;
    bool themeHelper = false;
    // Starts as true while the other flags start as false, so finding it true does not prove that
    // SetFlat was called.
    bool flat = true;
    bool flatFocus = false;
    bool defaultStyle = false;
    int clicks = 0;
};

// Holds the check state that the parent reaches through the core and the model through the window
// interface; both ways end in the one field `check`.
class FakeCheckBoxWindow : public FakeWindow<CheckBoxWindow>
{
public:
    int fakeCheck() const override { return check; }
    // Changes the state without raising setCheckCalls, which therefore counts the calls made
    // through SetCheck alone.
    void fakeSetCheck(int state) override { check = state; }

    // A second text beside the window text. SetWindowText does not change it and this does not
    // change the window text, so a model has to set both.
    void SetCaptionCopy(std::string_view t) override { caption = std::string(t); }
    std::string GetCaptionCopy() const override { return caption; }
    void SetColours(const CheckBoxColours &c) override { colours = c; }
    void SetUseSystemColours(bool use) override { useSystemColours = use; }
    void SetControlArea(const Rect &area) override { controlArea = area; }
    void SetCheck(int state) override
    {
        check = state;
        ++setCheckCalls;
    }
    int GetCheck() const override { return check; }
    void PostClick() override { ++clicks; }

    std::string caption;
    CheckBoxColours colours;
    bool useSystemColours = true;
    Rect controlArea;
    // Stored as given, without a range check, so a third state such as 2 passes through unchanged.
    int check = 0;
    int setCheckCalls = 0;
    int clicks = 0;
};

// A combo box as a list of entries: an index is a position in `items`, and a curSel of -1 means
// that nothing is selected.
class FakeComboBoxWindow : public FakeWindow<ComboBoxWindow>
{
public:
    struct Item
    {
        std::string text;
        std::uintptr_t data = 0;
    };

    void SetColours(Colour background, Colour textColour) override
    {
        backColour = background;
        // The parameter hides the field of the same name; without this-> it would be assigned to
        // itself and the field would keep its old colour.
        this->textColour = textColour;
    }
    void SetBackgroundBrush(Colour colour) override { brush = colour; }
    int AddString(std::string_view t) override;
    int InsertString(int index, std::string_view t) override;
    int FindStringExact(int startAfter, std::string_view t) const override;
    int GetCount() const override { return static_cast<int>(items.size()); }
    std::string GetLBText(int index) const override;
    int SetCurSel(int index) override;
    int GetCurSel() const override { return curSel; }
    void SetItemData(int index, std::uintptr_t data) override;
    std::uintptr_t GetItemData(int index) const override;
    int GetItemHeight(int index) const override
    {
        // As with CB_GETITEMHEIGHT, index -1 asks for the selection field and the others for a
        // list entry: 17 and 15 unless a test changes the fields. The index is not checked against
        // the number of entries.
        return index < 0 ? selectionFieldHeight : itemHeight;
    }
    void ResetContent() override
    {
        items.clear();
        // The old selection would otherwise point into an empty list.
        curSel = -1;
    }
    void SetEditSel(int start, int end) override { editSel = {start, end}; }

    std::vector<Item> items;
    int curSel = -1;
    Colour backColour = 0;
    Colour textColour = 0;
    // Empty until a brush is set, which keeps "never set" apart from a brush of colour 0.
    std::optional<Colour> brush;
    std::pair<int, int> editSel{0, 0};
    int selectionFieldHeight = 17;
    int itemHeight = 15;
};

// Records the settings. SetMask neither parses the mask nor applies it to the window text.
class FakeMaskedEditWindow : public FakeWindow<MaskedEditWindow>
{
public:
    void SetPromptSymbol(char symbol) override { prompt = symbol; }
    void SetMask(std::string_view m) override { mask = std::string(m); }
    void SetInputData(std::string_view t, int position, bool allowPrompt) override;
    void SetColours(Colour background, Colour textColour) override
    {
        backColour = background;
        this->textColour = textColour;
    }
    Colour GetBackgroundColour() const override { return backColour; }
    void SetBackgroundBrush(Colour colour) override { brush = colour; }
    // Touches the flag alone; the read-only bit of the window style, if there is one, stays as
    // Create left it.
    void SetReadOnly(bool ro) override { readOnly = ro; }
    // Kept as passed and not clipped to the text, so SetSel(0, -1) is seen as exactly that pair.
    void SetSel(int start, int end) override { sel = {start, end}; }
    void ScrollCaret() override { ++caretScrolls; }

    char prompt = 0;
    std::string mask;
    std::vector<std::string> inputData;
    // White, so GetBackgroundColour has a sensible answer before the first SetColours.
    Colour backColour = 0xFFFFFF;
    Colour textColour = 0;
    std::optional<Colour> brush;
    bool readOnly = false;
    std::pair<int, int> sel{0, 0};
    int caretScrolls = 0;
};

class FakeGroupBoxWindow : public FakeWindow<GroupBoxWindow>
{
public:
    // The mode is fixed by whoever makes the window, before Create, and no interface method
    // changes it.
    explicit FakeGroupBoxWindow(bool designMode) : designMode(designMode) {}
    bool IsDesignMode() const override { return designMode; }

    bool designMode;
};

class FakeListWindow : public FakeWindow<ListWindow>
{
public:
    struct Item
    {
        std::string text;
        std::uintptr_t data = 0;
        // Selection is stored in two places, this flag per entry and curSel for the whole list.
        // ResetContent clears both: the flags go with the entries and curSel returns to -1.
        bool selected = false;
        int check = 0;
    };

    // One class serves as plain list and as check list. The choice made here decides what Kind
    // reports, and code that branches on the kind follows it.
    explicit FakeListWindow(bool checkList) : checkList(checkList) {}
    WindowKind Kind() const override
    {
        return checkList ? WindowKind::CheckList : WindowKind::List;
    }

    void SetColours(Colour background, Colour textColour) override
    {
        backColour = background;
        this->textColour = textColour;
    }
    void SetBackgroundBrush(Colour colour) override { brush = colour; }
    void SetUseSystemColours(bool use) override { useSystemColours = use; }
    int AddString(std::string_view t) override;
    int InsertString(int index, std::string_view t) override;
    int DeleteString(int index) override;
    int GetCount() const override { return static_cast<int>(items.size()); }
    std::string GetText(int index) const override;
    void ResetContent() override
    {
        items.clear();
        curSel = -1;
    }
    int GetSel(int index) const override;
    void SetSel(int index, bool selected) override;
    void SetCurSel(int index) override;
    int GetCurSel() const override { return curSel; }
    void SetItemData(int index, std::uintptr_t data) override;
    std::uintptr_t GetItemData(int index) const override;
    void SetCheck(int index, int state) override;
    int GetCheck(int index) const override;
    // Holds the last request, so a test can tell whether a model that switched drawing off for a
    // long fill switched it on again.
    void SetRedraw(bool r) override { redraw = r; }
    // Measures no text; the count shows whether the model asked for the update after changing
    // entries.
    void UpdateHorizontalExtent() override { ++extentUpdates; }

    bool checkList;
    std::vector<Item> items;
    int curSel = -1;
    Colour backColour = 0;
    Colour textColour = 0;
    std::optional<Colour> brush;
    bool useSystemColours = true;
    bool redraw = true;
    int extentUpdates = 0;
};

class FakeProgressBarWindow : public FakeWindow<ProgressBarWindow>
{
public:
    void SetColours(const ProgressBarColours &c) override { colours = c; }
    ProgressBarColours GetColours() const override { return colours; }
    void SetFollowTheme(bool follow) override { followTheme = follow; }
    bool FollowsTheme() const override { return followTheme; }
    void SetXPStyleBars(int rounded) override { xpStyleBars = rounded; }
    // Kept as the single packed number. A test has to pack its expected limits the same way before
    // comparing.
    void SetRange(std::uint32_t packed) override { range = packed; }
    void DrawProgressText(ScreenCanvas &canvas, const Rect &r) override;

    ProgressBarColours colours;
    bool followTheme = false;
    int xpStyleBars = 0;
    std::uint32_t range = 0;
};

class FakeRadioButtonWindow : public FakeWindow<RadioButtonWindow>
{
public:
    int fakeCheck() const override { return check; }
    void fakeSetCheck(int state) override { check = state; }

    void SetColours(const RadioButtonColours &c) override { colours = c; }
    void SetControlArea(const Rect &area) override { controlArea = area; }
    void SetFollowTheme(bool follow) override { followTheme = follow; }
    void CheckInGroup(int first, int last) override;
    // Changes this button alone. The others of its group keep their state, so two can be checked
    // after it; a change for a range of ids is what CheckInGroup is asked for.
    void SetCheck(int state) override { check = state; }
    int GetCheck() const override { return check; }
    void RedrawText() override { ++textRedraws; }
    void PostClick() override { ++clicks; }

    RadioButtonColours colours;
    Rect controlArea;
    bool followTheme = false;
    int check = 0;
    int textRedraws = 0;
    int clicks = 0;
};

// A tree held as a map from handle to entry, with the links between entries kept as handles too.
// Handles are plain numbers, so a stale one fails a lookup instead of pointing at freed memory.
class FakePackageTreeWindow : public FakeWindow<PackageTreeWindow>
{
public:
    struct Item
    {
        TreeItem parent = 0;
        std::string text;
        // Owned by the entry: erasing it from `items` frees the data and ends any raw pointer to
        // it. It also makes Item movable but not copyable.
        std::unique_ptr<CPackageTreeData> data;
        int image = 0;
        bool expanded = false;
        std::vector<TreeItem> children;
    };

    // Constructor and destructor are defined outside the header because CPackageTreeData is only
    // declared here, and destroying the entries needs its full type.
    FakePackageTreeWindow();
    ~FakePackageTreeWindow() override;

    void SetColours(Colour background, Colour textColour) override
    {
        backColour = background;
        this->textColour = textColour;
    }
    Colour GetBackgroundColour() const override { return backColour; }
    void SetFollowTheme(bool follow) override { followTheme = follow; }
    // Tells whether a brush was ever set. SetColours changes the colour without making one.
    bool HasBackgroundBrush() const override { return brush.has_value(); }
    void SetBackgroundBrush(Colour colour) override { brush = colour; }
    TreeItem InsertItem(TreeItem parentItem, std::string_view t,
                        std::unique_ptr<CPackageTreeData> data) override;
    CPackageTreeData *GetItemData(TreeItem item) const override;
    std::string GetItemText(TreeItem item) const override;
    void SetStateImage(TreeItem item, int image) override;
    int GetStateImage(TreeItem item) const override;
    void Expand(TreeItem item) override;
    bool IsExpanded(TreeItem item) const override;
    // Takes the handle unchecked; 0 clears the selection. Parents of the item are not expanded.
    void SelectItem(TreeItem item) override { selected = item; }
    TreeItem GetSelectedItem() const override { return selected; }
    TreeItem GetRootItem() const override;
    TreeItem GetChildItem(TreeItem item) const override;
    TreeItem GetNextSiblingItem(TreeItem item) const override;
    void DeleteAllItems() override;
    bool ShareOneCheckState(TreeItem item, int &state) const override;
    void RefreshFromRoot() override { ++refreshes; }

    // A std::map keeps references to its entries valid while others are inserted, which a vector
    // of entries would not.
    std::map<TreeItem, Item> items;
    std::vector<TreeItem> topItems;
    // Handles count up from 1, leaving 0 free to mean "no item", the starting value of `selected`
    // and of an entry's `parent`.
    TreeItem nextItem = 1;
    TreeItem selected = 0;
    Colour backColour = 0xFFFFFF;
    Colour textColour = 0;
    std::optional<Colour> brush;
    bool followTheme = false;
    int refreshes = 0;
};

class FakeScrollingTextWindow : public FakeWindow<ScrollingTextWindow>
{
public:
    void SetColours(Colour background, Colour textColour) override
    {
        backColour = background;
        this->textColour = textColour;
    }
    Colour GetBackgroundColour() const override { return backColour; }
    // Takes the colour as it is at the moment of the call, so it belongs after SetColours. If the
    // colour changes from white to black, the brush stays white until this is called again.
    void RebuildBackgroundBrush() override { brush = backColour; }
    void SetConfigured(bool c) override { configured = c; }
    void SetReadOnly(bool ro) override { readOnly = ro; }
    // Only recorded: SetWindowText does not cut a longer text to it.
    void SetLimitText(int l) override { limit = l; }
    void SetSel(int start, int end) override { sel = {start, end}; }
    void ReplaceSel(std::string_view t) override;
    void ScrollCaret() override { ++caretScrolls; }
    // Counts the chars of the std::string, not letters, so a text with multibyte letters is longer
    // than it looks.
    int GetWindowTextLength() const override { return static_cast<int>(text.size()); }

    Colour backColour = 0xFFFFFF;
    Colour textColour = 0;
    std::optional<Colour> brush;
    bool configured = false;
    bool readOnly = false;
    int limit = 30000;
    std::pair<int, int> sel{0, 0};
    int caretScrolls = 0;
};

class FakeHtmlViewWindow : public FakeWindow<HtmlViewWindow>
{
public:
    bool HasDocument() const override { return hasDocument; }
    bool LoadHtml(std::string_view html) override;
    // Counts the call and leaves `loaded` alone, so pages loaded earlier can still be checked.
    void ShowBlank() override { ++blanks; }

    // Set it to false to play a view whose document is not there yet.
    bool hasDocument = true;
    std::vector<std::string> loaded;
    int blanks = 0;
};

// An image object without an imaging kit: it "loads" the files its factory
// knows, with the size given there.
class FakeImage : public CISImageEx
{
public:
    // The map is held by pointer, not copied: it has to outlive the image, and entries added to it
    // later are there for this image too.
    explicit FakeImage(const std::map<std::string, Size> *files = nullptr) : m_files(files) {}

    bool IsLoaded() const override { return m_loaded; }
    // Size, depth and pixels all depend on m_loaded, so an image that is not loaded reports 0 and
    // null even if the members still hold older values.
    int Width() const override { return m_loaded ? m_size.cx : 0; }
    int Height() const override { return m_loaded ? m_size.cy : 0; }
    int BitsPerPixel() const override { return m_loaded ? m_bits : 0; }
    // Points into m_pixels and is valid only until that vector is resized or the image is gone.
    std::uint8_t *PixelData() override { return m_loaded ? m_pixels.data() : nullptr; }
    int GetFormat() const override { return kFormatAuto; }
    int LoadFile(const pm::HostPath &path, int format, int flags) override;
    // Images from memory and saving are refused in every case, which gives a model its failure
    // path without preparation.
    int LoadMemory(const void *, std::size_t, int, int) override { return ResultNoImage; }
    int SaveFile(const pm::HostPath &, int) override { return ResultNoImage; }
    // Reports success for a loaded image without touching m_bits or the pixels.
    int ConvertTo24Bit() override { return m_loaded ? ResultOk : ResultNoImage; }
    int Create(int width, int height, int bitsPerPixel) override;
    int Copy(const CISImageEx &source) override;
    int Crop(const Rect &rect) override;
    int Draw(ScreenCanvas &canvas, Point topLeft) const override;
    void Release() override;

    std::vector<std::string> loadedPaths;
    int releases = 0;

private:
    const std::map<std::string, Size> *m_files;
    bool m_loaded = false;
    Size m_size;
    int m_bits = 24;
    std::vector<std::uint8_t> m_pixels;
};

// A slide show that remembers its settings and writes one line per call.
class FakeSlideShow : public CBWSlideShowCtrl
{
public:
    void RemoveAllImages() override;
    void SetFillBackground(bool fill) override;
    void SetBackColor(Colour colour) override;
    void SetShowBorder(bool show) override;
    void SetBorderColor(Colour colour) override;
    void SetLoop(bool loop) override;
    void SetDisplayRect(const Rect &rect) override;
    // A plain getter that adds no line to `calls`, so reading the rectangle does not disturb an
    // expected call list.
    Rect GetDisplayRect() const override { return displayRect; }
    void SetNoEnlarge(bool noEnlarge) override;
    void SetResizeMode(int mode) override;
    void SetShowTransitions(bool show) override;
    void SetNotifyWindow(ScreenWindow *window) override;
    void SetTimerInterval(unsigned milliseconds) override;
    void SetOwnerControl(CPMRCtrlBase *owner) override;
    void SetShuffle(bool shuffle) override;
    int AddImageFile(std::string_view path, int index) override;
    void ShowSlide(int index) override;
    void Draw(ScreenWindow *window, ScreenCanvas &canvas) override;

    // One list for all the methods, so a test can check the order between different calls as well
    // as their values.
    std::vector<std::string> calls;
    std::vector<std::string> files;
    Rect displayRect;
    // -1 stands for no slide yet.
    int current = -1;
    ScreenWindow *notifyWindow = nullptr;
    CPMRCtrlBase *ownerControl = nullptr;
};

// Makes the fakes above and keeps a line per object made. Windows of the
// kinds in `failingKinds` fail to be created.
class FakeScreenWindowFactory : public ScreenWindowFactory
{
public:
    std::unique_ptr<ButtonWindow> CreateButtonWindow() override;
    std::unique_ptr<CheckBoxWindow> CreateCheckBoxWindow() override;
    std::unique_ptr<ComboBoxWindow> CreateComboBoxWindow() override;
    std::unique_ptr<MaskedEditWindow> CreateMaskedEditWindow() override;
    std::unique_ptr<GroupBoxWindow> CreateGroupBoxWindow(bool designMode) override;
    std::unique_ptr<ListWindow> CreateListWindow(bool checkList) override;
    std::unique_ptr<ProgressBarWindow> CreateProgressBarWindow() override;
    std::unique_ptr<RadioButtonWindow> CreateRadioButtonWindow() override;
    std::unique_ptr<PackageTreeWindow> CreatePackageTreeWindow() override;
    std::unique_ptr<ScrollingTextWindow> CreateScrollingTextWindow() override;
    std::unique_ptr<HtmlViewWindow> CreateHtmlViewWindow() override;
    std::unique_ptr<CISImageEx> CreateImage() override;
    std::unique_ptr<CBWSlideShowCtrl> CreateSlideShow() override;

    // Works on a whole kind, which helps when a model makes its window itself and a test cannot
    // reach failCreate in time.
    std::set<WindowKind> failingKinds;
    // Image files the fake images can load, with their sizes.
    std::map<std::string, Size> imageFiles;
    std::vector<std::string> made;

private:
    // Returns the concrete fake, whose unique_ptr converts to the interface pointer of the public
    // methods. The body is not in the header, so it can be used only where its definition is in
    // view.
    template <class Fake, class... Args>
    std::unique_ptr<Fake> make(const char *what, Args &&...args);
};

} // namespace pm::test
