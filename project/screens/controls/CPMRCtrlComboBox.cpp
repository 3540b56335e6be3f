/*
 * Keeps the list as text lines in m_Items, each with an optional value after a separator, and
 * takes them apart when a window is made. The window then holds the visible texts, m_Values the
 * hidden values, and each item's data the index that joins the two. DestroyWnd puts the lines
 * together again from the live window, so items added at run time return with the next CreateWnd.
 * Callers count items from 1 while the window counts from 0, and the methods convert between them.
 * The language messages supply the lines, which should be loaded before the window is made.
 */
#include "project/screens/controls/CPMRCtrlComboBox.h"

#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

// "Blue;;B01" shows "Blue" and carries the value "B01". The first separator decides, so "a;;b;;c"
// has the value "b;;c".
constexpr std::string_view kValueSeparator = ";;";

} // namespace

const pm::ArchiveClass &CPMRCtrlComboBox::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlComboBox>("CPMRCtrlComboBox");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlComboBox = (CPMRCtrlComboBox::archiveClass(), true);

// The leading entries are empty placeholders: real values are appended after them, and item data 0
// is read as having no value.
CPMRCtrlComboBox::CPMRCtrlComboBox() : m_Values(kFirstValueIndex)
{
    m_Type = 4;
}

CPMRCtrlComboBox::~CPMRCtrlComboBox()
{
    // Does not read the items back as DestroyWnd does, since the model goes away as well.
    DestroyCommonWindow(m_pWnd, m_Font);
}

void CPMRCtrlComboBox::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    // Items, text and selection are not in the archive. Both branches must keep the same field
    // order.
    if (ar.isStoring()) {
        ar << m_Sorted << m_ShowShortcutFolders << m_PerUser << m_Variable << m_Lines
           << m_ComboType;
    } else {
        ar >> m_Sorted >> m_ShowShortcutFolders >> m_PerUser >> m_Variable >> m_Lines
            >> m_ComboType;
    }
}

bool CPMRCtrlComboBox::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" the position is not inside one: read nothing.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlInt(doc, "Sorted", m_Sorted);
    ReadXmlInt(doc, "ShowShortcutFolders", m_ShowShortcutFolders);
    // The writer names the element "PerUser"; "m_bPerUser" is still taken
    // when a file has only that.
    if (!ReadXmlInt(doc, "PerUser", m_PerUser))
        ReadXmlInt(doc, "m_bPerUser", m_PerUser);
    ReadXmlString(doc, "Variable", m_Variable);
    ReadXmlInt(doc, "Lines", m_Lines);
    ReadXmlInt(doc, "ComboType", m_ComboType);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlComboBox::SaveXml(CXmlDocument &doc, bool withRect) const
{
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlInt(doc, "Sorted", m_Sorted);
    WriteXmlInt(doc, "ShowShortcutFolders", m_ShowShortcutFolders);
    WriteXmlInt(doc, "PerUser", m_PerUser);
    WriteXmlString(doc, "Variable", m_Variable);
    WriteXmlInt(doc, "Lines", m_Lines);
    WriteXmlInt(doc, "ComboType", m_ComboType);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlComboBox::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                 pm::Point offset, pm::Point origin)
{
    if (!AttachToScreen(screen, offset)) {
        m_Values.assign(kFirstValueIndex, std::string());
        return false;
    }
    m_pParentWnd = parent;
    // A window made again first gives its items back with their values, so
    // the values are reset only after that.
    DestroyWnd();
    m_Values.assign(kFirstValueIndex, std::string());

    m_pWnd = pm::screenWindowFactory().CreateComboBoxWindow();
    if (!m_pWnd)
        return false;
    // Set before creation, because a window already receives messages while it is being created.
    m_pWnd->SetOwner(this);
    pm::WindowCreateParams params;
    params.style = pm::WS_CHILD | pm::WS_VSCROLL | pm::WS_TABSTOP;
    if (m_Sorted)
        params.style |= pm::CBS_SORT;
    // Type 1 gives an edit field the user can type in; every other value gives a list to pick
    // from.
    params.style |= m_ComboType == 1 ? pm::CBS_DROPDOWN : pm::CBS_DROPDOWNLIST;
    if (!CreateChildWindow(*m_pWnd, params, parent, GetDisplayRect(origin)))
        return false;

    // Called for its effect: DestroyWnd emptied m_Font, and SetFont below needs it filled.
    GetFont(screen);
    const CStyleData &style = screen->GetStyle();
    if (style.m_CstClrs) {
        m_pWnd->SetColours(style.m_colors[CStyleData::CBG], style.m_colors[CStyleData::CTEXT]);
        m_pWnd->SetBackgroundBrush(style.m_colors[CStyleData::CBG]);
    }
    m_pWnd->SetFont(m_Font.logFont(), true);
    SetEnabled(m_Enabled != 0);

    for (const std::string &item : m_Items) {
        const std::size_t separator = item.find(kValueSeparator);
        const std::string_view whole(item);
        // A sorted window puts the string where it belongs and returns that place, so the data
        // below must go to this index and not to a loop count.
        const int index = m_pWnd->AddString(separator == std::string::npos
                                                ? whole
                                                : whole.substr(0, separator));
        std::uintptr_t data = 0;
        if (separator != std::string::npos) {
            // With 3 entries already in m_Values, the new value becomes the fourth and the item's
            // data 3.
            m_Values.emplace_back(whole.substr(separator + kValueSeparator.size()));
            data = m_Values.size() - 1;
        }
        m_pWnd->SetItemData(index, data);
    }

    if (!m_Text.empty()) {
        // A stored text takes precedence over the stored index. If the list lacks it, it is added
        // so that it can be selected, and DestroyWnd later keeps it among the items.
        int found = m_pWnd->FindStringExact(0, m_Text);
        if (found == pm::kComboError)
            found = m_pWnd->AddString(m_Text);
        m_pWnd->SetCurSel(found);
    } else {
        // Index 3 selects row 2; index 0 or below falls back to the first row.
        m_pWnd->SetCurSel(m_SelectedIndex - 1 < 0 ? 0 : m_SelectedIndex - 1);
    }

    SetDropDownLines(m_Lines);
    // A start of -1 removes the selection, so the text in the edit field is not highlighted.
    m_pWnd->SetEditSel(-1, 0);
    return true;
}

void CPMRCtrlComboBox::DestroyWnd()
{
    // Only a live window is read. Without one m_Items stays as it is, so a repeated call does not
    // empty the list.
    if (pm::ComboBoxWindow *window = LiveWindow(m_pWnd)) {
        m_Items.clear();
        const int count = window->GetCount();
        for (int i = 0; i < count; ++i) {
            std::string item = window->GetLBText(i);
            const std::uintptr_t data = window->GetItemData(i);
            // Data 0 marks an item without a value, and an index past the end is ignored. "Blue"
            // with data 3 and "B01" in m_Values[3] becomes "Blue;;B01" again.
            if (data != 0 && data < m_Values.size()) {
                item += kValueSeparator;
                item += m_Values[data];
            }
            m_Items.push_back(std::move(item));
        }
    }
    DestroyCommonWindow(m_pWnd, m_Font);
}

pm::ScreenWindow *CPMRCtrlComboBox::GetWnd() const
{
    return LiveWindow(m_pWnd);
}

void CPMRCtrlComboBox::SetText(std::string_view text)
{
    m_Text = std::string(text); // text may view m_Text itself: only m_Text is read below
    if (pm::ScreenWindow *window = GetWnd())
        window->SetWindowText(m_Text);
}

void CPMRCtrlComboBox::LoadLanguageText(const CStaticLanguageManager &manager)
{
    // Variables are expanded before the text is split, so a variable containing CR LF yields
    // several items.
    CPMRCtrlBase::LoadLanguageText(manager);
    // No fallback: a language without the message lists its id as the item.
    SetItemsFromText(ExpandCtrlDesignVariables(manager.GetMessage(GetItemsMessageId())));
}

void CPMRCtrlComboBox::InitDefaultText(CPMRScreenBase *screen)
{
    CPMRCtrlBase::InitDefaultText(screen);
    // The empty text gives a new control an empty list, because an empty text splits into no
    // items.
    if (screen)
        screen->AddMessageToAllLanguages(GetItemsMessageId(), "");
}

void CPMRCtrlComboBox::RemoveMessages(CPMRScreenBase *screen)
{
    CPMRCtrlBase::RemoveMessages(screen);
    // The id comes from the current item number, so messages must be removed before that number
    // changes.
    if (screen)
        screen->RemoveMessageFromAllLanguages(GetItemsMessageId());
}

void CPMRCtrlComboBox::SetItemsFromText(std::string_view text)
{
    // Changes the model only. A live window keeps its old list, and DestroyWnd would replace these
    // lines with that list. When sorting, whole lines are compared, so equal texts are ordered by
    // their values.
    m_Items = SplitCtrlItemLines(text);
    // Byte order, case-sensitive; a stable sort orders as the adjacent-pair
    // passes do.
    if (m_Sorted)
        std::stable_sort(m_Items.begin(), m_Items.end());
}

const pm::ScreenFont &CPMRCtrlComboBox::GetFont(CPMRScreenBase *screen)
{
    return MakeCommonFont(m_Font, screen);
}

void CPMRCtrlComboBox::SetDropDownLines(int lines)
{
    pm::ComboBoxWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return;
    // The height covers the closed field, the rows and the edges: with a field of 16, rows of 14,
    // 5 lines and an edge of 2 it is 16 + 70 + 8 = 94. The line count is not stored, so the next
    // window uses m_Lines again.
    const int height = window->GetItemHeight(-1) + lines * window->GetItemHeight(0)
                       + 4 * pm::GetSystemMetrics(pm::SM_CYEDGE);
    window->SetWindowSize(window->GetClientRect().width(), height);
}

int CPMRCtrlComboBox::GetSelectedIndex()
{
    pm::ComboBoxWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return m_SelectedIndex;
    const int selection = window->GetCurSel();
    // With nothing selected the answer is -1, but m_SelectedIndex keeps the last real selection.
    if (selection == pm::kComboError)
        return -1;
    m_SelectedIndex = selection + 1;
    return m_SelectedIndex;
}

void CPMRCtrlComboBox::SetSelectedIndex(int index)
{
    m_SelectedIndex = index;
    // CreateWnd prefers the text to the index, so an old text left here would override the new
    // selection.
    m_Text.clear();
    if (pm::ComboBoxWindow *window = LiveWindow(m_pWnd))
        window->SetCurSel(index > 0 ? index - 1 : index);
}

int CPMRCtrlComboBox::AddString(std::string_view text)
{
    pm::ComboBoxWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return -1;
    // The result is the item's place counted from 1, which in a sorted list need not be the end.
    const int index = window->AddString(text);
    return index < 0 ? -1 : index + 1;
}

int CPMRCtrlComboBox::InsertString(int position, std::string_view text)
{
    pm::ComboBoxWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return -1;
    // Position 1 becomes 0, the front of the list; -1 is passed on unchanged and appends.
    const int index = window->InsertString(position == -1 ? -1 : position - 1, text);
    return index < 0 ? -1 : index + 1;
}

void CPMRCtrlComboBox::ResetContent()
{
    // Leaves m_Items alone; the emptied list reaches it when DestroyWnd reads the window.
    if (pm::ComboBoxWindow *window = LiveWindow(m_pWnd))
        window->ResetContent();
}

std::string CPMRCtrlComboBox::GetText(bool fromSelection) const
{
    pm::ComboBoxWindow *window = LiveWindow(m_pWnd);
    if (!window)
        return m_Text;
    // While a selection change is being reported the edit field may still show the old text, so
    // the row itself is read. If no row is selected, the window text answers.
    if (fromSelection) {
        const int selection = window->GetCurSel();
        if (selection != pm::kComboError)
            return window->GetLBText(selection);
    }
    return window->GetWindowText();
}

void CPMRCtrlComboBox::SetSorted(int sorted)
{
    // Lines already in m_Items keep their order here; the flag counts at the next SetItemsFromText
    // or CreateWnd.
    m_Sorted = sorted;
    if (pm::ComboBoxWindow *window = LiveWindow(m_pWnd)) {
        if (sorted)
            window->ModifyStyle(0, pm::CBS_SORT);
        else
            window->ModifyStyle(pm::CBS_SORT, 0);
    }
}

void CPMRCtrlComboBox::EmptyCtrlNotifyHook(int) {}

std::string CPMRCtrlComboBox::GetItemsMessageId() const
{
    // Item 4 gives "IDS_CTRL_COMBOBOX_04_ITEMS". Loading, adding and removing the message all use
    // this id, so they stay in agreement.
    return FormatMessageId("IDS_CTRL_COMBOBOX_%02d_ITEMS", GetItemNumber());
}
