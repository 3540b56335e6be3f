/*
 * Polls for a new modal window from timers, which keep firing inside the event loop that a
 * dialog's exec() runs. The first poll that finds one activates it, runs the action and closes
 * what is left open. A second, single-shot timer ends a wait or an action that takes too long.
 */
#include "support/ui/ModalDialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace pm::test {

namespace {

void closeModal(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace

ModalDialogDriver::ModalDialogDriver(std::function<void(QWidget &)> action, int timeoutMs)
    : m_action(std::move(action)), m_before(QApplication::activeModalWidget())
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalDialogDriver::poll);
    m_poll.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        // Whatever modal window is still up (not the one that was before) ends.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != m_before)
            closeModal(modal);
    });
    m_deadline.start(timeoutMs);
}

ModalDialogDriver::~ModalDialogDriver() = default;

void ModalDialogDriver::poll()
{
    if (m_ran)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_before || !modal->isVisible())
        return;
    // Set before activation and action, since both may process events and would otherwise let a
    // poll start the action again.
    m_ran = true;
    m_poll.stop();
    QPointer<QWidget> dialog(modal);
    (void)activateAsUser(*modal);
    if (!dialog || !dialog->isVisible())
        return;
    m_action(*dialog);
    // The action may have closed or even deleted the dialog, which the QPointer shows as null.
    if (dialog && dialog->isVisible())
        closeModal(dialog);
    // Stopped only now, so that the deadline also covers an action stuck in a nested dialog.
    m_deadline.stop();
}

bool clickButton(QWidget &dialog, const QString &text)
{
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        if (caption == text && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace pm::test
