#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/RadioButtonWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class CScreenCtrlMsg;

// One radio button on a screen. A group of buttons is a run of IDs: checking
// one clears the others whose IDs lie between its StartID and EndID. Its
// window is owner-drawn, shows this model and asks it for ClipToWidth and
// ClipWidth when it paints.
class CPMRCtrlRadioButton : public CPMRCtrlBase
{
public:
    // The screen class whose selection variable a checked button sets.
    static constexpr const char *kRadioButtonsScreenClass = "CPMRScreenRadioButtons";

    CPMRCtrlRadioButton();
    ~CPMRCtrlRadioButton() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1, Group, StartID and EndID.
    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    bool HandleMnemonic(std::string_view key) override;
    void SetText(std::string_view text) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // The live window's check state, which is also kept; CheckState without
    // a window.
    int GetCheck();
    // Checks the button (clearing the rest of its group in the window) or
    // clears it. A checked button on a Radio Buttons screen sets the screen's
    // selection variable to its ID.
    void SetCheck(int check);
    // The size the button needs for its text: the indicator, the gaps and the
    // text on one line; 0 x 0 without a device context.
    pm::Size GetIdealSize(pm::ScreenWindow *parent, CPMRScreenBase *screen);
    pm::RadioButtonWindow *GetRadioWindow() const { return LiveWindow(m_pWnd); }
    const std::string &GetText() const { return m_Text; }

    // What the window reports when it is clicked: message 110 with the
    // detail Checked "true" or "false" after the window's state.
    std::unique_ptr<CScreenCtrlMsg> MakeClickMessage();
    int NotifyClicked();

    // The window starts a new tab group.
    std::int32_t m_Group = 0;
    // The first and last control ID of the button's group.
    std::int32_t m_StartID = 0;
    std::int32_t m_EndID = 0;
    std::string m_Text;
    // Not stored.
    std::int32_t m_CheckState = 0;
    // Set by the Radio Buttons screen's layout; not stored.
    std::int32_t m_ClipToWidth = 0;
    std::int32_t m_ClipWidth = 0;

private:
    std::unique_ptr<pm::RadioButtonWindow> m_pWnd;
    pm::ScreenWindow *m_pParentWnd = nullptr;
    pm::ScreenFont m_Font;
};
