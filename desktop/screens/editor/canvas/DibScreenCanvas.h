#pragma once

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/core/slides/CDIBSMemDC.h"

#include <QImage>
#include <QPainter>

namespace pm {

namespace detail {

// The drawing memory with a Qt picture over its own rows and a painter on it;
// made before the canvas that paints with it.
struct DibPainting
{
    DibPainting(const Rect &rect);
    ~DibPainting();

    CDIBSMemDC dib;
    QImage view;
    QPainter painter;
};

} // namespace detail

// A flicker-free canvas: it draws into a drawing memory over a rectangle of
// the target (first filled white, the target's background colour) in the
// target's coordinates, and copies it to the target when it is destroyed.
// Slides are blended straight into its pixels.
class DibScreenCanvas final : private detail::DibPainting, public QtScreenCanvas, public DibCanvas
{
public:
    DibScreenCanvas(const Rect &rect, QPainter &target, std::shared_ptr<QtTextMetrics> metrics);
    ~DibScreenCanvas() override;

    CDIBSMemDC &Dib() override { return dib; }

private:
    QPainter &m_target;
};

} // namespace pm
