#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/ProgressBarWindow.h"

#include <cstdint>
#include <memory>
#include <string>

// A progress bar on a screen (the Progress Bars and Custom Progress screens,
// or placed on a Custom screen). In the design environment it has no visible
// window: the model keeps a hidden progress window only for its colours,
// range and text, and paints the bar's background, frame and text on the
// screen canvas whenever the screen is drawn.
class CPMRCtrlProgressBar : public CPMRCtrlBase
{
public:
    CPMRCtrlProgressBar();
    ~CPMRCtrlProgressBar() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1, Style, Min, Max and XPStyleBars.
    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin) override;
    pm::ScreenWindow *GetWnd() const override;
    // A live window takes the text and repaints at once.
    void SetText(std::string_view text) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    pm::ProgressBarWindow *GetProgressWindow() const { return m_pWnd.get(); }
    const std::string &GetText() const { return m_Text; }
    // The range as the window receives it: the low 16 bits of Min, then the
    // low 16 bits of Max.
    std::uint32_t GetPackedRange() const;

    // 1 adds the progress window's smooth style.
    std::int32_t m_Style = 0;
    std::int32_t m_Min = 0;
    std::int32_t m_Max = 100;
    // The frame is drawn as rounded rectangles.
    std::int32_t m_XPStyleBars = 0;
    std::string m_Text;

private:
    std::unique_ptr<pm::ProgressBarWindow> m_pWnd;
    pm::ScreenFont m_Font;
};
