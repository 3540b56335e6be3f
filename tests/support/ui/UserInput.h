#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <Qt>

class QAbstractButton;
class QFileDialog;
class QMimeData;
class QWidget;
class QWindow;

namespace pm::test {

// Input as the user gives it: through the window's platform half, where
// Qt's modality, the shortcuts and the application's event filters (the
// event pump's) see it, never straight into a widget.

// The longest a test waits for an event it is sure to come (a window made
// active, a row placed): only a guard against a hang, never a pause, so it
// is generous for a sanitizer build on a loaded machine.
constexpr int kEventGuardMs = 60000;

// Handles the events already pending and those they post in turn (a layout
// that lays out its children, a deferred update, a zero-time timer), without
// waiting for any time to pass: what a test waits for instead of a pause.
void processPendingEvents();

// Brings the window of `widget` to the front as the user does, and waits
// until it is the active window and what the activation brings (the focus
// widget's focus-in, and what that changes: a line edit's selection, the
// focus frame) has been handled. True when the window is active.
bool activateAsUser(QWidget &widget);

// A key press and release in the window of `widget` (made the active
// window first, as the one the user types into), to its focus.
void pressKey(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of `text` typed as a key press and release, as pressKey does.
void typeAsUser(QWidget &widget, const QString &text);
// A left click in the middle of `widget`, through its window.
void clickAsUser(QWidget &widget);
// A left click at `position` of `widget`.
void clickAsUser(QWidget &widget, QPoint position);
// A drag of `data` that ends with a drop at `position` of `widget`, as the
// platform delivers it: refused, as Qt refuses it, while a modal window
// blocks the widget's window; otherwise enter, move and drop through that
// window, where the widget that takes drops under the position gets them.
// True when the drop was accepted.
bool dropAsUser(QWidget &widget, const QMimeData &data, QPoint position);
// A drag the user makes with the mouse, carried from window to window as the
// window system carries it: pressed on `source` at `from` and moved past the
// drag distance (where the widget starts its own drag, which carries `data`),
// then at each move delivered to the window under the pointer (an open popup
// above the others, then the newest window, as Qt's own drag finds it), with
// a leave for the window it left, and dropped or let go; the button's release
// ends it. A window a modal window blocks takes nothing.
class UserDrag
{
public:
    UserDrag(QWidget &source, QPoint from, const QMimeData &data);
    // Lets go of a drag that was not dropped.
    ~UserDrag();
    UserDrag(const UserDrag &) = delete;
    UserDrag &operator=(const UserDrag &) = delete;

    // The pointer moves to `position` of `widget` (wherever that lies on
    // screen); true when the window under it takes the drag there.
    bool moveTo(QWidget &widget, QPoint position);
    // Drops where the pointer is: true when the window under it took the
    // drop. A drag the window does not take there is let go instead.
    bool drop();

private:
    void leave();
    void release();

    QPointer<QWindow> m_source;
    const QMimeData &m_data;
    QPoint m_global;
    QPointer<QWindow> m_window;
    Qt::DropAction m_accepted = Qt::IgnoreAction;
    bool m_done = false;
};

// The window manager's close (the title bar's button, Alt+F4): queued for
// the window of `widget`, as the platform queues it, and delivered by the
// next pass of whatever event loop runs.
void closeAsWindowManager(QWidget &widget);
// Chooses `file` (a path, or names each in quotes) in a file dialog as the
// user does: the folder is shown and the name stands in the file name field,
// wherever the focus is (QFileDialog::selectFile leaves the field alone while
// it has the focus, as it has once the dialog is active).
void selectFileAsUser(QFileDialog &dialog, const QString &file);
// The visible, enabled button of `dialog` with this text (mnemonics
// ignored); null when there is none.
QAbstractButton *findButton(QWidget &dialog, const QString &text);

} // namespace pm::test
