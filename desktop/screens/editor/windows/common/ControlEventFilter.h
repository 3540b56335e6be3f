#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pm {

class ScreenWindow;

// The events every control window of a screen shares. In the screen editor
// (design mode) the control's mouse messages go to the screen's window as the
// editor's rule says (posted, with the point in the window's client area,
// signed), and the control never takes the focus. In the preview (run mode)
// Tab and Shift+Tab move the focus through the screen's tab stops, and each
// kind may take further keys.
class ControlEventFilter final : public QObject
{
public:
    ControlEventFilter(QWidget &control, ScreenWindow &window);

    // Watches the control and every widget inside it; the design-mode look
    // (no focus, mouse tracking) is applied now.
    void Install();

    // Whether the control is in the screen editor now.
    std::function<bool()> designMode;
    // Whether the control reports to a model (Tab and the kind's keys).
    std::function<bool()> hasModel;
    // Tab in run mode: `backwards` with Shift.
    std::function<void(bool backwards)> tab;
    // A key press in run mode, after Tab; true takes the key.
    std::function<bool(QKeyEvent &)> runKey;

    // The message of a mouse event, 0 for one the editor does not know.
    static int MessageOf(const QMouseEvent &event, bool nonClient);
    // MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL of an event.
    static std::uint32_t KeysOf(const QMouseEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget &widget, bool design);
    bool isNonClient(const QWidget *watched) const;
    bool designEvent(QWidget *watched, QEvent *event);

    QWidget &m_control;
    ScreenWindow &m_window;
};

} // namespace pm
