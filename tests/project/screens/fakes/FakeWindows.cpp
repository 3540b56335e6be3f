/*
 * Plays the windows, images and slide show that screens work with, holding their state in plain
 * fields that tests can set and read. The factory makes the fakes and notes what it made, in
 * order. Children attach to a parent window that lists them without owning them, and the order of
 * that list decides tab movement and which child answers for an id. Lists, combo boxes and the
 * tree keep their items in memory, images track size and loading, and the slide show logs its
 * calls. Painting goes to a canvas, where a FakeCanvas records it as text.
 */
#include "FakeWindows.h"

#include "project/screens/packages/CPackageTreeData.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"

#include <algorithm>

namespace pm::test {

// --- parent ------------------------------------------------------------------

FakeParentWindow::FakeParentWindow(Rect client, std::shared_ptr<TextMetrics> textMetrics)
    : metrics(textMetrics ? std::move(textMetrics) : std::make_shared<FakeTextMetrics>())
{
    // A parent has no separate creation step here, so it starts out live and visible, and GetDC
    // works at once.
    live = true;
    visible = true;
    rect = client;
}

FakeParentWindow::~FakeParentWindow()
{
    // Children may outlive their parent. Clearing the back pointer keeps them from reaching a
    // destroyed window, and code such as CheckInGroup tests it for null.
    for (FakeWindowCore *child : children)
        child->parent = nullptr;
}

void FakeParentWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add)
{
    // Bits are removed before others are added, so a bit named in both arguments ends up set:
    // style 6 with remove 2 and add 3 gives 7.
    style = (style & ~remove) | add;
}

void FakeParentWindow::ModifyStyleEx(std::uint32_t remove, std::uint32_t add)
{
    exStyle = (exStyle & ~remove) | add;
}

void FakeParentWindow::SetWindowSize(int width, int height)
{
    // The top left corner stays where it is; only the right and bottom edges move.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void FakeParentWindow::SetFont(const LogFont &f, bool)
{
    font = f;
    // Counts every call, even one that sets the same font again.
    ++fontSets;
}

std::unique_ptr<ScreenCanvas> FakeParentWindow::GetDC()
{
    if (!hasDC || !live)
        return nullptr;
    // Each call makes a new canvas with an empty log, but all of them share this parent's metrics,
    // so text measures the same on each.
    return std::make_unique<FakeCanvas>(metrics);
}

void FakeParentWindow::attach(FakeWindowCore *child)
{
    // Attaching a child again keeps its first position, so the tab order stays as it was and no
    // child is listed twice.
    if (std::find(children.begin(), children.end(), child) == children.end())
        children.push_back(child);
}

void FakeParentWindow::detach(FakeWindowCore *child)
{
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
    // GetFocus goes through this pointer, so it must not keep pointing at a child that has left.
    if (focus == child)
        focus = nullptr;
}

static bool isTabStop(const FakeWindowCore *w)
{
    return w->live && w->visible && w->enabled && (w->style & WS_TABSTOP);
}

// Walks the children as a ring in the order they were attached and returns the first tab stop it
// meets. With four children and a start at index 1, going forward tries 2, 3, 0 and going back
// tries 0, 3, 2.
ScreenWindow *FakeParentWindow::GetNextDlgTabItem(ScreenWindow *from, bool previous)
{
    const std::size_t n = children.size();
    if (n == 0)
        return nullptr;
    std::size_t start = previous ? n - 1 : 0;
    bool haveFrom = false;
    for (std::size_t i = 0; i < n; ++i) {
        // The list holds FakeWindowCore pointers while callers know ScreenWindow, so the
        // comparison goes through asWindow. A window that is not a child is treated like no
        // starting window.
        if (&children[i]->asWindow() == from) {
            start = i;
            haveFrom = true;
            break;
        }
    }
    // Without a window to start from, the search begins at the first (or last).
    const std::size_t steps = haveFrom ? n - 1 : n;
    for (std::size_t k = 0; k < steps; ++k) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero. Without a
        // starting window and with three children, going back tries 2, 1, 0.
        std::size_t i;
        if (haveFrom)
            i = previous ? (start + n - 1 - k) % n : (start + 1 + k) % n;
        else
            i = previous ? (start + n - k) % n : (start + k) % n;
        if (isTabStop(children[i]))
            return &children[i]->asWindow();
    }
    // The starting window comes last, so a lone tab stop gets itself back instead of null.
    if (haveFrom && isTabStop(children[start]))
        return &children[start]->asWindow();
    return nullptr;
}

ScreenWindow *FakeParentWindow::GetFocus() const
{
    return focus ? &focus->asWindow() : nullptr;
}

ScreenWindow *FakeParentWindow::GetDlgItem(int id) const
{
    // If several children share an id, the one attached first is returned, whether or not it is
    // live.
    for (FakeWindowCore *child : children) {
        if (child->params.id == id)
            return &child->asWindow();
    }
    return nullptr;
}

void FakeParentWindow::CheckRadioButton(int first, int last, int check)
{
    // The group is the range of ids, not a run of neighbours in the list. Children in the range
    // are set to 1 or 0, so a `check` outside first..last clears the whole group.
    for (FakeWindowCore *child : children) {
        const int id = child->params.id;
        if (id >= first && id <= last)
            child->fakeSetCheck(id == check ? 1 : 0);
    }
}

int FakeParentWindow::IsDlgButtonChecked(int id) const
{
    // The first child with the id decides; an id that no child has reads as unchecked.
    for (FakeWindowCore *child : children) {
        if (child->params.id == id)
            return child->fakeCheck();
    }
    return 0;
}

void FakeParentWindow::PostSelectionChanged(CPMRCtrlBase *control)
{
    // Only the pointer is recorded and nothing is dispatched, so a test that wants the selection
    // handled must do that itself.
    postedSelections.push_back(control);
}

void FakeParentWindow::InvalidateRect(const Rect &r, bool)
{
    invalidatedRects.push_back(r);
}

// --- button and radio button -------------------------------------------------

void FakeButtonWindow::SetDefaultButtonStyle(bool isDefault, bool)
{
    defaultStyle = isDefault;
    // The low four bits hold the button type as one value, so they are cleared together before the
    // new type goes in. Other style bits, such as WS_TABSTOP, stay.
    style = (style & ~0xFu) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void FakeRadioButtonWindow::CheckInGroup(int first, int last)
{
    // The parent finds this button again through its own id, so params.id must lie in first..last
    // for it to be checked. Without a parent there are no siblings to clear, and only this button
    // changes.
    if (parent)
        parent->CheckRadioButton(first, last, params.id);
    else
        check = 1;
}

// --- combo box ---------------------------------------------------------------

int FakeComboBoxWindow::AddString(std::string_view t)
{
    if (!live)
        return kComboError;
    std::size_t at = items.size();
    // A sorted box puts the new text behind entries that compare equal without regard to case:
    // adding "APPLE" to "apple", "Pear" gives index 1. Callers must use the returned index, as it
    // need not be the last.
    if (style & CBS_SORT) {
        at = 0;
        while (at < items.size() && compareNoCase(items[at].text, t) <= 0)
            ++at;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(t), 0});
    return static_cast<int>(at);
}

int FakeComboBoxWindow::InsertString(int index, std::string_view t)
{
    // The index may equal the count, which appends, and a negative one appends too; anything
    // higher is refused. CBS_SORT is not looked at here, so this can break the sorted order.
    if (!live || index > static_cast<int>(items.size()))
        return kComboError;
    const std::size_t at = index < 0 ? items.size() : static_cast<std::size_t>(index);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(t), 0});
    return static_cast<int>(at);
}

int FakeComboBoxWindow::FindStringExact(int startAfter, std::string_view t) const
{
    // Searches in a circle from the entry behind `startAfter`. With three items and startAfter 1
    // the order is 2, 0, 1, so the starting entry is tried last; -1 searches from the top. An
    // empty box skips the loop, and with it the division by zero in the modulo.
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        const int i = (startAfter + 1 + k + n) % n;
        if (equalsNoCase(items[static_cast<std::size_t>(i)].text, t))
            return i;
    }
    return kComboError;
}

std::string FakeComboBoxWindow::GetLBText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return items[static_cast<std::size_t>(index)].text;
}

int FakeComboBoxWindow::SetCurSel(int index)
{
    // Passing -1 is the way to clear the selection, and it reports kComboError like any other
    // index out of range.
    if (index < 0 || index >= GetCount()) {
        curSel = -1;
        return kComboError;
    }
    curSel = index;
    // The box shows the chosen entry, so its window text has to follow the selection.
    text = items[static_cast<std::size_t>(index)].text;
    return index;
}

void FakeComboBoxWindow::SetItemData(int index, std::uintptr_t data)
{
    if (index >= 0 && index < GetCount())
        items[static_cast<std::size_t>(index)].data = data;
}

std::uintptr_t FakeComboBoxWindow::GetItemData(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return items[static_cast<std::size_t>(index)].data;
}

// --- masked edit and scrolling text ------------------------------------------

void FakeMaskedEditWindow::SetInputData(std::string_view t, int position, bool allowPrompt)
{
    // Position and prompt flag go only into the log, as in "123@0 prompt"; the text is replaced as
    // a whole whatever the position.
    inputData.push_back(std::string(t) + "@" + formatInt(position)
                        + (allowPrompt ? " prompt" : ""));
    text = std::string(t);
}

void FakeScrollingTextWindow::ReplaceSel(std::string_view t)
{
    // Both ends of the selection are limited to the text, and a negative end stands for the end of
    // the text. With "abcdef" and selection 2 to 4, putting in "XYZ" gives "abXYZef" and leaves
    // the caret at 5.
    const std::size_t size = text.size();
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, sel.first)), size);
    const std::size_t end =
        sel.second < 0 ? size
                       : std::min<std::size_t>(static_cast<std::size_t>(sel.second), size);
    // An end that does not lie behind the start removes nothing, so the new text is just inserted
    // at the start.
    text.replace(start, end > start ? end - start : 0, t);
    const int caret = static_cast<int>(start + t.size());
    sel = {caret, caret};
}

bool FakeHtmlViewWindow::LoadHtml(std::string_view html)
{
    // A refused page is not recorded, so `loaded` holds only pages that were accepted.
    if (!hasDocument)
        return false;
    loaded.push_back(std::string(html));
    return true;
}

// --- list --------------------------------------------------------------------

int FakeListWindow::AddString(std::string_view t)
{
    if (!live)
        return kListError;
    std::size_t at = items.size();
    // The scan stops at the first entry that sorts behind the new text, ignoring case, so equal
    // entries keep the order they were added in.
    if (style & LBS_SORT) {
        at = 0;
        while (at < items.size() && compareNoCase(items[at].text, t) <= 0)
            ++at;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(t)});
    return static_cast<int>(at);
}

int FakeListWindow::InsertString(int index, std::string_view t)
{
    // Positions work as in the combo box: negative or equal to the count appends, higher is
    // refused, and LBS_SORT plays no part.
    if (!live || index > static_cast<int>(items.size()))
        return kListError;
    const std::size_t at = index < 0 ? items.size() : static_cast<std::size_t>(index);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item{std::string(t)});
    return static_cast<int>(at);
}

int FakeListWindow::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return kListError;
    items.erase(items.begin() + index);
    if (curSel == index)
        curSel = -1;
    // Success returns the number of items left, so 0 means the list is now empty, not that the
    // call failed.
    return GetCount();
}

std::string FakeListWindow::GetText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return items[static_cast<std::size_t>(index)].text;
}

int FakeListWindow::GetSel(int index) const
{
    if (index < 0 || index >= GetCount())
        return kListError;
    // With extended selection the items carry their own flags; otherwise the single `curSel`
    // decides. An index out of range gives kListError, which differs from the 0 of an item that is
    // not selected.
    if (style & LBS_EXTENDEDSEL)
        return items[static_cast<std::size_t>(index)].selected ? 1 : 0;
    return curSel == index ? 1 : 0;
}

void FakeListWindow::SetSel(int index, bool selected)
{
    // Index -1 addresses all items at once. The flags set here are what GetSel reads in an
    // extended selection list; `curSel` is left alone.
    if (index == -1) {
        for (Item &item : items)
            item.selected = selected;
        return;
    }
    if (index >= 0 && index < GetCount())
        items[static_cast<std::size_t>(index)].selected = selected;
}

void FakeListWindow::SetCurSel(int index)
{
    // An index out of range clears the single selection. The flags of an extended selection do not
    // change.
    curSel = index >= 0 && index < GetCount() ? index : -1;
}

void FakeListWindow::SetItemData(int index, std::uintptr_t data)
{
    if (index >= 0 && index < GetCount())
        items[static_cast<std::size_t>(index)].data = data;
}

std::uintptr_t FakeListWindow::GetItemData(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return items[static_cast<std::size_t>(index)].data;
}

void FakeListWindow::SetCheck(int index, int state)
{
    // The check state is kept apart from the selection, so checking an item does not select it. An
    // index out of range is ignored.
    if (index >= 0 && index < GetCount())
        items[static_cast<std::size_t>(index)].check = state;
}

int FakeListWindow::GetCheck(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return items[static_cast<std::size_t>(index)].check;
}

// --- progress bar ------------------------------------------------------------

void FakeProgressBarWindow::DrawProgressText(ScreenCanvas &canvas, const Rect &r)
{
    if (text.empty())
        return;
    // The marker in front lets a test tell progress text from other TextOut entries in the canvas
    // log.
    canvas.TextOut(r.left, r.top, "[progress text] " + text);
}

// --- package tree ------------------------------------------------------------

FakePackageTreeWindow::FakePackageTreeWindow() = default;
// Destroying the items also destroys their CPackageTreeData, which needs the complete type from
// the include above.
FakePackageTreeWindow::~FakePackageTreeWindow() = default;

TreeItem FakePackageTreeWindow::InsertItem(TreeItem parentItem, std::string_view t,
                                           std::unique_ptr<CPackageTreeData> data)
{
    // Handle 0 stands for "no item": as a parent it asks for a top level item, and as a result it
    // reports failure. When the insertion is refused, `data` is destroyed with the parameter.
    if (!live || (parentItem != 0 && !items.count(parentItem)))
        return 0;
    // DeleteAllItems does not set this counter back, so a handle from before a clear does not
    // match an item added later.
    const TreeItem item = nextItem++;
    Item &entry = items[item];
    entry.parent = parentItem;
    entry.text = std::string(t);
    entry.data = std::move(data);
    if (parentItem)
        items[parentItem].children.push_back(item);
    else
        topItems.push_back(item);
    return item;
}

CPackageTreeData *FakePackageTreeWindow::GetItemData(TreeItem item) const
{
    const auto it = items.find(item);
    // The tree keeps ownership. The pointer is good until the items are deleted, and null may mean
    // an unknown item or one without data.
    return it == items.end() ? nullptr : it->second.data.get();
}

std::string FakePackageTreeWindow::GetItemText(TreeItem item) const
{
    const auto it = items.find(item);
    return it == items.end() ? std::string() : it->second.text;
}

void FakePackageTreeWindow::SetStateImage(TreeItem item, int image)
{
    const auto it = items.find(item);
    if (it != items.end())
        it->second.image = image;
}

int FakePackageTreeWindow::GetStateImage(TreeItem item) const
{
    const auto it = items.find(item);
    // An unknown item reads as 0, the same as an item whose image is 0.
    return it == items.end() ? 0 : it->second.image;
}

void FakePackageTreeWindow::Expand(TreeItem item)
{
    const auto it = items.find(item);
    if (it != items.end())
        it->second.expanded = true;
}

bool FakePackageTreeWindow::IsExpanded(TreeItem item) const
{
    const auto it = items.find(item);
    return it != items.end() && it->second.expanded;
}

TreeItem FakePackageTreeWindow::GetRootItem() const
{
    // This is the first top level item; the others are reached from it through GetNextSiblingItem.
    return topItems.empty() ? 0 : topItems.front();
}

TreeItem FakePackageTreeWindow::GetChildItem(TreeItem item) const
{
    const auto it = items.find(item);
    if (it == items.end() || it->second.children.empty())
        return 0;
    return it->second.children.front();
}

TreeItem FakePackageTreeWindow::GetNextSiblingItem(TreeItem item) const
{
    const auto it = items.find(item);
    if (it == items.end())
        return 0;
    // An item doesn't store its neighbours, so its place is looked up in the parent's child list,
    // or in `topItems` when it has no parent. The last item of a level gives 0.
    const std::vector<TreeItem> &level =
        it->second.parent ? items.at(it->second.parent).children : topItems;
    const auto pos = std::find(level.begin(), level.end(), item);
    if (pos == level.end() || pos + 1 == level.end())
        return 0;
    return *(pos + 1);
}

void FakePackageTreeWindow::DeleteAllItems()
{
    // The map, the top level list and the selection are cleared together so that no handle refers
    // to a missing item. Pointers handed out by GetItemData end here as well.
    items.clear();
    topItems.clear();
    selected = 0;
}

bool FakePackageTreeWindow::ShareOneCheckState(TreeItem item, int &state) const
{
    // The item, its children and its following siblings, all the way down.
    std::vector<TreeItem> pending{item};
    bool first = true;
    while (!pending.empty()) {
        // An explicit stack replaces recursion. Missing siblings and children are pushed as 0 and
        // dropped here, which also makes a call with item 0 return true without touching `state`.
        const TreeItem current = pending.back();
        pending.pop_back();
        if (!current)
            continue;
        int image = GetStateImage(current);
        // Images above 3 are lowered by 3, so 4 compares equal to 1 and 5 to 2.
        if (image > 3)
            image -= 3;
        // The first item visited sets the state that the rest must match. `state` is therefore
        // written even if a later item differs and the result is false.
        if (first) {
            state = image;
            first = false;
        } else if (image != state) {
            return false;
        }
        // Pushing just the next sibling and the first child is enough, since the remaining items
        // follow from those two, and no item is visited twice.
        pending.push_back(GetNextSiblingItem(current));
        pending.push_back(GetChildItem(current));
    }
    return true;
}

// --- image and slide show ----------------------------------------------------

int FakeImage::LoadFile(const pm::HostPath &path, int, int)
{
    // Dropping the old picture first means a failed load leaves the image empty instead of showing
    // the previous one.
    Release();
    if (!m_files)
        return ResultNoImage;
    const auto it = m_files->find(path.native());
    if (it == m_files->end())
        return ResultNoImage;
    // Only paths found in the map are noted. The picture takes its size from the map and has 24
    // bits per pixel; nothing is read from disk.
    loadedPaths.push_back(path.native());
    return Create(it->second.cx, it->second.cy, 24);
}

int FakeImage::Create(int width, int height, int bitsPerPixel)
{
    Release();
    // Zero is allowed for either side and gives a loaded image without pixels.
    if (width < 0 || height < 0)
        return ResultOutOfMemory;
    m_size = {width, height};
    m_bits = bitsPerPixel;
    // Rows are padded to a multiple of four bytes: five pixels of 24 bits take 15 bytes and get a
    // stride of 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel / 8 + 3) & ~3u;
    m_pixels.assign(stride * static_cast<std::size_t>(height), 0);
    m_loaded = true;
    return ResultOk;
}

int FakeImage::Copy(const CISImageEx &source)
{
    Release();
    // Copying an image that isn't loaded succeeds and leaves this one unloaded. Otherwise size and
    // depth are taken over, while the pixels start as zeros.
    if (!source.IsLoaded())
        return ResultOk;
    return Create(source.Width(), source.Height(), source.BitsPerPixel());
}

int FakeImage::Crop(const Rect &r)
{
    if (!m_loaded)
        return ResultNoImage;
    // The corners may come in any order and may lie outside the picture. For a 100x50 image,
    // (80,-10,20,30) is turned into (20,-10,80,30), then limited to (20,0,80,30), which leaves
    // 60x30.
    Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    n.left = std::clamp(n.left, 0, m_size.cx);
    n.right = std::clamp(n.right, 0, m_size.cx);
    n.top = std::clamp(n.top, 0, m_size.cy);
    n.bottom = std::clamp(n.bottom, 0, m_size.cy);
    // Create releases the picture before making the smaller one, so a crop adds one to `releases`.
    return Create(n.width(), n.height(), m_bits);
}

int FakeImage::Draw(ScreenCanvas &canvas, Point topLeft) const
{
    if (!m_loaded)
        return ResultNoImage;
    canvas.DrawImage(*this, topLeft);
    return ResultOk;
}

void FakeImage::Release()
{
    // Only a release that drops a loaded picture counts. LoadFile releases twice, once itself and
    // once through Create, yet adds at most one.
    if (m_loaded)
        ++releases;
    m_loaded = false;
    m_pixels.clear();
    m_size = {};
}

void FakeSlideShow::RemoveAllImages()
{
    calls.push_back("RemoveAllImages");
    files.clear();
    // -1 means that no slide is showing, which fits a show without files.
    current = -1;
}

void FakeSlideShow::SetFillBackground(bool fill)
{
    calls.push_back(std::string("SetFillBackground ") + (fill ? "1" : "0"));
}

void FakeSlideShow::SetBackColor(Colour colour)
{
    calls.push_back("SetBackColor " + describeColour(colour));
}

void FakeSlideShow::SetShowBorder(bool show)
{
    calls.push_back(std::string("SetShowBorder ") + (show ? "1" : "0"));
}

void FakeSlideShow::SetBorderColor(Colour colour)
{
    calls.push_back("SetBorderColor " + describeColour(colour));
}

void FakeSlideShow::SetLoop(bool loop)
{
    calls.push_back(std::string("SetLoop ") + (loop ? "1" : "0"));
}

void FakeSlideShow::SetDisplayRect(const Rect &rect)
{
    calls.push_back("SetDisplayRect " + describe(rect));
    // Kept as well as logged, because Draw uses it as the frame.
    displayRect = rect;
}

void FakeSlideShow::SetNoEnlarge(bool noEnlarge)
{
    calls.push_back(std::string("SetNoEnlarge ") + (noEnlarge ? "1" : "0"));
}

void FakeSlideShow::SetResizeMode(int mode)
{
    // The log shows the mode in effect, not the argument: anything other than 1 or 2 is written as
    // 0.
    calls.push_back("SetResizeMode " + formatInt(mode == 1 || mode == 2 ? mode : 0));
}

void FakeSlideShow::SetShowTransitions(bool show)
{
    calls.push_back(std::string("SetShowTransitions ") + (show ? "1" : "0"));
}

void FakeSlideShow::SetNotifyWindow(ScreenWindow *window)
{
    // The entry leaves out the pointer, since addresses differ between runs and would spoil
    // comparisons. Tests read it from the field instead.
    calls.push_back("SetNotifyWindow");
    notifyWindow = window;
}

void FakeSlideShow::SetTimerInterval(unsigned milliseconds)
{
    calls.push_back("SetTimerInterval " + formatUInt(milliseconds));
}

void FakeSlideShow::SetOwnerControl(CPMRCtrlBase *owner)
{
    calls.push_back("SetOwnerControl");
    ownerControl = owner;
}

void FakeSlideShow::SetShuffle(bool shuffle)
{
    calls.push_back(std::string("SetShuffle ") + (shuffle ? "1" : "0"));
}

int FakeSlideShow::AddImageFile(std::string_view path, int index)
{
    calls.push_back("AddImageFile " + std::string(path) + " " + formatInt(index));
    // A negative index or one past the end appends. The log holds the index asked for, while the
    // result tells where the file went.
    const std::size_t at = index < 0 || static_cast<std::size_t>(index) > files.size()
                               ? files.size()
                               : static_cast<std::size_t>(index);
    files.insert(files.begin() + static_cast<std::ptrdiff_t>(at), std::string(path));
    return static_cast<int>(at);
}

void FakeSlideShow::ShowSlide(int index)
{
    calls.push_back("ShowSlide " + formatInt(index));
    // An index out of range is logged but leaves the current slide as it was.
    if (index >= 0 && static_cast<std::size_t>(index) < files.size())
        current = index;
}

void FakeSlideShow::Draw(ScreenWindow *, ScreenCanvas &canvas)
{
    calls.push_back("Draw " + describe(displayRect));
    // The frame in the canvas log shows where the slide show falls in the order of painting and
    // which area it covers.
    canvas.FrameRect(displayRect, 0);
}

// --- factory -----------------------------------------------------------------

template <class Fake, class... Args>
std::unique_ptr<Fake> FakeScreenWindowFactory::make(const char *what, Args &&...args)
{
    // Shared path for the window fakes: builds the concrete type, passes on its constructor
    // arguments and returns it for conversion to the interface that the caller asks for.
    auto window = std::make_unique<Fake>(std::forward<Args>(args)...);
    // A kind listed in `failingKinds` is still made and noted in `made`; it just carries the flag.
    // The list is read at this point, so a test must fill it before the window is made.
    window->failCreate = failingKinds.count(window->Kind()) != 0;
    made.push_back(what);
    return window;
}

std::unique_ptr<ButtonWindow> FakeScreenWindowFactory::CreateButtonWindow()
{
    return make<FakeButtonWindow>("button");
}

std::unique_ptr<CheckBoxWindow> FakeScreenWindowFactory::CreateCheckBoxWindow()
{
    return make<FakeCheckBoxWindow>("check box");
}

std::unique_ptr<ComboBoxWindow> FakeScreenWindowFactory::CreateComboBoxWindow()
{
    return make<FakeComboBoxWindow>("combo box");
}

std::unique_ptr<MaskedEditWindow> FakeScreenWindowFactory::CreateMaskedEditWindow()
{
    return make<FakeMaskedEditWindow>("masked edit");
}

std::unique_ptr<GroupBoxWindow> FakeScreenWindowFactory::CreateGroupBoxWindow(bool designMode)
{
    // The mode is part of the noted name, so a test can check which sort of group box was asked
    // for.
    return make<FakeGroupBoxWindow>(designMode ? "group box (design)" : "group box",
                                    designMode);
}

std::unique_ptr<ListWindow> FakeScreenWindowFactory::CreateListWindow(bool checkList)
{
    return make<FakeListWindow>(checkList ? "check list" : "list", checkList);
}

std::unique_ptr<ProgressBarWindow> FakeScreenWindowFactory::CreateProgressBarWindow()
{
    return make<FakeProgressBarWindow>("progress bar");
}

std::unique_ptr<RadioButtonWindow> FakeScreenWindowFactory::CreateRadioButtonWindow()
{
    return make<FakeRadioButtonWindow>("radio button");
}

std::unique_ptr<PackageTreeWindow> FakeScreenWindowFactory::CreatePackageTreeWindow()
{
    return make<FakePackageTreeWindow>("package tree");
}

std::unique_ptr<ScrollingTextWindow> FakeScreenWindowFactory::CreateScrollingTextWindow()
{
    return make<FakeScrollingTextWindow>("scrolling text");
}

std::unique_ptr<HtmlViewWindow> FakeScreenWindowFactory::CreateHtmlViewWindow()
{
    return make<FakeHtmlViewWindow>("html view");
}

std::unique_ptr<CISImageEx> FakeScreenWindowFactory::CreateImage()
{
    // Images and slide shows do not go through make, so `failingKinds` has no effect on them.
    made.push_back("image");
    // The image gets a pointer to the factory's own map, so files added after this call can still
    // be loaded. The factory must outlive its images.
    return std::make_unique<FakeImage>(&imageFiles);
}

std::unique_ptr<CBWSlideShowCtrl> FakeScreenWindowFactory::CreateSlideShow()
{
    made.push_back("slide show");
    return std::make_unique<FakeSlideShow>();
}

} // namespace pm::test
