#pragma once

#include "desktop/screens/editor/core/controls/CCtrlThemeCacheManager.h"
#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "project/screens/drawing/ScreenFont.h"

#include <QAbstractButton>
#include <QTimer>

#include <string>

namespace pm {

// The drawing shared by the check box and the radio button of a screen: an
// owner-drawn mark (themed from the theme cache, classic, or the glyph
// painter's glyphs in the screen's colours) and a one-line label, a hover look
// that a 15 ms timer ends when the mouse has left, and a width that follows
// the label, no wider than the screen's control area or the model's maximum.
class CheckMarkButton : public QAbstractButton
{
public:
    static constexpr int kHoverMs = 15;

    explicit CheckMarkButton(QWidget *parent = nullptr);

    // 0 unchecked, 1 checked; stores and redraws.
    void StoreCheck(int state);
    int StoredCheck() const { return m_check; }
    bool IsHover() const { return m_hover; }
    bool HoverTimerRunning() const { return m_hoverTimer.isActive(); }
    // The label's right edge after the width was fitted.
    int LabelRight() const { return m_labelRight; }

protected:
    void SetRadioLook(bool radio) { m_radio = radio; }
    void SetMarkColours(const WindowColours &colours);
    void SetUseTheme(bool useTheme);
    void SetArea(const Rect &controlArea);
    // Makes the window as wide as its label needs (see the class).
    void FitWidthToLabel();

    virtual std::string LabelText() const = 0;
    // The logical font the label is drawn in.
    virtual LogFont LabelFont() const = 0;
    // The model's maximum width, when it has one.
    virtual bool MaximumWidth(int &width) const = 0;
    virtual std::uint64_t BackgroundKey() const { return 0; }

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void hoverTick();

    bool m_radio = false;
    int m_check = 0;
    bool m_hover = false;
    bool m_useTheme = true;
    WindowColours m_colours;
    Rect m_area;
    int m_labelRight = -1;
    QTimer m_hoverTimer;
    CCtrlThemeCacheManager m_cache{"BUTTON"};
};

} // namespace pm
