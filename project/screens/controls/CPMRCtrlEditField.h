#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/MaskedEditWindow.h"

#include <cstdint>
#include <memory>
#include <string>

// A text input field on an installer screen: single-line, password, masked or
// multi-line, with alignment, scroll bars and right-to-left reading order, and
// the script variable that receives the entry. Its text, its input mask and
// the mask's placeholder are language texts and not part of the stored forms.
class CPMRCtrlEditField : public CPMRCtrlBase
{
public:
    CPMRCtrlEditField();
    ~CPMRCtrlEditField() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    // A disabled field is also read-only.
    void SetEnabled(bool enabled) override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    void SetText(std::string_view text) override;
    void LoadLanguageText(const CStaticLanguageManager &manager) override;
    void InitDefaultText(CPMRScreenBase *screen) override;
    void RemoveMessages(CPMRScreenBase *screen) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // The live window's text (not in masked mode before the mask was
    // applied); Text otherwise.
    std::string GetText() const;
    void SetSel(int start, int end, bool noScroll);
    bool HasWindow() const { return LiveWindow(m_pWnd) != nullptr; }
    // "IDS_CTRL_EDIT_MASK_%.2d" and "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d" of
    // this control's item number.
    std::string GetMaskMessageId() const;
    std::string GetPlaceholderMessageId() const;

    // 0 left, 1 centred, 2 right; other values as 0.
    std::int32_t m_TextAlign = 0;
    std::int32_t m_VertScroll = 1;
    std::int32_t m_HorizScroll = 0;
    std::int32_t m_RTLReadingOrder = 0;
    // 1 multi-line; anything else single-line.
    std::int32_t m_Style = 0;
    // Single-line: 1 password, 2 masked input, anything else plain.
    std::int32_t m_Mode = 0;
    std::string m_Mask;
    std::string m_MaskPlaceholder;
    std::int32_t m_MaskReturnMode = 0;
    std::int32_t m_ReadOnly = 0;
    // Layout of the Edit Fields screen: a new row, and the columns spanned.
    std::int32_t m_StartNewRow = 1;
    std::int32_t m_SizeColumns = 4;
    std::string m_Text;
    std::string m_Variable;
    bool m_MaskApplied = false;

private:
    pm::ScreenFont m_Font;
    std::unique_ptr<pm::MaskedEditWindow> m_pWnd;
};
