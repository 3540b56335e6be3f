/*
 * Paints off screen into a bitmap and copies the result to the target in one go on destruction, so
 * the target painter must outlive the canvas.
 */
#include "desktop/screens/editor/canvas/DibScreenCanvas.h"

namespace pm {

namespace detail {

// The view owns no pixels but borrows the bitmap's, so dib has to be built before it and destroyed
// after it.
DibPainting::DibPainting(const Rect &rect)
    : dib(rect), view(dib.Bits(), dib.Width(), dib.Height(), dib.RowBytes(), QImage::Format_BGR888)
{
    dib.Fill(0xFFFFFF);
    if (!view.isNull()) {
        painter.begin(&view);
        // Callers keep the target's coordinates: with rect.left at 100, x 100 lands in column 0.
        painter.translate(-rect.left, -rect.top);
    }
}

DibPainting::~DibPainting()
{
    if (painter.isActive())
        painter.end();
}

} // namespace detail

DibScreenCanvas::DibScreenCanvas(const Rect &rect, QPainter &target,
                                 std::shared_ptr<QtTextMetrics> metrics)
    : DibPainting(rect), QtScreenCanvas(painter, std::move(metrics)), m_target(target)
{
}

DibScreenCanvas::~DibScreenCanvas()
{
    // Painting ends before the picture is copied; the base destructor then finds the painter
    // inactive.
    if (painter.isActive())
        painter.end();
    if (!view.isNull())
        m_target.drawImage(dib.GetRect().left, dib.GetRect().top, view);
}

} // namespace pm
