#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace pm {

// Our drawing of a dialog's frame and caption bar, in the screens' fixed
// look: the themed look (a light caption bar with its close box, a thin
// border) or the classic one (a blue gradient caption, a raised frame).
// Windows without a window manager (off-screen pictures, thumbnails, the
// screen editor's sample dialog) get their frame from it; its sizes are the
// preview's dialog frame (3 pixels each side, a caption of 23).
class WindowFramePainter
{
public:
    static QSize FramedSize(const QSize &client);
    // The client area inside a frame of that size.
    static QRect ClientRect(const QSize &framed);
    static void Paint(QPainter &painter, const QRect &outer, const QString &caption, bool themed);
    // A picture of a client area with its frame and caption around it.
    static QImage Framed(const QImage &client, const QString &caption, bool themed);
};

} // namespace pm
