#pragma once

#include "desktop/common/grid/PropertyGridItem.h"

#include <cstdint>

// A colour item: a swatch and "#RRGGBB" in the value column, typed in (read
// as hexadecimal RRGGBB) or picked through the colour dialog of its button.
// The colour is a Windows colour value (0x00BBGGRR), written through to a
// bound colour when there is one.
class CBWPropertyGridItemColor : public pm::PropertyGridItem
{
public:
    explicit CBWPropertyGridItemColor(std::string caption, std::uint32_t color = 0,
                                      std::uint32_t *bound = nullptr);

    std::uint32_t GetColor() const { return m_clr; }
    // Stores the colour, writes it to the bound colour and shows its text.
    void SetColor(std::uint32_t color);
    void BindToColor(std::uint32_t *bound);

    void SetValueFromText(const std::string &text) override;
    QRect GetValueRect(const QRect &cell) const override;
    bool OnDrawItemValue(QPainter &painter, const QStyleOptionViewItem &option) const override;
    QWidget *CreateInplaceEditor(QWidget *parent) override;
    void OnInplaceButtonDown() override;

private:
    std::uint32_t m_clr = 0;
    std::uint32_t *m_pBindColor = nullptr;
};
