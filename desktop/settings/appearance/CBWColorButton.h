#pragma once

#include <QToolButton>

#include <cstdint>

// A colour picker of a settings page: a swatch of a Windows colour value
// (0x00BBGGRR) that opens the colour dialog when clicked.
class CBWColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CBWColorButton(std::uint32_t defaultColor, QWidget *parent = nullptr);

    std::uint32_t GetColor() const { return m_color; }
    void SetColor(std::uint32_t color);
    // The colour the dialog offers when the button has none of its own.
    std::uint32_t DefaultColor() const { return m_default; }

    static QColor toQColor(std::uint32_t color);
    static std::uint32_t fromQColor(const QColor &color);

signals:
    void colorChanged();

private:
    void pick();

    std::uint32_t m_color;
    std::uint32_t m_default;
};
