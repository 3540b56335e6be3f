/*
 * Sorts the Qt events of a control and of the widgets inside it by mode. In design mode a mouse
 * event is turned into a window message number, looked up in the routing rule, and then left to
 * the control, swallowed, or posted to the enclosing screen window. In run mode just key presses
 * matter: Tab first, then the kind's own keys. The mode is asked anew at each event, but the focus
 * policy and mouse tracking are set when Install runs, over the child widgets that exist at that
 * moment.
 */
#include "desktop/screens/editor/windows/common/ControlEventFilter.h"

#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace pm {

namespace {

enum MouseKeys : std::uint32_t { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };

ScreenParentWidget *screenWindowOf(QWidget &control)
{
    for (QWidget *w = control.parentWidget(); w; w = w->parentWidget()) {
        if (auto *parent = qobject_cast<ScreenParentWidget *>(w))
            return parent;
    }
    return nullptr;
}

} // namespace

ControlEventFilter::ControlEventFilter(QWidget &control, ScreenWindow &window)
    : m_control(control), m_window(window)
{
}

void ControlEventFilter::Install()
{
    // An unset callback counts as run mode; calling an empty std::function would throw.
    const bool design = designMode && designMode();
    watch(m_control, design);
    for (QWidget *child : m_control.findChildren<QWidget *>())
        watch(*child, design);
}

void ControlEventFilter::watch(QWidget &widget, bool design)
{
    // Install may run repeatedly. Removing first keeps a single entry and makes this the latest
    // installed filter, which Qt calls first.
    widget.removeEventFilter(this);
    widget.installEventFilter(this);
    if (design) {
        // Without tracking Qt sends moves only while a button is held, so plain hovering would
        // never reach designEvent.
        widget.setMouseTracking(true);
        if (m_window.Kind() != WindowKind::ComboBox)
            widget.setFocusPolicy(Qt::NoFocus);
    }
}

int ControlEventFilter::MessageOf(const QMouseEvent &event, bool nonClient)
{
    int message = 0;
    const bool right = event.button() == Qt::RightButton;
    const bool left = event.button() == Qt::LeftButton;
    switch (event.type()) {
    case QEvent::MouseMove:
        message = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
        // Other buttons give 0, which designEvent leaves to the control.
        message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        break;
    case QEvent::MouseButtonRelease:
        message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        break;
    case QEvent::MouseButtonDblClick:
        message = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
        break;
    default:
        break;
    }
    // Zero has to return before the shift, or an unknown event would come out as -0x160 and look
    // like a message. WM_LBUTTONDOWN, 0x201, becomes 0xA1.
    if (message == 0 || !nonClient)
        return message;
    // The non-client messages lie 0x160 below the client ones.
    return message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
}

std::uint32_t ControlEventFilter::KeysOf(const QMouseEvent &event)
{
    // Reads the buttons held after the event, so a left release no longer carries MK_LBUTTON. A
    // left press with Shift gives 1 | 4 = 5.
    std::uint32_t keys = 0;
    if (event.buttons() & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

bool ControlEventFilter::isNonClient(const QWidget *watched) const
{
    // Climbs from the watched widget, so a part nested inside a scroll bar counts as the bar too.
    for (const QWidget *w = watched; w && w != &m_control; w = w->parentWidget()) {
        if (qobject_cast<const QScrollBar *>(w))
            return true;
    }
    // The content of a scroll area lies in its viewport, a child widget; a mouse event on the area
    // itself therefore belongs to its frame.
    return watched == &m_control && qobject_cast<const QAbstractScrollArea *>(&m_control);
}

bool ControlEventFilter::designEvent(QWidget *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool nonClient = isNonClient(watched);
        const int message = MessageOf(*mouse, nonClient);
        const DesignModeRoute route = RouteDesignModeMessage(m_window.Kind(), message);
        if (message == 0 || route.action == DesignModeRoute::Handle)
            return false;
        if (route.action == DesignModeRoute::Drop)
            return true;
        if (ScreenParentWidget *parent = screenWindowOf(m_control)) {
            // mapTo needs an ancestor of the watched widget, which the search from m_control
            // upwards guarantees. Left of or above the screen window the point is negative.
            const QPoint point = watched->mapTo(parent, mouse->position().toPoint());
            // Qt takes ownership of a posted event and delivers it from the event loop, after this
            // filter has returned.
            QApplication::postEvent(parent,
                                    new ForwardedMouseEvent(route.posted, KeysOf(*mouse), point));
        }
        return true;
    }
    case QEvent::FocusIn:
        // The combo box is exempt here as it is in watch, where it keeps its focus policy.
        return m_window.Kind() != WindowKind::ComboBox;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool ControlEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (designMode && designMode())
        return designEvent(widget, event);
    if (event->type() != QEvent::KeyPress || !hasModel || !hasModel())
        return false;
    auto &key = static_cast<QKeyEvent &>(*event);
    // Tab with Ctrl or Alt is not a focus move and goes on to runKey.
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)) {
        if (tab)
            tab(key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier));
        // Taken even when no tab callback is set, so that Qt does not move the focus along its own
        // chain.
        return true;
    }
    if (runKey && runKey(key))
        return true;
    // A letter with Alt that no control took as its mnemonic types nothing.
    const bool alt =
        (key.modifiers() & Qt::AltModifier) && !(key.modifiers() & Qt::ControlModifier);
    // AltGr can arrive as Ctrl+Alt, so Ctrl lets the key through. Alt+F4 has no printable text and
    // passes as well.
    return alt && !key.text().isEmpty() && key.text().front().isPrint();
}

} // namespace pm
