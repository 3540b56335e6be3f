#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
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

} // namespace

void pressKey(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the active window, as the user's do.
    QWidget *window = widget.window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000);
    }
    QTest::keyClick(platformWindow(widget), key, modifiers);
}

void typeAsUser(QWidget &widget, const QString &text)
{
    for (const QChar c : text) {
        QWidget *window = widget.window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 2000);
        }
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
