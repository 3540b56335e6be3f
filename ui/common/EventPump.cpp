#include "ui/common/EventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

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
        return m_pump.drops(watched, event->type());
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

bool EventPump::drops(QObject *receiver, int eventType) const
{
    // A window's platform half passes its input on to the widget, where it is
    // judged; a dialog's own close goes that way too.
    if (!isUserInput(eventType) || !receiver || receiver->isWindowType())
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
    // pumping) removes only its own.
    InputFilter filter(*this);
    application->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(&filter);
}

} // namespace pm
