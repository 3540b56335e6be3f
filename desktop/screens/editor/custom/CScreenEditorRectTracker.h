#pragma once

#include "desktop/screens/editor/core/custom/EditorGeometry.h"

#include <Qt>

#include <functional>

class CPMRCtrlBase;
class QPainter;
class QWidget;

namespace pm {

// The screen editor's rectangle tracker: a solid frame with resize handles
// outside the rectangle, the hit codes and cursors of its parts, and the
// modal tracking of a drag. Tracking runs a loop of its own with the mouse
// grabbed by the window; the release ends it, Escape or the right button
// cancels it and puts the rectangle back. Coordinates are the window's
// client coordinates.
class CScreenEditorRectTracker
{
public:
    // No bounds, no control: the rubber band and the screen-size tracker.
    CScreenEditorRectTracker() = default;
    // A control's tracker: the rectangle stays inside `bounds`.
    CScreenEditorRectTracker(const Rect &bounds, const Rect &rect, CPMRCtrlBase *control);

    Rect m_rect;
    Rect m_bounds;
    CPMRCtrlBase *m_control = nullptr;
    // Told after every change of the rectangle while tracking (the old
    // rectangle is handed in; the new one is m_rect).
    std::function<void(const Rect &old)> onChangedRect;

    // The part under a point (TrackerHit codes).
    int HitTest(Point p) const { return TrackerHitTest(m_rect, p); }
    // The cursor of a part; false for a point off the tracker.
    static bool CursorOf(int hit, Qt::CursorShape &shape);
    // Sets `window`'s cursor for the part under the cursor (the window's
    // client point plus `scroll`, where the rectangle is in canvas
    // coordinates); false when the cursor is off the tracker.
    bool SetCursor(QWidget &window, Point scroll) const;
    void Draw(QPainter &painter) const;

    // Tracks from a press point: a handle resizes from that handle, the inside
    // moves the whole rectangle. True when the drag ended with a release and
    // the rectangle changed.
    bool Track(QWidget &window, Point press);
    // A band from the press point to the mouse; dragged up or to the left it
    // stays empty at the press point. The band stands however the loop ended
    // (a cancel leaves it empty at the press point).
    void TrackRubberBand(QWidget &window, Point press);

    // The tracker whose loop runs now, if any.
    static const CScreenEditorRectTracker *Active();

private:
    bool run(QWidget &window, int handle, Point press, bool band);
    Rect dragged(const Rect &start, int handle, int dx, int dy, bool band) const;
};

} // namespace pm
