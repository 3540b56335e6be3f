#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pm::test {

namespace {

QWindow *platformWindow(QWidget &widget)
{
    QWidget *window = widget.window();
    if (!window->windowHandle())
        window->winId();
    return window->windowHandle();
}

// Qt's rule for the input of a window while a modal window is up (the top
// one): not blocked when it is the modal window or one of that window's
// own; blocked by an application-modal window; by a window-modal one when
// it is one of that window's parents.
bool blockedByModal(QWindow *window)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (modal == nullptr || modal == window
        || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (QWindow *up = modal; up != nullptr;
         up = up->parent() != nullptr ? up->parent() : up->transientParent()) {
        if (up == window)
            return true;
    }
    return false;
}

} // namespace

bool dropAsUser(QWidget &widget, const QMimeData &data, QPoint position)
{
    QWindow *window = platformWindow(widget);
    if (blockedByModal(window))
        return false;
    const QPointF at = widget.mapTo(widget.window(), position);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

namespace {

// The window the window system gives the pointer at `global`: an open popup
// lies above every other window; otherwise the newest window there, as Qt's
// own drag looks for it.
QWindow *windowUnder(QPoint global)
{
    if (QWidget *popup = QApplication::activePopupWidget();
        popup != nullptr && popup->frameGeometry().contains(global))
        return platformWindow(*popup);
    return QGuiApplication::topLevelAt(global);
}

} // namespace

UserDrag::UserDrag(QWidget &source, QPoint from, const QMimeData &data)
    : m_source(platformWindow(source)), m_data(data)
{
    const QPoint at = source.mapTo(source.window(), from);
    m_global = source.mapToGlobal(from);
    QTest::mousePress(m_source, Qt::LeftButton, Qt::NoModifier, at);
    const QPoint away(QApplication::startDragDistance() + 2, 0);
    QTest::mouseMove(m_source, at + away);
    m_global += away;
}

UserDrag::~UserDrag()
{
    if (!m_done) {
        leave();
        release();
    }
}

void UserDrag::leave()
{
    if (m_window != nullptr) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_window, &leave);
    }
    m_window = nullptr;
    m_accepted = Qt::IgnoreAction;
}

void UserDrag::release()
{
    m_done = true;
    // The press's window gets the release, where Qt's own drag sends it.
    if (m_source != nullptr)
        QTest::mouseRelease(m_source, Qt::LeftButton, Qt::NoModifier,
                            m_source->mapFromGlobal(m_global));
}

bool UserDrag::moveTo(QWidget &widget, QPoint position)
{
    m_global = widget.mapToGlobal(position);
    QWindow *under = windowUnder(m_global);
    if (under != nullptr && blockedByModal(under))
        under = nullptr;
    if (under != m_window) {
        leave();
        m_window = under;
        if (m_window == nullptr)
            return false;
        QDragEnterEvent enter(m_window->mapFromGlobal(m_global), Qt::CopyAction, &m_data,
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &enter);
        if (enter.isAccepted())
            m_accepted = enter.dropAction();
    }
    if (m_window == nullptr)
        return false;
    // Each move is taken as the last one was, unless the window says otherwise.
    QDragMoveEvent move(m_window->mapFromGlobal(m_global), Qt::CopyAction, &m_data,
                        Qt::LeftButton, Qt::NoModifier);
    if (m_accepted != Qt::IgnoreAction) {
        move.setDropAction(m_accepted);
        move.accept();
    }
    QCoreApplication::sendEvent(m_window, &move);
    m_accepted = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    return m_accepted != Qt::IgnoreAction;
}

bool UserDrag::drop()
{
    bool taken = false;
    if (m_window != nullptr && m_accepted != Qt::IgnoreAction) {
        QDropEvent drop(QPointF(m_window->mapFromGlobal(m_global)), Qt::CopyAction, &m_data,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &drop);
        taken = drop.isAccepted();
        m_window = nullptr;
    } else {
        leave();
    }
    release();
    return taken;
}

void processPendingEvents()
{
    // Posted events first (they may post more, which this also delivers), then
    // one pass for the platform's and the timers due, then what that posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

bool activateAsUser(QWidget &widget)
{
    QWidget *window = widget.window();
    // A window a modal window blocks never becomes active; nothing to wait for.
    if (!window->isVisible() || blockedByModal(platformWindow(widget)))
        return false;
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, kEventGuardMs))
            return false;
        // The activation's focus-in is delivered by the next pass, and what it
        // changes by the pass after.
        QCoreApplication::processEvents();
        processPendingEvents();
    }
    return window->isActiveWindow();
}

void pressKey(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the active window, as the user's do.
    (void)activateAsUser(widget);
    QTest::keyClick(platformWindow(widget), key, modifiers);
}

void typeAsUser(QWidget &widget, const QString &text)
{
    for (const QChar c : text) {
        (void)activateAsUser(widget);
        QTest::keyClick(platformWindow(widget), c.toLatin1());
    }
}

void clickAsUser(QWidget &widget)
{
    clickAsUser(widget, widget.rect().center());
}

void clickAsUser(QWidget &widget, QPoint position)
{
    QTest::mouseClick(platformWindow(widget), Qt::LeftButton, Qt::NoModifier,
                      widget.mapTo(widget.window(), position));
}

void closeAsWindowManager(QWidget &widget)
{
    QCoreApplication::postEvent(platformWindow(widget), new QCloseEvent);
}

void selectFileAsUser(QFileDialog &dialog, const QString &file)
{
    dialog.selectFile(file);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (name != nullptr && name->hasFocus() && name->isVisible())
        name->setText(file);
}

QAbstractButton *findButton(QWidget &dialog, const QString &text)
{
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        if (caption == text && button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}

} // namespace pm::test
