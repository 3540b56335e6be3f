#include "desktop/common/interaction/EventPump.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace pm {

namespace {

bool isUserInput(int type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Installed on the application for one pump: drops the input of windows
// that were not let through.
class InputFilter final : public QObject
{
public:
    explicit InputFilter(const EventPump &pump) : m_pump(pump) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_pump.drops(watched, event->type()))
            return false;
        // A close that is only swallowed counts as accepted, and the window
        // would go; refused, it stays.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    const EventPump &m_pump;
};

} // namespace

EventPump::EventPump(QList<QObject *> allowed)
{
    for (QObject *target : allowed)
        allow(target);
}

void EventPump::allow(QObject *target)
{
    if (target)
        m_allowed.append(QPointer<QObject>(target));
}

void EventPump::allowClose(QObject *window)
{
    if (window)
        m_closable.append(QPointer<QObject>(window));
}

bool EventPump::drops(QObject *receiver, int eventType) const
{
    // A window's platform half passes its input on to the widget, where it is
    // judged; a dialog's own close goes that way too.
    if (!isUserInput(eventType) || !receiver || receiver->isWindowType())
        return false;
    if (eventType == QEvent::Close) {
        for (const QPointer<QObject> &closable : m_closable) {
            if (closable == receiver)
                return false;
        }
    }
    // A dialog that a command opened inside the pump takes its input, and
    // the windows it owns too; Qt keeps every other window from it while it
    // is up.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_modalBefore)
        return false;
    // The parent chain crosses windows: a question the working dialog asks
    // belongs to it and takes its input too.
    for (QObject *object = receiver; object; object = object->parent()) {
        for (const QPointer<QObject> &allowed : m_allowed) {
            if (allowed == object)
                return false;
        }
    }
    return true;
}

void EventPump::pump() const
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // One filter per pump, so a pump inside a pump (a question asked while
    // pumping) removes only its own; the same pump may run inside itself.
    const QPointer<QObject> outerModal = m_modalBefore;
    m_modalBefore = QApplication::activeModalWidget();
    InputFilter filter(*this);
    application->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(&filter);
    m_modalBefore = outerModal;
}

} // namespace pm
