#pragma once

#include <QList>
#include <QPointer>

class QObject;

namespace pm {

// Long work runs on the user-interface thread and calls pump() between its
// steps: the windows repaint and the windows that were let through (the
// working dialog, a Stop Build button) take their input, while keyboard and
// mouse input aimed at every other window is dropped, not kept for later, so
// no command starts a second operation from inside the first.
class EventPump
{
public:
    EventPump() = default;
    explicit EventPump(QList<QObject *> allowed);

    // `target` and everything inside it (its child windows and the dialogs it
    // owns) take their input during the pump.
    void allow(QObject *target);
    // Processes the queued events once; input aimed elsewhere is dropped.
    void pump() const;

    // True when `event`, aimed at `receiver`, is input that the pump drops.
    bool drops(QObject *receiver, int eventType) const;

private:
    QList<QPointer<QObject>> m_allowed;
};

} // namespace pm
