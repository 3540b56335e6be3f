#pragma once

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"

#include <QImage>
#include <QPainter>

namespace pm {

namespace detail {

// A one-pixel picture with a painter on it, made before the canvas.
struct MeasurePainting
{
    MeasurePainting();
    ~MeasurePainting();

    QImage image;
    QPainter painter;
};

} // namespace detail

// A canvas for measuring text, as a window's own device context serves the
// screens: what it draws goes nowhere.
class MeasureCanvas final : private detail::MeasurePainting, public QtScreenCanvas
{
public:
    explicit MeasureCanvas(std::shared_ptr<QtTextMetrics> metrics = nullptr);
};

} // namespace pm
