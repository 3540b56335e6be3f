/*
 * Shows a screen inside a painted dialog frame and lets the user edit it in place, with its
 * controls as live child windows. An inner surface widget turns its own mouse and key events, and
 * those the control windows forward, into calls on the canvas. The canvas hit-tests, runs trackers
 * and passes the results to CustomScreenEditor, which holds the selection, frame and scroll state.
 * The editor's frame and display rectangles are in canvas coordinates, the mouse and the live
 * trackers in client coordinates; the scroll position is the difference. Changes that affect size,
 * order, language or properties make the control windows again, while added controls get windows
 * of their own without touching the rest.
 */
#include "desktop/screens/editor/custom/CScreenEditorWnd.h"

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/canvas/QtTextMetrics.h"
#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/custom/CustomPageTables.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace pm {

namespace {

// Hands over width and height, not the right and bottom edges, because QRect's own right() is left
// + width - 1.
QRect toQRect(const Rect &r)
{
    return {r.left, r.top, r.width(), r.height()};
}

Point toPoint(QPoint p)
{
    return {p.x(), p.y()};
}

// The texts of the context menu's commands.
QString commandText(int command)
{
    switch (command) {
    case kCmdBringForward:
        return QStringLiteral("Bring &Forward");
    case kCmdBringToFront:
        return QStringLiteral("Bring to F&ront");
    case kCmdSendBackward:
        return QStringLiteral("Send &Backward");
    case kCmdSendToBack:
        return QStringLiteral("Send to Bac&k");
    case kCmdProperties:
        return QStringLiteral("&Properties");
    case kCmdCut:
        // The part after the tab is display text that Qt puts in the menu's shortcut column. No
        // key sequence is set on the action; the keys themselves arrive through onKey.
        return QStringLiteral("Cu&t\tCtrl+X");
    case kCmdCopy:
        return QStringLiteral("&Copy\tCtrl+C");
    case kCmdPaste:
        return QStringLiteral("&Paste\tCtrl+V");
    case kCmdDelete:
        return QStringLiteral("&Delete");
    default:
        // Commands not listed above, such as the entries of the Add menu, take their text from the
        // palette's table.
        return toQString(PaletteCommandText(command));
    }
}

} // namespace

// The canvas's client area: it paints the screen and its trackers, is the
// parent of the control windows and hands the mouse and keys, its own and
// those the control windows forward in design mode, to the canvas.
class CScreenEditorWnd::SurfaceWidget final : public ScreenParentWidget
{
public:
    // The text metrics are made once here and shared with the QtScreenCanvas that paintSurface
    // builds for each paint.
    explicit SurfaceWidget(CScreenEditorWnd &canvas)
        : ScreenParentWidget(&canvas), m_canvas(canvas),
          m_metrics(std::make_shared<QtTextMetrics>())
    {
        setObjectName(QStringLiteral("ScreenEditSurface"));
        // Qt no longer clears the background before a paint, so paintSurface has to cover the
        // whole surface; its white fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt sends moves only while a button is down, and the cursor would not
        // follow the parts it passes over.
        setMouseTracking(true);
    }

    std::shared_ptr<QtTextMetrics> metrics() const { return m_metrics; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_canvas.paintSurface(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const Point p = toPoint(event->position().toPoint());
        if (event->button() == Qt::LeftButton)
            m_canvas.onLButtonDown(p);
        else if (event->button() == Qt::RightButton)
            m_canvas.onRButtonDown(p);
    }
    // A right release does nothing here, since Qt reports the surface's own menu request through
    // contextMenuEvent.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_canvas.onLButtonUp(toPoint(event->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_canvas.onLButtonDblClk(toPoint(event->position().toPoint()));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        updateCursor(toPoint(event->position().toPoint()));
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        m_canvas.onContextMenu(event->globalPos());
    }
    // An ignored wheel event goes on to the parent widget.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
    // Keys that onKey turns down, such as C without Ctrl, get the base class's handling.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_canvas.onKey(event->key(), event->modifiers()))
            ScreenParentWidget::keyPressEvent(event);
    }
    bool event(QEvent *event) override
    {
        // The arrows and the clipboard keys are the canvas's while it has the
        // focus, before the page's or the sheet's shortcuts see them.
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEditorKey(key->key(), key->modifiers())) {
                // Accepting the override makes Qt deliver the key as an ordinary key press, so it
                // reaches onKey instead of setting off a shortcut.
                event->accept();
                return true;
            }
        }
        return ScreenParentWidget::event(event);
    }
    // Gives the mouse of a control window the same handlers as the surface's own. The point is
    // taken as a surface point, so no conversion is needed except for the menu.
    void OnForwardedMouse(int message, std::uint32_t keys, QPoint point) override
    {
        ScreenParentWidget::OnForwardedMouse(message, keys, point);
        const Point p = toPoint(point);
        switch (message) {
        case WM_LBUTTONDOWN:
            m_canvas.onLButtonDown(p);
            break;
        case WM_LBUTTONUP:
            m_canvas.onLButtonUp(p);
            break;
        case WM_LBUTTONDBLCLK:
            m_canvas.onLButtonDblClk(p);
            break;
        case WM_RBUTTONDOWN:
            m_canvas.onRButtonDown(p);
            break;
        // No context menu event comes with a forwarded message, so the release opens the menu
        // itself, at the point mapped to global coordinates.
        case WM_RBUTTONUP:
            m_canvas.onContextMenu(mapToGlobal(point));
            break;
        case WM_MOUSEMOVE:
            updateCursor(p);
            break;
        default:
            break;
        }
    }

    // A scrolling text's HTML view finished its blank page: the text it waits
    // for goes in now.
    void OnDocumentComplete(int controlId) override
    {
        for (const auto &control : m_canvas.m_screen.m_Controls) {
            auto *text = dynamic_cast<CPMRCtrlScrollingText *>(control.get());
            // ID, type and HTML flag must all match before the control is taken; the search then
            // ends at the first match, whether or not text was waiting.
            if (!text || control->GetType() != kScrollingTextType || control->m_ID != controlId
                || !text->m_IsHTML)
                continue;
            if (text->m_bHtmlPending) {
                // Cleared before the load, so that a further completion for the same control finds
                // nothing pending and does not load the text again.
                text->m_bHtmlPending = 0;
                text->LoadHtml(WrapScrollingHtml(text->GetText()));
                text->SetVisible(text->m_Visible != 0);
            }
            return;
        }
    }

private:
    static constexpr int kScrollingTextType = 3;

    // Must name the same keys as onKey. A key handled there but missing here could be taken by a
    // shortcut first; one claimed here but not handled there would be withheld from its shortcut
    // for nothing. The letters count only with Ctrl, and other modifiers are not looked at, so
    // Ctrl+Shift+C counts too.
    static bool isEditorKey(int key, Qt::KeyboardModifiers modifiers)
    {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
            return true;
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
            return (modifiers & Qt::ControlModifier) != 0;
        default:
            return false;
        }
    }

    // Chooses the cursor from the hit at a client point. An armed tool shows the cross everywhere,
    // whatever lies under the mouse.
    void updateCursor(Point p)
    {
        CustomScreenEditor &editor = *m_canvas.m_editor;
        if (editor.IsInsertMode()) {
            setCursor(Qt::CrossCursor);
            return;
        }
        CPMRCtrlBase *control = nullptr;
        const int hit = editor.HitTest(p, &control);
        const Point scroll = editor.ScrollPos();
        // The editor's HitTest takes the client point, but the rectangles tested below are in
        // canvas coordinates. With a scroll of (0, 40), client point (10, 20) is canvas point (10,
        // 60).
        const Point canvasPoint{p.x + scroll.x, p.y + scroll.y};
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (hit == kHitControl) {
            shape = Qt::PointingHandCursor;
        } else if (hit == kHitSelectedControl && control) {
            // A point on the selected control for which the tracker gives no cursor shows the move
            // cursor.
            if (!CScreenEditorRectTracker::CursorOf(
                    TrackerHitTest(editor.DisplayRect(*control), canvasPoint), shape))
                shape = Qt::SizeAllCursor;
        } else if (hit == kHitScreenSizeHandle) {
            CScreenEditorRectTracker::CursorOf(
                TrackerHitTest(editor.Frame().outer, canvasPoint), shape);
        }
        setCursor(shape);
    }

    CScreenEditorWnd &m_canvas;
    std::shared_ptr<QtTextMetrics> m_metrics;
};

// Builds the editor first, then the surface and the bars, and makes the control windows last,
// because rebuildWindows needs the editor's frame and the surface as their parent.
CScreenEditorWnd::CScreenEditorWnd(const CPMRLanguageMap &currentLanguage, CPMRScreenBase &screen,
                                   QWidget *parent)
    : QFrame(parent), m_currentLanguage(currentLanguage), m_screen(screen)
{
    setObjectName(QStringLiteral("ScreenEdit"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The canvas starts at the screen's own size; the page sets it again on
    // every activation.
    const CStyleData &style = screen.GetStyle();
    // Width and height fall back separately: a style with width 0 and height 300 starts at
    // kEditorStartWidth by 300.
    const int width = style.m_ScreenW > 0 ? style.m_ScreenW : kEditorStartWidth;
    const int height = style.m_ScreenH > 0 ? style.m_ScreenH : kEditorStartHeight;
    // The notices interface is a private base, so the conversion has to be made here inside the
    // class; make_unique has no access to it.
    CustomEditorNotices *notices = this;
    m_editor = std::make_unique<CustomScreenEditor>(screen, notices, width, height);

    m_surface = new SurfaceWidget(*this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : {m_hbar, m_vbar}) {
        bar->setSingleStep(ScrollState::kLineStep);
        bar->hide();
    }
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_surface, 0, 0);
    layout->addWidget(m_vbar, 0, 1);
    layout->addWidget(m_hbar, 1, 0);
    // Each bar passes the other axis's current position along, so moving one bar leaves the other
    // axis where it is.
    connect(m_hbar, &QScrollBar::valueChanged, this,
            [this](int value) { scrollTo(value, m_editor->Scroll().Y()); });
    connect(m_vbar, &QScrollBar::valueChanged, this,
            [this](int value) { scrollTo(m_editor->Scroll().X(), value); });
    // Focus given to the canvas goes to the surface, where the key handlers are.
    setFocusProxy(m_surface);
    connect(m_surface, &ScreenParentWidget::selectionChanged, this,
            [this](CPMRCtrlBase *control) { relaySelection(control); });
    rebuildWindows();
}

// Runs while the surface still exists, since Qt deletes child widgets after this body. The screen
// outlives the canvas, so it must not keep pointers to windows that go away with it. Its parent
// window is cleared only if it is still this surface; one set by someone else stays.
CScreenEditorWnd::~CScreenEditorWnd()
{
    // The control windows go with the canvas; the models stay with the screen.
    m_screen.DestroyControlWindows();
    m_screen.m_FocusWindow = nullptr;
    if (m_screen.m_ParentWindow == m_surface)
        m_screen.m_ParentWindow = nullptr;
}

QWidget &CScreenEditorWnd::Surface() const
{
    return *m_surface;
}

void CScreenEditorWnd::SelectionChanged(CPMRCtrlBase *control, bool refill)
{
    // A control's own selection reaches the page after the editor's notices,
    // by way of the surface (the control tells its screen's window).
    if (control && !refill)
        return;
    // Reached when the selection was cleared (null control) or when the page has to refill its
    // list.
    emit selectionChanged(control, refill);
}

// Compares pointers before using the control, so one that has left the screen is not dereferenced.
// A control found but no longer selected sends nothing.
void CScreenEditorWnd::relaySelection(CPMRCtrlBase *control)
{
    // Only a control that is still on the screen and still selected.
    for (const auto &c : m_screen.m_Controls) {
        if (c.get() == control) {
            if (control->IsSelected())
                emit selectionChanged(control, false);
            return;
        }
    }
}

void CScreenEditorWnd::ControlRectChanged(CPMRCtrlBase *control)
{
    emit controlRectChanged(control);
}

void CScreenEditorWnd::ControlDialogClosed()
{
    emit controlDialogClosed();
}

// Replaces the window of every control from the current frame, scroll position and language. The
// editor's size and the screen's language must therefore be set before the call. The old windows
// go first, and design mode is set on the controls before their new windows are created.
void CScreenEditorWnd::rebuildWindows()
{
    m_screen.DestroyControlWindows();
    if (!m_screen.GetImagesPrepared())
        m_screen.PreparePreviewData();
    const Rect area = m_editor->Frame().area;
    const Point scroll = m_editor->ScrollPos();
    m_screen.CreateScreen(m_surface, true, area, 0);
    for (const auto &control : m_screen.m_Controls)
        control->SetDesignMode(true);
    // The windows are placed from the area's top left corner and shifted back by the scroll
    // position, so they line up with what paintSurface draws.
    m_screen.CreateControlWindows(m_surface, area.topLeft(), {-scroll.x, -scroll.y});
    const CPMRCtrlList &list = m_screen.m_Controls;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->SetVisible((*it)->m_Visible != 0);
    // Read again on each rebuild, because the caption can differ by language; paintSurface uses
    // the stored text.
    m_title = ScreenCaption(m_screen);
    m_surface->BackgroundChanged();
    m_surface->update();
}

// Makes windows for the controls from index `from` to the end and leaves the existing ones alone.
// It relies on new controls being appended: with 4 controls before a paste and 6 after, `from` is
// 4 and indices 4 and 5 get windows.
void CScreenEditorWnd::showNewControls(std::size_t from)
{
    const Rect area = m_editor->Frame().area;
    const Point scroll = m_editor->ScrollPos();
    const CPMRCtrlList &list = m_screen.m_Controls;
    for (std::size_t i = from; i < list.size(); ++i) {
        CPMRCtrlBase &control = *list[i];
        control.CreateWnd(m_surface, &m_screen, area.topLeft(), {-scroll.x, -scroll.y});
        control.ClampToScreen(scroll);
        control.SetVisible(true);
    }
    m_surface->update();
}

// update() alone would wait for the event loop; repaint() paints before returning.
void CScreenEditorWnd::redrawNow()
{
    m_surface->update();
    m_surface->repaint();
}

// The order matters: the editor computes the new frame, the windows are placed in it, and then the
// bars are fitted to the new content. updateGeometry tells the surrounding layout that sizeHint
// has changed.
void CScreenEditorWnd::SetScreenSize(int width, int height)
{
    m_editor->SetScreenSize(width, height);
    rebuildWindows();
    updateScrollRanges();
    redrawNow();
    updateGeometry();
}

// Static, so the room for a size can be worked out without a canvas.
QSize CScreenEditorWnd::ContentSize(int screenWidth, int screenHeight)
{
    const EditorFrame frame = ComputeEditorFrame(screenWidth, screenHeight);
    return {frame.content.cx, frame.content.cy};
}

QSize CScreenEditorWnd::sizeHint() const
{
    const EditorFrame &frame = m_editor->Frame();
    // The QFrame border lies on both sides: a frame width of 2 adds 4 to the width and 4 to the
    // height. The scroll bars are not counted.
    const int border = 2 * frameWidth();
    return {frame.content.cx + border, frame.content.cy + border};
}

QSize CScreenEditorWnd::minimumSizeHint() const
{
    // Smaller than the screen is allowed: the scroll bars then show the rest.
    return {120, 90};
}

// m_currentLanguage is a reference, so it already holds the document's latest choice. It must be
// selected before the rebuild, which creates the windows and reads the caption.
void CScreenEditorWnd::RefreshLanguage()
{
    const CPMRLanguageMap &current = m_currentLanguage;
    m_screen.m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    rebuildWindows();
    redrawNow();
}

void CScreenEditorWnd::SetTool(std::string_view tool)
{
    m_editor->SetTool(tool);
}

void CScreenEditorWnd::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateScrollRanges();
}

void CScreenEditorWnd::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    updateScrollRanges();
}

// Fits the bars to the room available and moves the surface if the scroll position changed with
// it. The flag makes a nested call return at once while the bars are being set.
void CScreenEditorWnd::updateScrollRanges()
{
    if (m_updatingBars)
        return;
    m_updatingBars = true;
    ScrollState &state = m_editor->Scroll();
    // Measures the whole inside of the frame, including the room a visible bar takes; the
    // surface's own size would already be reduced by the bars being decided here.
    const QRect visible = contentsRect();
    const Point before = m_editor->ScrollPos();
    state.UpdateBars(visible.width(), visible.height());
    const auto setBar = [](QScrollBar *bar, const ScrollAxis &axis) {
        // Without the blocker, setRange and setValue would emit valueChanged and run scrollTo in
        // the middle of the update.
        const QSignalBlocker blocker(bar);
        // A page of 0 stands for an axis without a bar, which is hidden below. Otherwise content
        // 900 with page 600 gives the range 0 to 300.
        bar->setRange(0, axis.page > 0 ? axis.content - axis.page : 0);
        bar->setPageStep(std::max(1, axis.page));
        bar->setValue(axis.position);
        bar->setVisible(axis.page > 0);
    };
    setBar(m_hbar, state.Horizontal());
    setBar(m_vbar, state.Vertical());
    const Point after = m_editor->ScrollPos();
    // A larger window can leave less to scroll, which changes the position. QWidget::scroll moves
    // the pixels and the child control windows together: from y 40 to y 10 it shifts them 30 down.
    if (after.x != before.x || after.y != before.y)
        m_surface->scroll(before.x - after.x, before.y - after.y);
    m_updatingBars = false;
}

// Takes the new position of both axes. The returned distances are negated for the surface: a dx of
// 30 moves the picture and the control windows 30 to the left.
void CScreenEditorWnd::scrollTo(int x, int y)
{
    ScrollState &state = m_editor->Scroll();
    const int dx = state.OnHScroll(kScrollThumbPosition, x);
    const int dy = state.OnVScroll(kScrollThumbPosition, y);
    if (dx != 0 || dy != 0)
        m_surface->scroll(-dx, -dy);
    m_surface->update();
}

// Paints from back to front in client coordinates: white ground, dialog frame, screen background,
// then the trackers. Canvas rectangles are offset by the negated scroll, so with a scroll of 40 a
// top edge at 10 is drawn at -30.
void CScreenEditorWnd::paintSurface(QPainter &painter)
{
    const Point scroll = m_editor->ScrollPos();
    const Point origin{-scroll.x, -scroll.y};
    painter.fillRect(m_surface->rect(), Qt::white);
    const EditorFrame &frame = m_editor->Frame();
    WindowFramePainter::Paint(painter, toQRect(frame.outer.offsetBy(origin)),
                              toQString(m_title), IsAppThemed());
    // While the screen's size is dragged its live tracker stands in for it.
    const bool sizing = m_tracking && !m_tracking->m_control;
    // A rubber band has no control either, so `sizing` is true for it as well: the screen's
    // resting tracker is left out and the live one is drawn last, on top.
    if (m_editor->IsScreenSelected() && !sizing) {
        CScreenEditorRectTracker screenTracker;
        screenTracker.m_rect = frame.outer.offsetBy(origin);
        screenTracker.Draw(painter);
    }
    {
        QtScreenCanvas canvas(painter, m_surface->metrics());
        m_screen.DrawBackground(m_surface, canvas, origin);
    }
    for (CPMRCtrlBase *control : m_editor->SelectedControls()) {
        // The dragged control's own rectangle is not updated until the drag ends, so the live
        // tracker is drawn in place of one made from DisplayRect.
        if (m_tracking && m_tracking->m_control == control) {
            m_tracking->Draw(painter);
            continue;
        }
        CScreenEditorRectTracker tracker(m_editor->TrackerBounds(),
                                         m_editor->DisplayRect(*control).offsetBy(origin),
                                         control);
        tracker.Draw(painter);
    }
    if (sizing)
        m_tracking->Draw(painter);
}

// Handles a whole press, from hit test to applied result: the tracker runs its own loop, so this
// call lasts until the drag is over. Events can come in meanwhile, and a second press during a
// drag is dropped by the Active() test.
void CScreenEditorWnd::onLButtonDown(Point p)
{
    if (CScreenEditorRectTracker::Active())
        return;
    m_surface->setFocus(Qt::MouseFocusReason);
    m_clickInserted = false;
    if (m_editor->IsInsertMode()) {
        CScreenEditorRectTracker band;
        // m_tracking points at a local object so that paintSurface can draw it. It has to be reset
        // as soon as the loop returns, before the object goes out of scope.
        m_tracking = &band;
        band.TrackRubberBand(*m_surface, p);
        m_tracking = nullptr;
        // Counted before the insert, so that showNewControls knows where the new controls begin.
        const std::size_t before = m_screen.m_Controls.size();
        if (m_editor->InsertWithTool(band.m_rect))
            showNewControls(before);
        // Set even if nothing was inserted. It keeps the rest of this press from selecting or
        // dragging a control, and the next release from counting as a click.
        m_clickInserted = true;
    }
    CPMRCtrlBase *control = nullptr;
    const int hit = m_editor->HitTest(p, &control);
    // A press drops the selection of the screen itself; the size handle branch below sets it
    // again.
    m_editor->SetScreenSelected(false);
    const Point scroll = m_editor->ScrollPos();
    if ((hit == kHitControl || hit == kHitSelectedControl) && !m_clickInserted && control) {
        m_editor->DeselectAll();
        m_editor->Select(control);
        // The control's rectangle is moved into client coordinates, because the tracker compares
        // it with the mouse.
        CScreenEditorRectTracker tracker(
            m_editor->TrackerBounds(),
            m_editor->DisplayRect(*control).offsetBy(-scroll.x, -scroll.y), control);
        tracker.onChangedRect = [this, &tracker](const Rect &) {
            // Back to canvas coordinates for the listeners: with a scroll of 40, a client top of
            // 20 is reported as 60.
            const Rect r = tracker.m_rect.offsetBy(m_editor->ScrollPos());
            emit trackingRect(r.left, r.top, r.right, r.bottom);
        };
        m_tracking = &tracker;
        // Paints the new selection and its tracker before the tracking loop starts.
        m_surface->repaint();
        const bool changed = tracker.Track(*m_surface, p);
        m_tracking = nullptr;
        // A cancelled drag or one that ended where it began returns false, and the control stays
        // as it was.
        if (changed)
            m_editor->ApplyTrackedRect(*control, tracker.m_rect);
    } else if (hit == kHitScreenSizeHandle && m_screen.GetOverrideProjTheme()) {
        // Reached only for a screen that overrides the project theme; for others a press on the
        // size handle starts no drag.
        m_editor->SetScreenSelected(true);
        CScreenEditorRectTracker tracker;
        tracker.m_rect = m_editor->Frame().outer.offsetBy(-scroll.x, -scroll.y);
        m_tracking = &tracker;
        const bool changed = tracker.Track(*m_surface, p);
        m_tracking = nullptr;
        // The dragged rectangle is that of the whole dialog window, so it is converted to a screen
        // size first. m_tracking is already null here, so the redraw shows the new frame and not
        // the old tracker.
        if (changed)
            SetScreenSize(ScreenSizeFromWindowRect(tracker.m_rect).cx,
                          ScreenSizeFromWindowRect(tracker.m_rect).cy);
    }
    m_surface->update();
}

void CScreenEditorWnd::onLButtonUp(Point p)
{
    // The flag covers the release after an insert even if insert mode is off by then. It is used
    // up here, so the following click selects again.
    if (m_editor->IsInsertMode() || m_clickInserted) {
        m_clickInserted = false;
        return;
    }
    m_editor->ClickSelect(p);
    m_surface->update();
}

void CScreenEditorWnd::onRButtonDown(Point p)
{
    m_editor->RightPress(p);
    m_surface->update();
}

// A double click on a control leaves it as the sole selection and opens its properties; one
// elsewhere just clears the selection.
void CScreenEditorWnd::onLButtonDblClk(Point p)
{
    CPMRCtrlBase *control = nullptr;
    const int hit = m_editor->HitTest(p, &control);
    m_editor->DeselectAll();
    if ((hit == kHitControl || hit == kHitSelectedControl) && control) {
        m_editor->Select(control);
        EditControlProperties(control);
    }
    m_surface->update();
}

// exec blocks until the menu closes. The menu is destroyed on return, but its command actions
// belong to the canvas and live on.
void CScreenEditorWnd::onContextMenu(QPoint global)
{
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    if (contextMenuShown)
        contextMenuShown(*menu);
    menu->exec(global);
}

// Returns whether the key was used; false sends it on to the base class. Arrows move the selection
// by 1, or by 10 with Shift, and count as used even if nothing moved.
bool CScreenEditorWnd::onKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left: {
        // Directions run clockwise from the top: 0 up, 1 right, 2 down, 3 left.
        const int direction = key == Qt::Key_Up ? 0 : key == Qt::Key_Right ? 1
                            : key == Qt::Key_Down ? 2 : 3;
        if (m_editor->MoveSelection(direction, step))
            redrawNow();
        return true;
    }
    case Qt::Key_Delete:
        DeleteSelection();
        return true;
    case Qt::Key_C:
        if (!control)
            return false;
        CopyControls();
        return true;
    case Qt::Key_V:
        if (!control)
            return false;
        PasteControls(false);
        return true;
    case Qt::Key_X:
        if (!control)
            return false;
        CutControls();
        return true;
    default:
        return false;
    }
}

// Does nothing without a control or before SetPropertiesDialog has supplied a dialog. The editor
// is told before and after the dialog, and the windows are made again even when it was not
// confirmed.
void CScreenEditorWnd::EditControlProperties(CPMRCtrlBase *control)
{
    if (!control || !m_dialog)
        return;
    m_editor->BeginControlDialog(*control);
    const bool confirmed = m_dialog(window(), *control);
    // The dialog may have changed the control's type data: its windows are
    // made again in the language the document shows.
    m_editor->EndControlDialog(confirmed);
    RefreshLanguage();
}

void CScreenEditorWnd::EditSelectedControl()
{
    EditControlProperties(m_editor->GetFirstSelectedControl());
}

void CScreenEditorWnd::DeleteSelection()
{
    if (m_editor->DeleteSelection() > 0)
        m_surface->update();
}

void CScreenEditorWnd::CopyControls()
{
    m_editor->CopyControls();
}

void CScreenEditorWnd::CutControls()
{
    if (m_editor->CutControls())
        m_surface->update();
}

// Ctrl+V passes false and the menu's Paste passes true, so that only the menu pastes at the last
// right click.
void CScreenEditorWnd::PasteControls(bool atLastRightClick)
{
    const std::size_t before = m_screen.m_Controls.size();
    if (m_editor->PasteControls(atLastRightClick) > 0)
        showNewControls(before);
}

void CScreenEditorWnd::RunCommand(int command)
{
    // Add commands are recognised first: a nonzero control type means insert at the last right
    // click. Type 0 leaves the command to the switch, which ignores numbers it does not know.
    if (const int type = ControlTypeForAddCommand(command); type != 0) {
        const std::size_t before = m_screen.m_Controls.size();
        if (m_editor->InsertAtLastRightClick(type))
            showNewControls(before);
        return;
    }
    bool reordered = false;
    switch (command) {
    case kCmdBringForward:
        reordered = m_editor->BringForward();
        break;
    case kCmdBringToFront:
        reordered = m_editor->BringToFront();
        break;
    case kCmdSendBackward:
        reordered = m_editor->SendBackward();
        break;
    case kCmdSendToBack:
        reordered = m_editor->SendToBack();
        break;
    case kCmdProperties:
        EditSelectedControl();
        break;
    case kCmdCut:
        CutControls();
        break;
    case kCmdCopy:
        CopyControls();
        break;
    case kCmdPaste:
        PasteControls(true);
        break;
    case kCmdDelete:
        DeleteSelection();
        break;
    default:
        break;
    }
    // The order calls report whether anything moved; a control already at the front or back costs
    // no rebuild.
    if (reordered) {
        // The windows are made again in the new order.
        rebuildWindows();
    }
}

bool CScreenEditorWnd::IsCommandEnabled(int command) const
{
    const bool selected = m_editor->GetFirstSelectedControl() != nullptr;
    // The clipboard is asked only for the paste command; for others the test stops at the
    // comparison.
    const bool canPaste = command == kCmdPaste && CustomScreenEditor::CanPaste();
    return IsEditorCommandEnabled(command, selected, canPaste);
}

QAction *CScreenEditorWnd::Action(int command)
{
    // A reference into the map: the first request finds a null entry and fills it, and later ones
    // return the same action. The canvas is its parent and deletes it.
    QAction *&action = m_actions[command];
    if (!action) {
        action = new QAction(commandText(command), this);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    return action;
}

// The submenus belong to the returned menu, while the actions are merely listed in it and are
// shared with other users of Action().
std::unique_ptr<QMenu> CScreenEditorWnd::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("DIALOGEDITOR"));
    QMenu *add = menu->addMenu(QStringLiteral("&Add"));
    for (int command : PaletteCommands())
        add->addAction(Action(command));
    QMenu *order = menu->addMenu(QStringLiteral("&Order"));
    for (int command : {kCmdBringForward, kCmdBringToFront, kCmdSendBackward, kCmdSendToBack})
        order->addAction(Action(command));
    menu->addSeparator();
    menu->addAction(Action(kCmdProperties));
    menu->addSeparator();
    for (int command : {kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete})
        menu->addAction(Action(command));
    // Comes after the menu is filled, so that actions made just above are in the map too. Keys
    // handled by onKey call the commands directly and do not depend on this state.
    for (auto &[command, action] : m_actions)
        action->setEnabled(IsCommandEnabled(command));
    return menu;
}

} // namespace pm
