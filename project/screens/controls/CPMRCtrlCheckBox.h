#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/CheckBoxWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class CScreenCtrlMsg;

// A check box on an installer screen: a caption, a check state and the name
// of the script variable that receives the state at install time. Its window
// is owner-drawn and asks the model for ClipToWidth and ClipWidth when it
// paints.
class CPMRCtrlCheckBox : public CPMRCtrlBase
{
public:
    CPMRCtrlCheckBox();
    ~CPMRCtrlCheckBox() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1, Checked and Variable.
    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    bool HandleMnemonic(std::string_view key) override;
    // The window's caption copy changes too; it shows when the window next paints.
    void SetText(std::string_view text) override;
    // The base behaviour; an empty Variable then becomes "check" and the item
    // number in two digits.
    void InitDefaultText(CPMRScreenBase *screen) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // The live window's state, which is also kept; Checked without a window.
    int GetChecked();
    void SetChecked(int state);
    const std::string &GetText() const { return m_Text; }

    // What the window reports when it is clicked: message 110 with the
    // detail Checked "true" or "false" after the window's state.
    std::unique_ptr<CScreenCtrlMsg> MakeClickMessage();
    int NotifyClicked();

    std::string m_Text;
    std::int32_t m_Checked = 0;
    std::string m_Variable;
    // Set by the Check Boxes screen's layout; not stored.
    std::int32_t m_ClipToWidth = 0;
    std::int32_t m_ClipWidth = 0;

private:
    std::unique_ptr<pm::CheckBoxWindow> m_pWnd;
    pm::ScreenParentWindow *m_pParentWnd = nullptr;
    pm::ScreenFont m_Font;
};
