#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/ComboBoxWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A combo box on an installer screen. Its items and its initial text are
// language texts, so each language lists its own choices; an item may carry a
// hidden value after the separator ";;". Items, Text and SelectedIndex come
// from the language tables and are not part of the stored forms.
class CPMRCtrlComboBox : public CPMRCtrlBase
{
public:
    // Values below this index are never an item's value: data 0 means none.
    static constexpr std::size_t kFirstValueIndex = 10;

    CPMRCtrlComboBox();
    ~CPMRCtrlComboBox() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    void SetText(std::string_view text) override;
    void LoadLanguageText(const CStaticLanguageManager &manager) override;
    void InitDefaultText(CPMRScreenBase *screen) override;
    void RemoveMessages(CPMRScreenBase *screen) override;

    // One item per CR LF separated line (a trailing CR LF gives an empty last
    // item); sorted by bytes when Sorted is set.
    void SetItemsFromText(std::string_view text);
    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // Sizes a live window for that many visible items.
    void SetDropDownLines(int lines);
    // 1-based; -1 when a live window has no selection.
    int GetSelectedIndex();
    void SetSelectedIndex(int index);
    // 1-based positions; -1 on failure or without a live window.
    int AddString(std::string_view text);
    int InsertString(int position, std::string_view text);
    void ResetContent();
    std::string GetText(bool fromSelection) const;
    int GetSorted() const { return m_Sorted; }
    void SetSorted(int sorted);
    // The window calls it before it reports a change of the user's choice.
    void EmptyCtrlNotifyHook(int value);
    // "IDS_CTRL_COMBOBOX_%02d_ITEMS" of this control's item number.
    std::string GetItemsMessageId() const;

    std::int32_t m_ShowShortcutFolders = 0;
    std::int32_t m_PerUser = 1;
    std::string m_Variable;
    std::string m_Text;
    std::int32_t m_Sorted = 0;
    std::int32_t m_Lines = 4;
    // 1: editable drop-down; anything else a drop-down list.
    std::int32_t m_ComboType = 1;
    std::vector<std::string> m_Items;
    // Item values while the window exists.
    std::vector<std::string> m_Values;
    std::int32_t m_SelectedIndex = 0;
    // Not owned.
    pm::ScreenParentWindow *m_pParentWnd = nullptr;

private:
    std::unique_ptr<pm::ComboBoxWindow> m_pWnd;
    pm::ScreenFont m_Font;
};
