#pragma once

#include "desktop/screens/editor/core/controls/CCtrlThemeCacheManager.h"
#include "desktop/screens/editor/windows/buttons/ButtonKit.h"
#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/ButtonWindow.h"

namespace pm {

// The push button of a screen (the navigation buttons included) on our button
// kit: the screen's custom colours, a themed face from the theme cache, a
// classic bevel in the screen's edge colours, and message 110 for a click.
class CPMRButton final : public ScreenWidget<ButtonKit, ButtonWindow>
{
public:
    CPMRButton();

    void SetStateColours(const ButtonStateColours &colours) override;
    void SetEdgeColours(const EdgeColours &colours) override;
    void SetThemeHelper(bool attach) override;
    void SetFlat(bool flat, bool repaint) override;
    void SetFlatFocus(bool drawFocus, bool repaint) override;
    void SetDefaultButtonStyle(bool isDefault, bool redraw) override;
    bool IsDefaultButtonStyle() const override { return IsDefault(); }
    void PostClick() override;
    void SetWindowText(std::string_view text) override;

    const EdgeColours &Edges() const { return m_edges; }

protected:
    void OnCreate(const WindowCreateParams &params) override;
    void DrawThemedBackground(QPainter &painter, const Rect &rect) override;
    void DrawBorder(QPainter &painter, const Rect &rect) override;

private:
    CCtrlThemeCacheManager m_cache{"BUTTON"};
    EdgeColours m_edges;
};

} // namespace pm
