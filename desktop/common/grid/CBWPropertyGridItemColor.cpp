/*
 * Keeps one colour in three places in step: the number held, the number it is bound to, and the
 * text in the value column. Typed text passes through SetColor, which updates all three, while the
 * dialog of the button works on a copy of the colour and yields text in the same format. Drawing
 * reads only the held number and shares the swatch's room with GetValueRect.
 */
#include "desktop/common/grid/CBWPropertyGridItemColor.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/interaction/QtText.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <optional>

// Room for the swatch left of the text.
static constexpr int kSwatchRoom = 25;

// Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
static QColor qcolorOf(std::uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

CBWPropertyGridItemColor::CBWPropertyGridItemColor(std::string caption, std::uint32_t color,
                                                   std::uint32_t *bound)
    : PropertyGridItem(std::move(caption))
    , m_pBindColor(bound)
{
    // The bound pointer is already set here, so the starting colour overwrites what the bound
    // number held.
    SetColor(color);
}

void CBWPropertyGridItemColor::SetColor(std::uint32_t color)
{
    // The top byte is dropped first, so that the held number, the bound one and the text agree:
    // 0xFF336699 is kept as 0x00336699.
    m_clr = color & 0x00FFFFFF;
    if (m_pBindColor)
        *m_pBindColor = m_clr;
    SetValue(pm::formatGridColor(m_clr));
}

void CBWPropertyGridItemColor::BindToColor(std::uint32_t *bound)
{
    // The item's colour wins over the one found there. The pointer is not owned and must stay
    // valid while bound; null ends the binding.
    m_pBindColor = bound;
    if (m_pBindColor)
        *m_pBindColor = m_clr;
}

void CBWPropertyGridItemColor::SetValueFromText(const std::string &text)
{
    SetColor(pm::parseGridColor(text));
}

QRect CBWPropertyGridItemColor::GetValueRect(const QRect &cell) const
{
    return cell.adjusted(kSwatchRoom, 0, 0, 0);
}

bool CBWPropertyGridItemColor::OnDrawItemValue(QPainter &painter,
                                               const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell's background, then the swatch, then the text beside it.
    QStyleOptionViewItem text = option;
    // With its text emptied, the first pass paints the cell across its full width, under the
    // swatch too.
    text.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &text, &painter, widget);
    const QRect &r = option.rect;
    const QRect swatch(QPoint(r.left() + 3, r.top() + 2), QPoint(r.left() + 21, r.bottom() - 2));
    painter.save();
    painter.setPen(option.palette.color(QPalette::Text));
    painter.setBrush(qcolorOf(m_clr));
    // An outline one pixel wide reaches one pixel past the rectangle's right and bottom, so both
    // are drawn in by one to end at left + 21 and bottom - 2.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.restore();
    text = option;
    text.rect = GetValueRect(r);
    // The first pass has already painted the background brush, so the text pass goes without it.
    text.backgroundBrush = Qt::NoBrush;
    style->drawControl(QStyle::CE_ItemViewItem, &text, &painter, widget);
    return true;
}

QWidget *CBWPropertyGridItemColor::CreateInplaceEditor(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    addInplaceButton(edit, true);
    return edit;
}

void CBWPropertyGridItemColor::OnInplaceButtonDown()
{
    RunRowDialog([current = m_clr](QWidget *parent) -> std::optional<std::string> {
        QColorDialog dialog(qcolorOf(current), parent);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QColor chosen = dialog.selectedColor();
        // Packs the bytes in the order qcolorOf unpacks them.
        const std::uint32_t color = static_cast<std::uint32_t>(chosen.red()) |
                                    (static_cast<std::uint32_t>(chosen.green()) << 8) |
                                    (static_cast<std::uint32_t>(chosen.blue()) << 16);
        return pm::formatGridColor(color);
    });
}
