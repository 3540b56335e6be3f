/*
 * Shows one screen of the model in a fixed-size dialog window and passes input on to it. Private
 * messages arrive through `Post`, wait in Qt's event queue and are unpacked in `event`, which
 * hands them to `HandlePrivate`; that may fire a screen event, deliver a control message or act on
 * the focused field. Timer ticks and clicks on the canvas itself reach the screen as control
 * messages too. The screen pointer is shared by these paths and is not owned: whoever destroys the
 * screen's control windows or the screen must first call `SetScreen` with null.
 */
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "desktop/screens/editor/core/preview/PreviewHtml.h"
#include "desktop/screens/editor/core/preview/PreviewKeys.h"
#include "desktop/screens/editor/windows/common/ScreenWidgetLink.h"

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

namespace pm {

namespace {

// Compared with `GetType` on top of a dynamic_cast, so a control must match in both class and type
// number to be handled.
constexpr int kPushButtonType = 1;
constexpr int kScrollingTextType = 3;
constexpr int kEditFieldType = 6;

bool isEdit(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

} // namespace

QEvent::Type CScreenCanvasWnd::PrivateEvent::type()
{
    // Registered once, on the first call; each later call gives the same number, which is how
    // `event` recognises its own events.
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

CScreenCanvasWnd::PrivateEvent::PrivateEvent(int message, std::unique_ptr<CScreenCtrlMsg> control)
    : QEvent(type()), m_message(message), m_control(std::move(control))
{
}

// Defined here because the header only forward-declares CScreenCtrlMsg, and unique_ptr needs the
// complete type to delete it.
CScreenCanvasWnd::PrivateEvent::~PrivateEvent() = default;

std::unique_ptr<CScreenCtrlMsg> CScreenCanvasWnd::PrivateEvent::takeControlMessage()
{
    // The event is left empty; a second call gives null.
    return std::move(m_control);
}

CScreenCanvasWnd::CScreenCanvasWnd(QWidget *owner)
    : ScreenParentWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_metrics(std::make_shared<QtTextMetrics>())
{
    // Qt erases nothing before `paintEvent`, so the background is what `DrawBackground` paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setStyle(&ThemePainter::Style());
    setPalette(ThemePainter::Style().standardPalette());
    setFocusPolicy(Qt::StrongFocus);
}

CScreenCanvasWnd::~CScreenCanvasWnd()
{
    StopTimer();
}

void CScreenCanvasWnd::SetScreen(CPMRScreenBase *screen)
{
    m_screen = screen;
    BackgroundChanged();
    update();
}

void CScreenCanvasWnd::Post(int message, std::unique_ptr<CScreenCtrlMsg> control)
{
    // The event must come from the heap: Qt owns it once posted and deletes it after delivery,
    // with a control message nobody took.
    QApplication::postEvent(this, new PrivateEvent(message, std::move(control)));
}

void CScreenCanvasWnd::FireEvent(std::string_view name)
{
    if (!m_screen)
        return;
    // An event the screen does not have is no error; nothing happens.
    const CBWEvent *found = m_screen->FindEvent(name);
    if (!found)
        return;
    // For a screen named Welcome and an event named On Start the label is "Welcome > On Start".
    const std::string label = m_screen->m_Name + " > " + found->m_name;
    m_screen->RunScreenEventScript(found->m_script, label, "");
}

void CScreenCanvasWnd::HandlePrivate(int message, std::unique_ptr<CScreenCtrlMsg> control)
{
    switch (message) {
    case kFireStartAndFinish:
        FireEvent("On Start");
        FireEvent("On Finish");
        break;
    case kControlMessage:
        // The message is deleted in every case.
        if (m_screen && control)
            m_screen->OnCtrlMessage(control.get());
        break;
    case kPressDefaultButton:
        pressDefaultButton();
        break;
    case kSelectAll:
        selectAllInFocusedEdit();
        break;
    case kEscape:
        FireEvent("On Cancel");
        break;
    default:
        break;
    }
}

// Works in two steps. If an edit field has the focus, its control is found by comparing windows,
// and `EnterPressesDefaultButton` may keep Enter for the field. Otherwise the first push button
// marked as default is clicked and the search ends, even if its window is no QAbstractButton.
void CScreenCanvasWnd::pressDefaultButton()
{
    if (!m_screen)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (isEdit(focus)) {
        // Null when the focused edit is not in a child of this canvas; no field matches then and
        // the default button is pressed.
        const ScreenWidgetLink *holder = ChildHolding(focus);
        for (const auto &control : m_screen->m_Controls) {
            const auto *field = dynamic_cast<const CPMRCtrlEditField *>(control.get());
            if (!field || control->GetType() != kEditFieldType || !holder ||
                control->GetWnd() != &const_cast<ScreenWidgetLink *>(holder)->Window())
                continue;
            // A multi-line field of a Custom screen took Enter for its new line.
            if (!EnterPressesDefaultButton(m_screen->m_Type, field->m_Style == 1))
                return;
        }
    }
    for (const auto &control : m_screen->m_Controls) {
        const auto *button = dynamic_cast<const CPMRCtrlButton *>(control.get());
        if (!button || control->GetType() != kPushButtonType || !button->IsDefaultButton())
            continue;
        // `click` does nothing on a disabled button, so Enter respects the button's state.
        if (auto *widget = dynamic_cast<QAbstractButton *>(button->GetButtonWindow()))
            widget->click();
        return;
    }
}

void CScreenCanvasWnd::selectAllInFocusedEdit()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        line->selectAll();
    } else if (auto *multi = qobject_cast<QPlainTextEdit *>(focus)) {
        multi->selectAll();
        // Selecting all moves the text cursor to the end; this scrolls the field to it.
        multi->ensureCursorVisible();
    }
}

void CScreenCanvasWnd::StartTimer(int elapseMs)
{
    // Without this the old timer's id would be overwritten and that timer could no longer be
    // stopped.
    StopTimer();
    m_timerId = startTimer(elapseMs);
}

void CScreenCanvasWnd::StopTimer()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void CScreenCanvasWnd::timerEvent(QTimerEvent *event)
{
    // Ticks of other timers on this widget have another id and go to the base class only.
    if (event->timerId() == m_timerId && m_screen) {
        // Control id 0, as the tick comes from the canvas. The message lives on the stack and is
        // gone when the call returns.
        CScreenCtrlMsg tick(0, kMsgCanvasTimer);
        m_screen->OnCtrlMessage(&tick);
    }
    ScreenParentWidget::timerEvent(event);
}

// Finds the scrolling text with this id and gives it its real text, once, after its first page is
// complete. A control without a browser window is passed over.
void CScreenCanvasWnd::OnDocumentComplete(int controlId)
{
    if (!m_screen)
        return;
    for (const auto &control : m_screen->m_Controls) {
        auto *text = dynamic_cast<CPMRCtrlScrollingText *>(control.get());
        if (!text || control->GetType() != kScrollingTextType || control->GetID() != controlId ||
            !text->GetBrowserWindow())
            continue;
        if (text->m_bHtmlPending) {
            // Cleared before loading: if the new text reports completion here as well, the flag is
            // already 0 and the text is not loaded a second time.
            text->m_bHtmlPending = 0;
            text->LoadHtml(WrapPreviewHtml(text->GetText()));
            text->SetVisible(text->m_Visible != 0);
        }
        return;
    }
}

bool CScreenCanvasWnd::event(QEvent *event)
{
    if (event->type() == PrivateEvent::type()) {
        auto *posted = static_cast<PrivateEvent *>(event);
        HandlePrivate(posted->message(), posted->takeControlMessage());
        return true;
    }
    return ScreenParentWidget::event(event);
}

void CScreenCanvasWnd::paintEvent(QPaintEvent *)
{
    if (!m_screen)
        return;
    QPainter painter(this);
    QtScreenCanvas canvas(painter, m_metrics);
    m_screen->DrawBackground(this, canvas, {0, 0});
}

void CScreenCanvasWnd::closeEvent(QCloseEvent *event)
{
    // The order matters: "On Cancel" needs the screen, and the controller's answer to `closed`
    // detaches it. The signal therefore comes last.
    FireEvent("On Cancel");
    event->accept();
    emit closed();
}

void CScreenCanvasWnd::focusInEvent(QFocusEvent *event)
{
    ScreenParentWidget::focusInEvent(event);
    if (!m_screen || !m_screen->m_FocusWindow)
        return;
    // Only a window that is still one of this canvas's children.
    for (ScreenWidgetLink *child : Children()) {
        // The remembered pointer is only compared, never followed, since its window may be gone;
        // the calls go through the child found.
        if (&child->Window() == m_screen->m_FocusWindow && child->Window().IsWindow()) {
            child->Window().SetFocus();
            return;
        }
    }
}

void CScreenCanvasWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // Remembers what was under the button, which may be nothing, for the release to be paired
        // with.
        m_billboard.Press(ControlAtPoint(m_screen, {at.x(), at.y()}));
    }
    ScreenParentWidget::mousePressEvent(event);
}

void CScreenCanvasWnd::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        CPMRCtrlBase *hit = ControlAtPoint(m_screen, {at.x(), at.y()});
        // A click needs both an id from the pairing and a control under the pointer now; a release
        // over empty canvas sends nothing.
        if (const std::optional<int> click = m_billboard.Release(hit); click && hit) {
            CScreenCtrlMsg message(*click, kMsgClick);
            hit->NotifyScreen(message);
        }
    }
    ScreenParentWidget::mouseReleaseEvent(event);
}

} // namespace pm
