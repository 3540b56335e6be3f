#pragma once

#include <QList>
#include <QPointer>

class QObject;

namespace pm {

// Long work runs on the user-interface thread and calls pump() between its
// steps: the windows repaint and the windows that were let through (the
// working dialog, a Stop Build button) take their input, while keyboard and
// mouse input aimed at every other window is dropped, not kept for later, so
// no command starts a second operation from inside the first. A dialog that
// opens inside the pump (a question a command asks) takes its input, and so
// do the windows it owns; the rest waits behind it as for any modal dialog.
// A close of a window that is not let through is refused: the window stays.
class EventPump
{
public:
    EventPump() = default;
    explicit EventPump(QList<QObject *> allowed);

    // `target` and everything inside it (its child windows and the dialogs it
    // owns) take their input during the pump.
    void allow(QObject *target);
    // A close of the window `window` reaches it (which answers it itself),
    // while its other input is dropped.
    void allowClose(QObject *window);
    // Processes the queued events once; input aimed elsewhere is dropped.
    void pump() const;

    // True when `event`, aimed at `receiver`, is input that the pump drops.
    // Valid while pump() runs (it knows which dialogs opened inside it).
    bool drops(QObject *receiver, int eventType) const;

private:
    QList<QPointer<QObject>> m_allowed;
    QList<QPointer<QObject>> m_closable;
    // The modal window that was up when the pump began.
    mutable QPointer<QObject> m_modalBefore;
};

} // namespace pm
