#pragma once

#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QImage>
#include <QRgb>

// A settings sheet whose tabs each show a picture from one strip: tab i the
// i-th square of `m_nImageWidth` pixels, the mask colour transparent.
class CBitmapPropertySheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    explicit CBitmapPropertySheet(const QString &caption, QWidget *parent = nullptr);

    void SetBitmap(const QImage &strip) { m_bitmap = strip; }
    void SetImageWidth(int width) { m_nImageWidth = width; }
    void SetMaskColor(QRgb color) { m_maskColor = color; }

    // The tabs' pictures cut from the strip (also done when the sheet is first shown).
    void ApplyTabImages();
    // The i-th picture of the strip with the mask colour made transparent.
    static QImage ImageAt(const QImage &strip, int index, int width, QRgb mask);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QImage m_bitmap;
    int m_nImageWidth = 13;
    QRgb m_maskColor = qRgb(0xFF, 0x00, 0xFF);
    bool m_bImagesApplied = false;
};
