/*
 * Draws a dialog's frame and caption bar around a client picture, in a themed or a classic look.
 * FramedSize and ClientRect hold the geometry, and both looks place their caption bar by the same
 * kDialogFrame values, so the parts fit together. Framed makes the picture, lets Paint fill all of
 * it, and then puts the client image on top; the other order would cover the client.
 */
#include "desktop/screens/editor/canvas/WindowFramePainter.h"

#include "desktop/screens/editor/canvas/ClassicPainter.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"

#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QLinearGradient>
#include <QPainter>

namespace pm {

namespace {

QFont captionFont(bool bold)
{
    LogFont font;
    // A negative height sets the character height, so the caption is 12 pixels in either look.
    font.height = -12;
    font.weight = bold ? 700 : 400;
    font.faceName = "Segoe UI";
    return ToQFont(font);
}

void paintThemed(QPainter &p, const QRect &outer, const QString &caption)
{
    const DialogFrameMetrics &f = kDialogFrame;
    p.fillRect(outer, QColor(255, 255, 255));
    p.setPen(QPen(QColor(112, 112, 112), 0));
    // The outline would fall one pixel outside on the right and bottom without the adjustment.
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect bar(outer.left() + f.frameX, outer.top() + f.frameY, outer.width() - 2 * f.frameX,
                    f.caption);
    p.setFont(captionFont(false));
    p.setPen(QColor(0, 0, 0));
    // The 52 pixels kept free on the right hold the 46 of the close box and a gap of 6, so the
    // text rectangle stays clear of the cross.
    p.drawText(bar.adjusted(8, 0, -52, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    // The close box: a cross of two strokes in the caption's last 46 pixels.
    const QRect box(bar.right() - 45, bar.top(), 46, bar.height());
    const QPoint c = box.center();
    // Only the slanted strokes are smoothed; their half-pixel ends need it, while the frame lines
    // stay sharp.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.drawLine(QPointF(c.x() - 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 4.5));
    p.drawLine(QPointF(c.x() - 4.5, c.y() + 4.5), QPointF(c.x() + 4.5, c.y() - 4.5));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void paintClassic(QPainter &p, const QRect &outer, const QString &caption)
{
    const DialogFrameMetrics &f = kDialogFrame;
    p.fillRect(outer, ToQColor(GetSysColor(COLOR_BTNFACE)));
    ClassicPainter::DrawRaisedEdge(p, outer, GetSysColor(COLOR_3DLIGHT),
                                   GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW),
                                   GetSysColor(COLOR_3DDKSHADOW));
    // The bar is one row shorter than the caption, leaving a line of the face colour between it
    // and the client area.
    const QRect bar(outer.left() + f.frameX, outer.top() + f.frameY, outer.width() - 2 * f.frameX,
                    f.caption - 1);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0.0, QColor(10, 36, 106));
    gradient.setColorAt(1.0, QColor(166, 202, 240));
    p.fillRect(bar, gradient);
    p.setFont(captionFont(true));
    p.setPen(QColor(255, 255, 255));
    // The button starts 17 pixels before the bar's last column, so keeping 24 free leaves a gap of
    // 6 after the text rectangle.
    p.drawText(bar.adjusted(4, 0, -24, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    // The close box: a small raised button with a cross.
    const QRect box(bar.right() - 17, bar.top() + 2, 16, bar.height() - 4);
    p.fillRect(box, ToQColor(GetSysColor(COLOR_BTNFACE)));
    ClassicPainter::DrawRaisedEdge(p, box, GetSysColor(COLOR_BTNHIGHLIGHT),
                                   GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW),
                                   GetSysColor(COLOR_3DDKSHADOW));
    p.setPen(QPen(QColor(0, 0, 0), 0));
    const QPoint c = box.center();
    // Each of the seven rows gets two pixels per stroke, which makes the cross 8 pixels wide and 7
    // high without smoothing.
    for (int d = -3; d <= 3; ++d) {
        p.drawLine(c.x() + d, c.y() + d, c.x() + d + 1, c.y() + d);
        p.drawLine(c.x() + d, c.y() - d, c.x() + d + 1, c.y() - d);
    }
}

} // namespace

QSize WindowFramePainter::FramedSize(const QSize &client)
{
    // ClientRect must undo this sum exactly. With a frame of 3 and a caption of 23, a 200 × 100
    // client becomes 206 × 129, and ClientRect gives back 200 × 100 at (3, 26).
    const DialogFrameMetrics &f = kDialogFrame;
    return {client.width() + 2 * f.frameX, client.height() + 2 * f.frameY + f.caption};
}

QRect WindowFramePainter::ClientRect(const QSize &framed)
{
    const DialogFrameMetrics &f = kDialogFrame;
    return QRect(f.frameX, f.frameY + f.caption, framed.width() - 2 * f.frameX,
                 framed.height() - 2 * f.frameY - f.caption);
}

void WindowFramePainter::Paint(QPainter &painter, const QRect &outer, const QString &caption,
                               bool themed)
{
    // Both looks change pen, font and hints freely and rely on this save and the restore below to
    // protect the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (themed)
        paintThemed(painter, outer, caption);
    else
        paintClassic(painter, outer, caption);
    painter.restore();
}

QImage WindowFramePainter::Framed(const QImage &client, const QString &caption, bool themed)
{
    QImage framed(FramedSize(client.size()), QImage::Format_ARGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    Paint(painter, framed.rect(), caption, themed);
    // Only the corner is passed, so the client is copied without scaling; it fits because the
    // picture's size was derived from it.
    painter.drawImage(ClientRect(framed.size()).topLeft(), client);
    return framed;
}

} // namespace pm
