#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"

#include <cstdint>
#include <string>

// A text label on a screen: instructions, headings, space figures and the
// labels next to other controls. It has no window: it paints its text on the
// screen canvas whenever the screen is drawn, and it hands a mnemonic on to
// the control that follows it in the screen's list.
class CPMRCtrlStaticText : public CPMRCtrlBase
{
public:
    // A heading without custom fonts: bold at 14 points.
    static constexpr int kHeadingPoints = 14;

    CPMRCtrlStaticText();
    ~CPMRCtrlStaticText() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1 and IsHeading.
    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    // The base operation; the label's place on a live canvas window is then
    // repainted.
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    // Makes the font afresh and remembers the canvas window.
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin) override;
    // Focuses the first visible control after this one when the key is the
    // label's mnemonic and that control takes the focus.
    bool HandleMnemonic(std::string_view key) override;
    // No repaint.
    void SetText(std::string_view text) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    const std::string &GetText() const { return m_Text; }

    // Bold and larger.
    std::int32_t m_IsHeading = 0;
    std::string m_Text;
    // "&" marks a mnemonic and is not shown; 0 draws the text literally. Not
    // stored.
    std::int32_t m_bPrefix = 1;

private:
    void invalidateOnCanvas();

    pm::ScreenParentWindow *m_pParentWnd = nullptr;
    pm::ScreenFont m_Font;
};
