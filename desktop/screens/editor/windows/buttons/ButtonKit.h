#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <QAbstractButton>

#include <array>

namespace pm {

// Our owner-drawn push button, in place of the desktop's button kit. It has
// six colour slots (background and text while the mouse is over it, while it
// is not, and while it has the focus), a flat style and a focus rectangle in
// the flat look, the default-button flag, and the theme switch: with the
// theme attached it draws the style's button while the screens are themed.
// Derived buttons replace its background and border drawing.
class ButtonKit : public QAbstractButton
{
public:
    enum ColourSlot : int {
        BackIn = 0,
        ForeIn = 1,
        BackOut = 2,
        ForeOut = 3,
        BackFocus = 4,
        ForeFocus = 5,
    };

    explicit ButtonKit(QWidget *parent = nullptr);

    void SetColor(int slot, Colour colour, bool repaint);
    Colour GetColor(int slot) const { return m_colours[static_cast<std::size_t>(slot)]; }
    bool HasCustomColours() const { return m_customColours; }
    void SetFlat(bool flat, bool repaint);
    bool IsFlat() const { return m_flat; }
    void SetFlatFocus(bool drawFocus, bool repaint);
    void SetThemeAttached(bool attached);
    bool IsThemeAttached() const { return m_themeAttached; }
    void SetDefault(bool isDefault, bool repaint);
    bool IsDefault() const { return m_default; }
    bool IsHot() const { return m_hot; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // The face; the kit fills it with the slot's colour (or the button face).
    virtual void DrawThemedBackground(QPainter &painter, const Rect &rect);
    virtual void DrawBorder(QPainter &painter, const Rect &rect);
    void DrawClassicBackground(QPainter &painter, const Rect &rect);
    // Whether the style's look applies now.
    bool ThemedNow() const;

private:
    std::array<Colour, 6> m_colours{};
    bool m_customColours = false;
    bool m_flat = true;
    bool m_flatFocus = false;
    bool m_themeAttached = false;
    bool m_default = false;
    bool m_hot = false;
};

} // namespace pm
