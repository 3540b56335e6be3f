#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRListBoxItem.h"
#include "project/screens/windows/ListWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A list on an installer screen: a plain list or a check list, single or
// multiple selection, sorted or not. Its items are one language text, one
// item per line. While the window of the current list type is live the item
// operations act on the window, otherwise on Items; the window's items and
// states do not go back into Items. Positions are 1-based.
class CPMRCtrlListBox : public CPMRCtrlBase
{
public:
    using ItemList = std::vector<std::unique_ptr<CPMRListBoxItem>>;

    // Values below this index are never an item's value: data 0 means none.
    static constexpr std::size_t kFirstValueIndex = 10;

    CPMRCtrlListBox();
    ~CPMRCtrlListBox() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    // The live window of the current list type.
    pm::ScreenWindow *GetWnd() const override;
    void LoadLanguageText(const CStaticLanguageManager &manager) override;

    int GetCount() const;
    int AddItem(std::string_view text);
    // Before the item at `position` (-1 appends); -1 when nothing was added.
    int InsertItem(int position, std::string_view text);
    // Position -1 deletes every item; the number of items left.
    int DeleteItem(int position);
    // A copy of the item (position -1: the last one); null without items.
    std::unique_ptr<CPMRListBoxItem> GetItem(int position) const;
    void SetItem(int position, const CPMRListBoxItem &item, bool withValue);
    int GetSelectedCount() const;
    // Appends the position of each selected item.
    void GetSelectedIndices(std::vector<int> &positions) const;
    // The first item at or after the 0-based index `start` (-1: from the
    // first) whose text matches the wildcard pattern; -1 when none.
    int FindItem(int start, std::string_view pattern) const;
    void ResetContent();

    // One item per CR LF separated line; selected and checked states stay with
    // their positions.
    void SetItemsFromText(std::string_view text);
    void FillWindow(bool clearFirst);
    // Reports a change of the item at the 0-based index to the screen.
    void NotifyItemChange(int index, int messageId);
    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    void SetRedraw(int redraw);
    void SetSorted(int sorted);
    bool HasWindow() const { return liveWindow() != nullptr; }

    std::int32_t m_Sorted = 0;
    std::int32_t m_MultiSelect = 0;
    // 0 plain list; anything else a check list.
    std::int32_t m_ListType = 0;
    ItemList m_Items;
    // Item values while a window exists.
    std::vector<std::string> m_Values;
    // Not owned.
    pm::ScreenParentWindow *m_pParentWnd = nullptr;
    std::int32_t m_Redraw = 1;

private:
    pm::ListWindow *liveWindow() const;
    bool isCheckList() const { return m_ListType != 0; }
    // The item's value as item data of the window's item at `index`.
    void storeValue(pm::ListWindow &window, int index, const std::string &value);
    void applySelection(pm::ListWindow &window, int index, const CPMRListBoxItem &item);

    std::unique_ptr<pm::ListWindow> m_pListWnd;
    std::unique_ptr<pm::ListWindow> m_pCheckListWnd;
    pm::ScreenFont m_Font;
};
