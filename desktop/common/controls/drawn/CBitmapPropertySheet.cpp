/*
 * Cuts one picture strip into tab icons, page i taking the i-th piece, and hands them over as one
 * list. The first showing does this unless it was done already, so pages and strip settings must
 * be in place by then.
 */
#include "desktop/common/controls/drawn/CBitmapPropertySheet.h"

#include <QIcon>
#include <QPixmap>

CBitmapPropertySheet::CBitmapPropertySheet(const QString &caption, QWidget *parent)
    : CBWResizePropSheet(caption, parent)
{
}

QImage CBitmapPropertySheet::ImageAt(const QImage &strip, int index, int width, QRgb mask)
{
    // With width 13 and a strip 39 wide, index 2 still fits (3 * 13 = 39); index 3 gives a null
    // image and so an empty icon.
    if (strip.isNull() || width <= 0 || (index + 1) * width > strip.width())
        return {};
    // The 32-bit format is what lets the rows below be read as QRgb.
    QImage image = strip.copy(index * width, 0, width, strip.height())
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0x00FFFFFF) == (mask & 0x00FFFFFF))
                row[x] = 0;
        }
    }
    return image;
}

void CBitmapPropertySheet::ApplyTabImages()
{
    m_bImagesApplied = true;
    QList<QIcon> icons;
    for (int i = 0; i < GetPageCount(); ++i) {
        const QImage image = ImageAt(m_bitmap, i, m_nImageWidth, m_maskColor);
        icons.append(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    }
    SetTabIcons(icons);
}

void CBitmapPropertySheet::showEvent(QShowEvent *event)
{
    if (!m_bImagesApplied)
        ApplyTabImages();
    CBWResizePropSheet::showEvent(event);
}
