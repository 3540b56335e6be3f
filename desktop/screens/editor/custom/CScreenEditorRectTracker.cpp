/*
 * Lets the user move or resize a rectangle with the mouse and returns only when the drag is over.
 * Track and TrackRubberBand both enter run, which spins a nested event loop while a filter on the
 * application turns mouse, key and forwarded messages into two callbacks, moved and ended. Each
 * move computes the rectangle afresh from the one at the start and reports a change through
 * onChangedRect. A drag that is not accepted puts the starting rectangle back.
 */
#include "desktop/screens/editor/custom/CScreenEditorRectTracker.h"

#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace pm {

namespace {

// The tracker whose drag is running, or null. run saves the outer value and restores it, so drags
// may nest.
const CScreenEditorRectTracker *g_active = nullptr;

// What the tracking loop sees of every event while it runs.
class TrackingFilter final : public QObject
{
public:
    // Both callbacks are called without a check and must be set before the filter is installed.
    // Positions are global, whichever kind of event they came from.
    std::function<void(QPoint global)> moved;
    std::function<void(bool accepted)> ended;
    QWidget *window = nullptr;
    // A double click ends the drag; it is handed on once the loop is over.
    std::unique_ptr<QEvent> doubleClick;
    // The target may be destroyed while the loop runs; the pointer then turns null and the double
    // click is dropped.
    QPointer<QObject> doubleClickTarget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The platform windows keep their own book of buttons and grabs: the
        // loop takes what they hand on to the widgets.
        if (!watched->isWidgetType())
            return false;
        // A window that goes away or loses the user ends the drag unchanged.
        if ((event->type() == QEvent::WindowDeactivate && watched == window->window())
            || (event->type() == QEvent::Hide && watched == window)) {
            // Returning false lets the window handle its own deactivation or hiding as well.
            ended(false);
            return false;
        }
        // The control windows hand their mouse messages on to the window as
        // posted messages; those already waiting belong to this drag too.
        if (event->type() == ForwardedMouseEvent::type() && watched == window) {
            const auto *forwarded = static_cast<ForwardedMouseEvent *>(event);
            // The forwarded point is in the window's coordinates; made global, it takes the same
            // path as a plain mouse move.
            const QPoint global = window->mapToGlobal(forwarded->point());
            switch (forwarded->message()) {
            case WM_MOUSEMOVE:
                moved(global);
                break;
            case WM_LBUTTONUP:
                ended(true);
                break;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
                ended(false);
                break;
            case WM_LBUTTONDBLCLK:
                // A new event is needed because the one being filtered does not outlive its
                // delivery, while this one waits for the loop to end. The clone below serves the
                // same purpose.
                keepDoubleClick(watched, new ForwardedMouseEvent(forwarded->message(),
                                                                 forwarded->keys(),
                                                                 forwarded->point()));
                break;
            default:
                break;
            }
            return true;
        }
        // Input is swallowed by returning true, so no widget reacts to it during the drag.
        // Everything else, such as painting and timers, passes through and keeps the window alive.
        switch (event->type()) {
        case QEvent::MouseMove:
            moved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                ended(true);
            // Releasing another button is swallowed without ending the drag.
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
                ended(false);
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                keepDoubleClick(watched, event->clone());
            else
                ended(false);
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ended(false);
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    // The second press of a double click started this drag: the drag ends
    // unchanged and the double click goes where it was going.
    void keepDoubleClick(QObject *target, QEvent *event)
    {
        doubleClick.reset(event);
        doubleClickTarget = target;
        ended(false);
    }
};

} // namespace

CScreenEditorRectTracker::CScreenEditorRectTracker(const Rect &bounds, const Rect &rect,
                                                   CPMRCtrlBase *control)
    : m_rect(rect), m_bounds(bounds), m_control(control)
{
}

const CScreenEditorRectTracker *CScreenEditorRectTracker::Active()
{
    return g_active;
}

// Returns false for a hit that has no cursor and leaves shape untouched.
bool CScreenEditorRectTracker::CursorOf(int hit, Qt::CursorShape &shape)
{
    switch (hit) {
    case kTrackTopLeft:
    case kTrackBottomRight:
        shape = Qt::SizeFDiagCursor;
        return true;
    case kTrackTopRight:
    case kTrackBottomLeft:
        shape = Qt::SizeBDiagCursor;
        return true;
    case kTrackTop:
    case kTrackBottom:
        shape = Qt::SizeVerCursor;
        return true;
    case kTrackLeft:
    case kTrackRight:
        shape = Qt::SizeHorCursor;
        return true;
    case kTrackMiddle:
        shape = Qt::SizeAllCursor;
        return true;
    default:
        return false;
    }
}

bool CScreenEditorRectTracker::SetCursor(QWidget &window, Point scroll) const
{
    const QPoint at = window.mapFromGlobal(QCursor::pos());
    if (!window.rect().contains(at))
        return false;
    // HitTest works in the rectangle's coordinates, so the scroll offset is added to the mouse
    // position. On false the window's cursor is left as it was.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (!CursorOf(HitTest({at.x() + scroll.x, at.y() + scroll.y}), shape))
        return false;
    window.setCursor(shape);
    return true;
}

void CScreenEditorRectTracker::Draw(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // A pen of width 0 is one pixel wide, and drawRect then covers one pixel more than the size
    // given. For left 10 and right 20 the lines fall at 9 and 20.
    painter.setPen(QPen(Qt::black, 0));
    // A one-pixel frame just outside the rectangle.
    painter.drawRect(QRect(m_rect.left - 1, m_rect.top - 1, m_rect.width() + 1,
                           m_rect.height() + 1));
    const int h = kTrackerHandleSize;
    const int midX = m_rect.left + (m_rect.width() - h) / 2;
    const int midY = m_rect.top + (m_rect.height() - h) / 2;
    // The handles at the middle of the sides appear only when both sides are at least three
    // handles long. The corners must stay first in the array, since a count of 4 draws just those.
    const bool edges = m_rect.width() >= 3 * h && m_rect.height() >= 3 * h;
    const QRect handles[8] = {
        {m_rect.left - h, m_rect.top - h, h, h}, {m_rect.right, m_rect.top - h, h, h},
        {m_rect.right, m_rect.bottom, h, h},     {m_rect.left - h, m_rect.bottom, h, h},
        {midX, m_rect.top - h, h, h},            {m_rect.right, midY, h, h},
        {midX, m_rect.bottom, h, h},             {m_rect.left - h, midY, h, h},
    };
    for (int i = 0; i < (edges ? 8 : 4); ++i)
        painter.fillRect(handles[i], Qt::black);
    painter.restore();
}

// False when the press hits no part of the tracker, and also when the drag is cancelled or leaves
// the rectangle as it was.
bool CScreenEditorRectTracker::Track(QWidget &window, Point press)
{
    const int handle = HitTest(press);
    if (handle == kTrackNothing)
        return false;
    return run(window, handle, press, false);
}

void CScreenEditorRectTracker::TrackRubberBand(QWidget &window, Point press)
{
    // The band starts empty at the press and grows by its bottom-right corner. After a cancelled
    // drag it is this empty rectangle again.
    m_rect = {press.x, press.y, press.x, press.y};
    run(window, kTrackBottomRight, press, true);
}

// Applies the whole distance from the press to the starting rectangle, so adjustments made on
// earlier moves do not add up. Dragging the top-left of {10, 10, 30, 30} by 5, -3 gives {15, 7,
// 30, 30}.
Rect CScreenEditorRectTracker::dragged(const Rect &start, int handle, int dx, int dy,
                                       bool band) const
{
    Rect r = start;
    switch (handle) {
    case kTrackMiddle:
        return start.offsetBy(dx, dy);
    case kTrackTopLeft:
        r.left += dx;
        r.top += dy;
        break;
    case kTrackTopRight:
        r.right += dx;
        r.top += dy;
        break;
    case kTrackBottomRight:
        r.right += dx;
        r.bottom += dy;
        break;
    case kTrackBottomLeft:
        r.left += dx;
        r.bottom += dy;
        break;
    case kTrackTop:
        r.top += dy;
        break;
    case kTrackRight:
        r.right += dx;
        break;
    case kTrackBottom:
        r.bottom += dy;
        break;
    case kTrackLeft:
        r.left += dx;
        break;
    default:
        break;
    }
    // For a press at 50, 50 with the pointer at 30, 80, right returns from 30 to 50 and the band
    // is 0 wide and 30 high.
    if (band) {
        // The band never turns over: up or to the left it stays empty.
        r.right = std::max(r.right, r.left);
        r.bottom = std::max(r.bottom, r.top);
    }
    return r;
}

bool CScreenEditorRectTracker::run(QWidget &window, int handle, Point press, bool band)
{
    const Rect start = m_rect;
    // Events handled in the nested loop can destroy the window, so it is reached through this
    // guard from here on.
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    bool accepted = false;
    // quit does not leave the loop at once; events still arriving after the end must neither move
    // the rectangle nor change the outcome.
    bool over = false;
    TrackingFilter filter;
    filter.window = &window;
    filter.moved = [&](QPoint global) {
        if (!guard || over)
            return;
        const QPoint at = guard->mapFromGlobal(global);
        Rect next = dragged(start, handle, at.x() - press.x, at.y() - press.y, band);
        // Adjusted before the comparison, so a move that the adjustment cancels out causes no
        // repaint and no callback.
        if (!band)
            AdjustTrackedRect(handle, next, m_bounds);
        if (next == m_rect)
            return;
        const Rect old = m_rect;
        m_rect = next;
        guard->update();
        // m_rect already holds the new rectangle here; the callback receives the one it replaces.
        if (onChangedRect)
            onChangedRect(old);
    };
    filter.ended = [&](bool ok) {
        if (over)
            return;
        over = true;
        accepted = ok;
        loop.quit();
    };
    // Without this the loop would go on after the window is gone. accepted stays false, so the
    // drag counts as cancelled.
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    const CScreenEditorRectTracker *outer = g_active;
    g_active = this;
    qApp->installEventFilter(&filter);
    // Brings in the moves and the release that happen outside the window.
    window.grabMouse();
    loop.exec();
    if (guard)
        guard->releaseMouse();
    qApp->removeEventFilter(&filter);
    g_active = outer;
    // Posted after the filter is removed, which would otherwise take it for another drag's end. Qt
    // owns a posted event, hence the release.
    if (filter.doubleClick && filter.doubleClickTarget)
        QCoreApplication::postEvent(filter.doubleClickTarget, filter.doubleClick.release());
    if (!accepted)
        m_rect = start;
    if (guard)
        guard->update();
    // A press and release without movement is accepted but returns false, as nothing changed.
    return accepted && m_rect != start;
}

} // namespace pm
