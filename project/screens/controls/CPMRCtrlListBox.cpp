/*
 * Runs a list box, plain or with check boxes, over two stores: m_Items while no window lives, and
 * the window itself once CreateWnd has made it. FillWindow copies m_Items into the window; the
 * methods that add, insert, change or delete one item then work on the window alone, and nothing
 * here copies it back. Callers count positions from 1, with -1 standing for the last item, the end
 * or the whole list, while the window and m_Items count from 0. An item's value sits in m_Values,
 * and the window's item data holds its index there.
 */
#include "project/screens/controls/CPMRCtrlListBox.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/LuaStrings.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <set>

namespace {

std::unique_ptr<CPMRListBoxItem> itemWithText(std::string_view text)
{
    auto item = std::make_unique<CPMRListBoxItem>();
    item->m_Text = std::string(text);
    return item;
}

} // namespace

const pm::ArchiveClass &CPMRCtrlListBox::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlListBox>("CPMRCtrlListBox");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlListBox = (CPMRCtrlListBox::archiveClass(), true);

// The table starts with kFirstValueIndex empty strings, so the first value appended gets that
// index and 0 stays free to mean "no value".
CPMRCtrlListBox::CPMRCtrlListBox() : m_Values(kFirstValueIndex)
{
    m_Type = 11;
}

CPMRCtrlListBox::~CPMRCtrlListBox()
{
    CPMRCtrlListBox::DestroyWnd();
}

void CPMRCtrlListBox::Serialize(pm::Archive &ar)
{
    // Loading must read the same three fields in the order they were stored, behind the base's
    // part and the record version.
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_Sorted << m_ListType << m_MultiSelect;
    else
        ar >> m_Sorted >> m_ListType >> m_MultiSelect;
}

bool CPMRCtrlListBox::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" the position is not inside one: read nothing.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "Sorted", m_Sorted);
    ReadXmlInt(doc, "ListType", m_ListType);
    ReadXmlInt(doc, "MultiSelect", m_MultiSelect);
    // Leaves the "Control" element that the base reader entered; the failing return above must
    // not, as it entered none.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlListBox::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "Sorted", m_Sorted);
    WriteXmlInt(doc, "ListType", m_ListType);
    WriteXmlInt(doc, "MultiSelect", m_MultiSelect);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlListBox::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset))
        return false;
    // Back to the reserved slots only: the indices into the old values are held by the old
    // window's items, and FillWindow appends the values again for the new one.
    m_Values.assign(kFirstValueIndex, std::string());
    m_pParentWnd = parent;
    DestroyWnd();

    const bool checkList = isCheckList();
    std::uint32_t style = pm::WS_CHILD | pm::WS_BORDER | pm::WS_VSCROLL | pm::WS_HSCROLL
                          | pm::WS_TABSTOP | pm::LBS_NOTIFY;
    // The check list is owner-drawn, and a Win32 owner-drawn list keeps its items' text only with
    // LBS_HASSTRINGS; GetItem and FindItem read that text back.
    style |= checkList ? pm::LBS_OWNERDRAWFIXED | pm::LBS_HASSTRINGS : pm::LBS_NOINTEGRALHEIGHT;
    if (m_Sorted)
        style |= pm::LBS_SORT;
    if (!m_Enabled)
        style |= pm::WS_DISABLED;
    if (m_MultiSelect)
        style |= pm::LBS_EXTENDEDSEL;

    std::unique_ptr<pm::ListWindow> &slot = checkList ? m_pCheckListWnd : m_pListWnd;
    slot = pm::screenWindowFactory().CreateListWindow(checkList);
    if (!slot)
        return false;
    slot->SetOwner(this);
    pm::WindowCreateParams params;
    params.style = style;
    if (!CreateChildWindow(*slot, params, parent, GetDisplayRect(origin)))
        return false;
    // Applies a SetRedraw call made while there was no window, before the items go in.
    slot->SetRedraw(m_Redraw != 0);

    GetFont(screen);
    const CStyleData &styleData = screen->GetStyle();
    if (styleData.m_CstClrs) {
        slot->SetColours(styleData.m_colors[CStyleData::CBG],
                         styleData.m_colors[CStyleData::CTEXT]);
        slot->SetBackgroundBrush(styleData.m_colors[CStyleData::CBG]);
    }
    slot->SetFont(m_Font.logFont(), true);
    // The check list is told to use system colours exactly when the style brings no colours of its
    // own.
    if (checkList)
        slot->SetUseSystemColours(!styleData.m_CstClrs);

    // The window is new and empty, so nothing has to be cleared first.
    FillWindow(false);
    return true;
}

void CPMRCtrlListBox::DestroyWnd()
{
    // Goes through both slots, not just the one isCheckList() picks now, so a window of the other
    // kind does not outlive a change of list type.
    for (std::unique_ptr<pm::ListWindow> *slot : {&m_pListWnd, &m_pCheckListWnd}) {
        if (!*slot)
            continue;
        // A slot can hold an object without a window when creation failed in CreateWnd; that
        // object is only freed.
        if ((*slot)->IsWindow()) {
            (*slot)->ShowWindow(false);
            (*slot)->DestroyWindow();
        }
        slot->reset();
    }
    m_Font.DeleteObject();
}

pm::ListWindow *CPMRCtrlListBox::liveWindow() const
{
    return LiveWindow(isCheckList() ? m_pCheckListWnd : m_pListWnd);
}

pm::ScreenWindow *CPMRCtrlListBox::GetWnd() const
{
    return liveWindow();
}

void CPMRCtrlListBox::LoadLanguageText(const CStaticLanguageManager &manager)
{
    CPMRCtrlBase::LoadLanguageText(manager);
    // No fallback: a language without the message lists its id as the item.
    SetItemsFromText(ExpandCtrlDesignVariables(manager.GetMessage(GetTextMessageId())));
    // SetItemsFromText changes m_Items alone, so a live window has to be emptied and refilled to
    // show the new language.
    FillWindow(true);
}

int CPMRCtrlListBox::GetCount() const
{
    if (pm::ListWindow *window = liveWindow())
        return window->GetCount();
    return static_cast<int>(m_Items.size());
}

int CPMRCtrlListBox::AddItem(std::string_view text)
{
    // With a live window, the window chooses the place and its zero-based index becomes a
    // position; a negative index means failure and gives -1.
    if (pm::ListWindow *window = liveWindow()) {
        const int index = window->AddString(text);
        return index < 0 ? -1 : index + 1;
    }
    auto at = m_Items.end();
    if (m_Sorted) {
        // Finds the first item greater than the new text, so equal texts keep their order of
        // arrival. Adding "b" to "a", "b", "c" inserts before "c" and returns 3. This relies on
        // m_Items being in byte order already.
        at = std::find_if(m_Items.begin(), m_Items.end(), [&](const auto &item) {
            return std::string_view(item->m_Text) > text;
        });
    }
    at = m_Items.insert(at, itemWithText(text));
    return static_cast<int>(at - m_Items.begin()) + 1;
}

int CPMRCtrlListBox::InsertItem(int position, std::string_view text)
{
    if (pm::ListWindow *window = liveWindow()) {
        const int index = window->InsertString(position == -1 ? -1 : position - 1, text);
        return index < 0 ? -1 : index + 1;
    }
    const int count = static_cast<int>(m_Items.size());
    if (position == -1) {
        m_Items.push_back(itemWithText(text));
        return count + 1;
    }
    // Without a window a position must name an existing item: with 3 items, 1 to 3 are accepted
    // and 4 is refused. Appending takes -1.
    if (position < 1 || position > count)
        return -1;
    m_Items.insert(m_Items.begin() + (position - 1), itemWithText(text));
    return position;
}

// Deletes one item, or all of them for -1. Without a window the result is the number of items
// left, and a position out of range changes nothing; with one, a single delete returns what the
// window reports.
int CPMRCtrlListBox::DeleteItem(int position)
{
    if (pm::ListWindow *window = liveWindow()) {
        if (position == -1) {
            window->ResetContent();
            return window->GetCount();
        }
        return window->DeleteString(position - 1);
    }
    if (position == -1)
        m_Items.clear();
    else if (position >= 1 && position <= static_cast<int>(m_Items.size()))
        m_Items.erase(m_Items.begin() + (position - 1));
    return static_cast<int>(m_Items.size());
}

// The caller owns the result, which is a copy; changing it does not change the list. An empty list
// gives null, but a bad position in a filled list gives a blank item, so the two cases can be told
// apart.
std::unique_ptr<CPMRListBoxItem> CPMRCtrlListBox::GetItem(int position) const
{
    const int count = GetCount();
    if (count == 0)
        return nullptr;
    const int index = position == -1 ? count - 1 : position - 1;
    auto copy = std::make_unique<CPMRListBoxItem>();
    if (index < 0 || index >= count)
        return copy;
    if (pm::ListWindow *window = liveWindow()) {
        copy->m_Text = window->GetText(index);
        copy->m_Selected = window->GetSel(index) > 0 ? 1 : 0;
        if (isCheckList())
            copy->m_Checked = window->GetCheck(index);
        const std::uintptr_t data = window->GetItemData(index);
        // Data 0 means the item has no value, and an index beyond the table is ignored, so the
        // copy's value then stays at its default.
        if (data != 0 && data < m_Values.size())
            copy->m_Value = m_Values[data];
        return copy;
    }
    *copy = *m_Items[static_cast<std::size_t>(index)];
    return copy;
}

void CPMRCtrlListBox::SetItem(int position, const CPMRListBoxItem &item, bool withValue)
{
    const int count = GetCount();
    if (count == 0)
        return;
    const int index = position == -1 ? count - 1 : position - 1;
    if (index < 0 || index >= count)
        return;
    if (pm::ListWindow *window = liveWindow()) {
        // The text is replaced by deleting the item and inserting a new one, which starts without
        // the old one's states; selection and check mark are therefore set again from item.
        window->DeleteString(index);
        window->InsertString(index, item.m_Text);
        applySelection(*window, index, item);
        if (isCheckList())
            window->SetCheck(index, item.m_Checked);
        if (withValue) {
            m_Values.push_back(item.m_Value);
            window->SetItemData(index, m_Values.size() - 1);
        }
        return;
    }
    CPMRListBoxItem &target = *m_Items[static_cast<std::size_t>(index)];
    target.m_Text = item.m_Text;
    target.m_Checked = item.m_Checked;
    target.m_Selected = item.m_Selected;
    target.m_Value = item.m_Value;
}

int CPMRCtrlListBox::GetSelectedCount() const
{
    std::vector<int> positions;
    GetSelectedIndices(positions);
    return static_cast<int>(positions.size());
}

// Appends to positions without clearing it, so a caller that wants only this list's selection
// passes an empty vector.
void CPMRCtrlListBox::GetSelectedIndices(std::vector<int> &positions) const
{
    if (pm::ListWindow *window = liveWindow()) {
        const int count = window->GetCount();
        for (int i = 0; i < count; ++i) {
            if (window->GetSel(i) > 0)
                positions.push_back(i + 1);
        }
        return;
    }
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i]->m_Selected)
            positions.push_back(static_cast<int>(i) + 1);
    }
}

// start counts from 0 but the result counts from 1, so passing a result back as start continues
// behind that match: a hit at index 2 returns 3, and the next search begins at index 3. A negative
// start means the beginning.
int CPMRCtrlListBox::FindItem(int start, std::string_view pattern) const
{
    pm::ListWindow *window = liveWindow();
    const int count = GetCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        const std::string text =
            window ? window->GetText(i) : m_Items[static_cast<std::size_t>(i)]->m_Text;
        if (MatchWildcard(text, pattern))
            return i + 1;
    }
    return -1;
}

// Acts only while the window lives, and then empties both stores. DeleteItem with -1 is the call
// that clears m_Items without a window.
void CPMRCtrlListBox::ResetContent()
{
    pm::ListWindow *window = liveWindow();
    if (!window)
        return;
    window->ResetContent();
    m_Items.clear();
}

void CPMRCtrlListBox::SetItemsFromText(std::string_view text)
{
    // Split first: text may view one of the items about to go.
    const std::vector<std::string> lines = SplitCtrlItemLines(text);
    // Remembers the states by index, because the items that carry them are about to be replaced.
    std::set<std::size_t> selected;
    std::set<std::size_t> checked;
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i]->m_Selected)
            selected.insert(i);
        if (m_Items[i]->m_Checked)
            checked.insert(i);
    }
    m_Items.clear();
    for (const std::string &line : lines)
        m_Items.push_back(itemWithText(line));
    // Byte order, case-sensitive; a stable sort orders as the adjacent-pair
    // passes do.
    if (m_Sorted) {
        std::stable_sort(m_Items.begin(), m_Items.end(), [](const auto &a, const auto &b) {
            return a->m_Text < b->m_Text;
        });
    }
    // The states follow positions, not texts.
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        // If the second item was selected and the new lines are "c", "a", "b" with Sorted set, the
        // order becomes "a", "b", "c" and "b" is selected. States beyond the new end are dropped.
        if (selected.count(i))
            m_Items[i]->m_Selected = 1;
        if (checked.count(i))
            m_Items[i]->m_Checked = 1;
    }
}

void CPMRCtrlListBox::storeValue(pm::ListWindow &window, int index, const std::string &value)
{
    if (value.empty()) {
        window.SetItemData(index, 0);
        return;
    }
    // Values are only appended: removing one would shift the later entries and make other items'
    // data point at the wrong value.
    m_Values.push_back(value);
    window.SetItemData(index, m_Values.size() - 1);
}

void CPMRCtrlListBox::applySelection(pm::ListWindow &window, int index,
                                     const CPMRListBoxItem &item)
{
    // With single selection, an unselected item clears the window's selection only if it holds it
    // itself; otherwise updating one item would deselect another.
    if (m_MultiSelect)
        window.SetSel(index, item.m_Selected != 0);
    else if (item.m_Selected)
        window.SetCurSel(index);
    else if (window.GetSel(index) > 0)
        window.SetCurSel(-1);
}

void CPMRCtrlListBox::FillWindow(bool clearFirst)
{
    pm::ListWindow *window = liveWindow();
    if (!window)
        return;
    if (clearFirst)
        window->ResetContent();
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        const CPMRListBoxItem &item = *m_Items[i];
        const int index = static_cast<int>(i);
        // Inserts at an explicit index instead of using AddString, so that window index i matches
        // m_Items[i] for the value, selection and check mark set next.
        window->InsertString(index, item.m_Text);
        storeValue(*window, index, item.m_Value);
        // With single selection each SetCurSel replaces the one before, so the last item marked as
        // selected wins.
        if (m_MultiSelect)
            window->SetSel(index, item.m_Selected != 0);
        else if (item.m_Selected)
            window->SetCurSel(index);
        if (isCheckList())
            window->SetCheck(index, item.m_Checked);
    }
    // A Win32 list box scrolls sideways only as far as its horizontal extent, so this is updated
    // after all texts are in.
    window->UpdateHorizontalExtent();
}

// Reports an item's state to the screen as the details of one message; index counts from 0, as the
// window's calls expect. Without a screen or a live window nothing is sent.
void CPMRCtrlListBox::NotifyItemChange(int index, int messageId)
{
    pm::ListWindow *window = liveWindow();
    if (!m_Screen || !window)
        return;
    CScreenCtrlMsg message(m_ID, messageId);
    message.AddDetail(CScreenCtrlMsgDetail::KindNumber, "Index", pm::formatInt(index));
    // Item text can hold quotes or backslashes, so it is escaped for Lua; the other details are
    // numbers or fixed words.
    message.AddDetail(CScreenCtrlMsgDetail::KindText, "Text",
                      EscapeLuaString(window->GetText(index)));
    message.AddDetail(CScreenCtrlMsgDetail::KindBoolean, "Selected",
                      window->GetSel(index) > 0 ? "true" : "false");
    // The check state is asked only of a check list; a plain list reports "false".
    const bool checked = isCheckList() && window->GetCheck(index) != 0;
    message.AddDetail(CScreenCtrlMsgDetail::KindBoolean, "Checked", checked ? "true" : "false");
    NotifyScreen(message);
}

const pm::ScreenFont &CPMRCtrlListBox::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

void CPMRCtrlListBox::SetRedraw(int redraw)
{
    // Kept even without a window, so that CreateWnd can apply it.
    m_Redraw = redraw;
    pm::ListWindow *window = liveWindow();
    if (!window)
        return;
    window->SetRedraw(redraw != 0);
    // Switching redraw back on does not paint what changed meanwhile, so the window is redrawn at
    // once.
    if (redraw)
        window->RedrawNow();
}

void CPMRCtrlListBox::SetSorted(int sorted)
{
    // Does not reorder m_Items: the new setting counts from the next SetItemsFromText or from
    // items added later.
    m_Sorted = sorted;
    if (pm::ListWindow *window = liveWindow()) {
        if (sorted)
            window->ModifyStyle(0, pm::LBS_SORT);
        else
            window->ModifyStyle(pm::LBS_SORT, 0);
    }
}
