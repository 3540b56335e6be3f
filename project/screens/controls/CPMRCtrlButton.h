#pragma once

#include "project/screens/windows/ButtonWindow.h"
#include "project/screens/controls/CPMRCtrlBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CScreenCtrlMsg;

// A push button on an installer screen: the navigation buttons Next (100),
// Back (101), Cancel (102) and Help (103), the numbered buttons of the Buttons
// screen and buttons placed freely on a Custom screen. A footer button sits at
// its Rect in the parent window as it stands; every other button is moved by
// the offset and origin like any control.
class CPMRCtrlButton : public CPMRCtrlBase
{
public:
    // The ID of the Next button, the default button when a screen is made.
    static constexpr int kNextButtonId = 100;

    CPMRCtrlButton();
    ~CPMRCtrlButton() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1 and FTButton.
    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    bool HandleMnemonic(std::string_view key) override;
    void SetText(std::string_view text) override;

    // The caption font; the navigation-button layout sizes the buttons with it.
    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // Whether the live window carries the default push-button style.
    bool IsDefaultButton() const;
    pm::ButtonWindow *GetButtonWindow() const { return LiveWindow(m_pWnd); }
    const std::string &GetText() const { return m_Text; }
    bool IsFooterButton() const { return m_FTButton != 0; }

    // What the window reports when it is clicked: message 110 without details.
    std::unique_ptr<CScreenCtrlMsg> MakeClickMessage() const;
    // Hands a click to the owning screen; 0 without a screen.
    int NotifyClicked();

    std::int32_t m_FTButton = 0;
    std::string m_Text;

private:
    std::unique_ptr<pm::ButtonWindow> m_pWnd;
    pm::ScreenFont m_Font;
};
