#pragma once

#include "support/ui/UserInput.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace pm::test {

// Answers the next modal dialog of a widget test: arm it before the code that
// runs the dialog's exec(); when a modal window other than the one already up
// appears, `action` runs against it once the window is active and its focus
// settled (as the author meets it, whatever the machine's load), and the
// window is closed (rejected) when the action left it open. When no dialog
// appeared within the timeout, or the action is still running then (stuck in
// a window of its own), the modal window on top is closed, so a test never
// hangs; timedOut() tells. The timeout is a guard, never a pause: by default
// the generous kEventGuardMs.
class ModalDialogDriver : public QObject
{
    Q_OBJECT

public:
    explicit ModalDialogDriver(std::function<void(QWidget &dialog)> action,
                               int timeoutMs = kEventGuardMs);
    ~ModalDialogDriver() override;

    // The action ran against a dialog.
    bool ran() const { return m_ran; }
    bool timedOut() const { return m_timedOut; }

private:
    void poll();

    std::function<void(QWidget &)> m_action;
    QPointer<QWidget> m_before;
    QTimer m_poll;
    QTimer m_deadline;
    bool m_ran = false;
    bool m_timedOut = false;
};

// Clicks the button of a message box or dialog button box that has this text
// (mnemonics ignored); false when there is none.
bool clickButton(QWidget &dialog, const QString &text);

} // namespace pm::test
