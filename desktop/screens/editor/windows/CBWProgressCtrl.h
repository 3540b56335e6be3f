#pragma once

#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/ProgressBarWindow.h"

namespace pm {

// The progress bar of a screen, painted entirely by itself: a box (square,
// or rounded in the XP look), the filled part as one colour, as blocks, or as
// blocks shaded with gradients, the style's bar and chunk while the screens
// are themed and the screen has no custom colours, and its text centred on
// the bar (turned on a vertical bar, reading upwards).
class CBWProgressCtrl final : public ScreenWidget<QWidget, ProgressBarWindow>
{
public:
    // Styles of the bar.
    static constexpr std::uint32_t PBS_SMOOTH = 0x01;
    static constexpr std::uint32_t PBS_VERTICAL = 0x04;

    CBWProgressCtrl();

    void SetColours(const ProgressBarColours &colours) override;
    ProgressBarColours GetColours() const override;
    void SetFollowTheme(bool follow) override;
    bool FollowsTheme() const override { return m_useTheme; }
    void SetXPStyleBars(int rounded) override;
    void SetRange(std::uint32_t packedRange) override;
    void DrawProgressText(ScreenCanvas &canvas, const Rect &rect) override;
    void SetWindowText(std::string_view text) override;

    // PBM_SETPOS.
    void SetPos(int position);
    int GetPos() const { return m_position; }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintHorizontal(QPainter &painter, double fraction, bool themed);
    void paintVertical(QPainter &painter, double fraction);
    void shadedBlock(QPainter &painter, const Rect &block, bool vertical);

    WindowColours m_colours;
    bool m_customColours = false;
    bool m_useTheme = true;
    bool m_xpStyle = false;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
};

} // namespace pm
