/*
 * Keeps a colour as a 0x00BBGGRR number and shows it as a bordered swatch icon. A click runs the
 * colour dialog, and an accepted choice goes through SetColor before colorChanged is emitted, so a
 * listener already reads the new value.
 */
#include "desktop/settings/appearance/CBWColorButton.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/interaction/QtText.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

CBWColorButton::CBWColorButton(std::uint32_t defaultColor, QWidget *parent)
    : QToolButton(parent), m_color(defaultColor), m_default(defaultColor)
{
    setIconSize(QSize(32, 12));
    connect(this, &QToolButton::clicked, this, &CBWColorButton::pick);
    SetColor(defaultColor);
}

QColor CBWColorButton::toQColor(std::uint32_t color)
{
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

std::uint32_t CBWColorButton::fromQColor(const QColor &color)
{
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8)
           | (std::uint32_t(color.blue()) << 16);
}

void CBWColorButton::SetColor(std::uint32_t color)
{
    // The top byte is dropped, so 0xFF0000FF is kept as 0x000000FF, plain red.
    m_color = color & 0xFFFFFF;
    QPixmap swatch(iconSize());
    swatch.fill(toQColor(m_color));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setAccessibleDescription(pm::toQString(pm::formatGridColor(m_color)));
}

void CBWColorButton::pick()
{
    QColorDialog dialog(toQColor(m_color), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCustomColor(0, toQColor(m_default));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // SetColor itself emits nothing, so a value loaded by code is not reported as a pick.
    SetColor(fromQColor(dialog.selectedColor()));
    emit colorChanged();
}
