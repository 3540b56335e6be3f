#pragma once

#include "desktop/screens/editor/canvas/QtTextMetrics.h"
#include "desktop/screens/editor/core/preview/BillboardClicks.h"
#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"

#include <QEvent>

#include <memory>
#include <string_view>

class CPMRScreenBase;
class CScreenCtrlMsg;

namespace pm {

// The preview's window: it paints the current screen through the screen
// model, is the parent of the screen's control windows, and turns its
// private messages, billboard clicks, timer ticks and the HTML views' blank
// pages into calls on the screen. It never navigates by itself and runs no
// scripts: an event it fires goes to the screen's script hook. Its close box
// fires "On Cancel" and closes it.
class CScreenCanvasWnd final : public ScreenParentWidget
{
    Q_OBJECT

public:
    // The private messages of the canvas.
    enum PrivateMessage : int {
        kFireStartAndFinish = 0x403,
        kControlMessage = 0x405,
        kPressDefaultButton = 0x40F,
        kSelectAll = 0x410,
        kEscape = 0x411,
    };
    // The id of the canvas's timer.
    static constexpr int kTimerId = 2;

    // A private message as a posted event; 0x405 carries a control message.
    class PrivateEvent final : public QEvent
    {
    public:
        static QEvent::Type type();
        PrivateEvent(int message, std::unique_ptr<CScreenCtrlMsg> control);
        ~PrivateEvent() override;
        int message() const { return m_message; }
        std::unique_ptr<CScreenCtrlMsg> takeControlMessage();

    private:
        int m_message;
        std::unique_ptr<CScreenCtrlMsg> m_control;
    };

    explicit CScreenCanvasWnd(QWidget *owner);
    ~CScreenCanvasWnd() override;

    void SetScreen(CPMRScreenBase *screen);
    CPMRScreenBase *GetScreen() const { return m_screen; }
    // Posts a private message (after the events waiting before it).
    void Post(int message, std::unique_ptr<CScreenCtrlMsg> control = nullptr);
    // Handles a private message now.
    void HandlePrivate(int message, std::unique_ptr<CScreenCtrlMsg> control);
    void StartTimer(int elapseMs);
    void StopTimer();
    bool TimerRunning() const { return m_timerId != 0; }
    // Looks the event up on the current screen and hands it to its script hook.
    void FireEvent(std::string_view name);
    void OnDocumentComplete(int controlId) override;

signals:
    // The user closed the window (its close box, Alt+F4).
    void closed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void pressDefaultButton();
    void selectAllInFocusedEdit();

    CPMRScreenBase *m_screen = nullptr;
    int m_timerId = 0;
    BillboardClickPairing m_billboard;
    std::shared_ptr<QtTextMetrics> m_metrics;
};

} // namespace pm
