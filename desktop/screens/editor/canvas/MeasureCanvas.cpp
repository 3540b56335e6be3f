/*
 * Gives text measuring a canvas whose painter is active on a one-pixel image; that base is built
 * first and destroyed last.
 */
#include "desktop/screens/editor/canvas/MeasureCanvas.h"

namespace pm {

namespace detail {

MeasurePainting::MeasurePainting() : image(1, 1, QImage::Format_ARGB32)
{
    painter.begin(&image);
}

MeasurePainting::~MeasurePainting()
{
    painter.end();
}

} // namespace detail

MeasureCanvas::MeasureCanvas(std::shared_ptr<QtTextMetrics> metrics)
    : QtScreenCanvas(painter, std::move(metrics))
{
}

} // namespace pm
