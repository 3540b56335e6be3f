/*
 * Acts as the window that the control windows of a screen live in, on a plain Qt widget. Controls
 * enter and leave m_children through Attach and Detach, and the tab order, the lookup by id and
 * the radio groups all work on that one list in its order. Controls hold a pointer back to this
 * window, so the destructor tells each of them to let go before Qt deletes child widgets. Mouse
 * messages from design mode arrive as posted events and leave as a signal.
 */
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"

#include "desktop/screens/editor/canvas/MeasureCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/windows/common/ScreenWidgetLink.h"
#include "project/screens/windows/CheckBoxWindow.h"
#include "project/screens/windows/RadioButtonWindow.h"

#include "desktop/common/interaction/QtText.h"

#include <QApplication>

#include <algorithm>

namespace pm {

namespace {

// Windows that are neither a check box nor a radio button count as unchecked.
int checkOf(ScreenWindow &window)
{
    if (auto *check = dynamic_cast<CheckBoxWindow *>(&window))
        return check->GetCheck();
    if (auto *radio = dynamic_cast<RadioButtonWindow *>(&window))
        return radio->GetCheck();
    return 0;
}

void setCheckOf(ScreenWindow &window, int state)
{
    if (auto *check = dynamic_cast<CheckBoxWindow *>(&window))
        check->SetCheck(state);
    else if (auto *radio = dynamic_cast<RadioButtonWindow *>(&window))
        radio->SetCheck(state);
}

} // namespace

QEvent::Type ForwardedMouseEvent::type()
{
    // The static registers the type once, so that events made anywhere compare equal in
    // ScreenParentWidget::event.
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

ForwardedMouseEvent::ForwardedMouseEvent(int message, std::uint32_t keys, QPoint point)
    : QEvent(type()), m_message(message), m_keys(keys), m_point(point)
{
}

ScreenParentWidget::ScreenParentWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

ScreenParentWidget::~ScreenParentWidget()
{
    // Cleared first, so that IsWindow already answers false while the children let go.
    m_live = false;
    // The control windows let go of their widgets before Qt deletes the
    // children: their models own them.
    const std::vector<ScreenWidgetLink *> children = m_children;
    // Walks the copy, because ParentGone ends in Detach, which erases from m_children.
    for (ScreenWidgetLink *child : children)
        child->ParentGone();
    m_children.clear();
}

bool ScreenParentWidget::Create(const WindowCreateParams &)
{
    return false;
}

void ScreenParentWidget::DestroyWindow()
{
    // The widget and its child list stay; from here on only IsWindow and IsWindowVisible tell that
    // the window is gone.
    m_live = false;
    hide();
}

void ScreenParentWidget::ModifyStyle(std::uint32_t remove, std::uint32_t add)
{
    // Bits are removed before others are added, so a bit in both masks ends up set.
    m_style = (m_style & ~remove) | add;
}

void ScreenParentWidget::ModifyStyleEx(std::uint32_t, std::uint32_t) {}

Rect ScreenParentWidget::GetWindowRect() const
{
    // Qt gives the position relative to the parent widget, or on the screen for a top-level
    // window.
    const QRect g = geometry();
    return Rect::fromExtent(g.x(), g.y(), g.width(), g.height());
}

Rect ScreenParentWidget::GetClientRect() const
{
    return {0, 0, width(), height()};
}

void ScreenParentWidget::MoveWindow(const Rect &rect, bool repaint)
{
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    if (repaint)
        update();
}

void ScreenParentWidget::SetWindowText(std::string_view text)
{
    setWindowTitle(toQString(text));
}

std::string ScreenParentWidget::GetWindowText() const
{
    return toUtf8(windowTitle());
}

void ScreenParentWidget::SetFont(const LogFont &font, bool)
{
    m_font = font;
    setFont(ToQFont(font));
}

std::unique_ptr<ScreenCanvas> ScreenParentWidget::GetDC()
{
    return std::make_unique<MeasureCanvas>();
}

void ScreenParentWidget::Attach(ScreenWidgetLink *child)
{
    // A second entry would make the control come up twice in the tab order; the first position is
    // kept.
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
}

void ScreenParentWidget::Detach(ScreenWidgetLink *child)
{
    // The remaining children keep their order, and a child that is not in the list changes
    // nothing.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

ScreenWidgetLink *ScreenParentWidget::ChildHolding(const QWidget *widget) const
{
    if (!widget)
        return nullptr;
    for (ScreenWidgetLink *child : m_children) {
        QWidget &w = child->Widget();
        if (&w == widget || w.isAncestorOf(widget))
            return child;
    }
    return nullptr;
}

bool ScreenParentWidget::isTabStop(const ScreenWidgetLink *child) const
{
    // The link's accessors are not const; nothing is modified through them here.
    auto &link = const_cast<ScreenWidgetLink &>(*child);
    ScreenWindow &window = link.Window();
    // isHidden is true only for a control hidden itself, so tab stops are also found while the
    // screen is not shown yet.
    return window.IsWindow() && !link.Widget().isHidden() && link.Widget().isEnabled() &&
           (window.GetStyle() & WS_TABSTOP);
}

ScreenWindow *ScreenParentWidget::GetNextDlgTabItem(ScreenWindow *from, bool previous)
{
    // Searches the ring of children for the next tab stop. With four children and `from` at index
    // 1, forwards tries 2, 3, 0 and backwards 0, 3, 2.
    const std::size_t n = m_children.size();
    if (n == 0)
        return nullptr;
    std::size_t start = 0;
    bool haveFrom = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (&m_children[i]->Window() == from) {
            start = i;
            haveFrom = true;
            break;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i;
        if (haveFrom) {
            // The n - 1 other children have been tried by now; `from` itself is left to the
            // fallback below.
            if (k == n - 1)
                break;
            i = previous ? (start + n - 1 - k) % n : (start + 1 + k) % n;
        } else {
            // With `from` null or not a child, the search runs from the first child, or from the
            // last one when going back.
            i = previous ? n - 1 - k : k;
        }
        if (isTabStop(m_children[i]))
            return &m_children[i]->Window();
    }
    // A lone tab stop is its own successor.
    if (haveFrom && isTabStop(m_children[start]))
        return &m_children[start]->Window();
    return nullptr;
}

ScreenWindow *ScreenParentWidget::GetFocus() const
{
    // The Qt focus may sit on an inner part of a control, so the control around it is looked up.
    ScreenWidgetLink *child = ChildHolding(QApplication::focusWidget());
    return child ? &child->Window() : nullptr;
}

ScreenWindow *ScreenParentWidget::GetDlgItem(int id) const
{
    for (ScreenWidgetLink *child : m_children) {
        // Destroyed windows are skipped; among equal ids the one attached first wins.
        if (child->Window().IsWindow() && child->Window().GetDlgCtrlID() == id)
            return &child->Window();
    }
    return nullptr;
}

void ScreenParentWidget::CheckRadioButton(int first, int last, int check)
{
    // With the range 10 to 12 and `check` 11, 11 is set and 10 and 12 are cleared. A `check`
    // outside the range clears the whole group.
    for (ScreenWidgetLink *child : m_children) {
        ScreenWindow &window = child->Window();
        const int id = window.GetDlgCtrlID();
        if (window.IsWindow() && id >= first && id <= last)
            setCheckOf(window, id == check ? 1 : 0);
    }
}

int ScreenParentWidget::IsDlgButtonChecked(int id) const
{
    ScreenWindow *window = GetDlgItem(id);
    return window ? checkOf(*window) : 0;
}

void ScreenParentWidget::PostSelectionChanged(CPMRCtrlBase *control)
{
    // Queued, so receivers run after the current handler has returned. With this widget as the
    // context, Qt drops the call if the widget is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, control] { emit selectionChanged(control); }, Qt::QueuedConnection);
}

void ScreenParentWidget::InvalidateRect(const Rect &rect, bool)
{
    update(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

void ScreenParentWidget::RedrawRect(const Rect &rect)
{
    // Paints before returning, whereas InvalidateRect leaves it to the event loop, where Qt merges
    // updates.
    repaint(QRect(rect.left, rect.top, rect.width(), rect.height()));
}

void ScreenParentWidget::OnDocumentComplete(int) {}

void ScreenParentWidget::OnForwardedMouse(int message, std::uint32_t, QPoint point)
{
    emit forwardedMouse(message, point);
}

bool ScreenParentWidget::event(QEvent *event)
{
    if (event->type() == ForwardedMouseEvent::type()) {
        // The registered type is used by this event class alone, which is what makes the cast
        // valid.
        const auto *forwarded = static_cast<ForwardedMouseEvent *>(event);
        OnForwardedMouse(forwarded->message(), forwarded->keys(), forwarded->point());
        return true;
    }
    return QWidget::event(event);
}

} // namespace pm
