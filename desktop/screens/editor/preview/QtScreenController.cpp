/*
 * Runs a preview from start to finish: makes the canvas window, lets the navigator choose screens,
 * and waits in a nested event loop. The navigator works through the two stage methods,
 * `LeaveScreen` and `EnterScreen`, which take a screen's control windows down and build the next
 * one's. `m_canvas` and `m_loop` tell whether a window and a loop exist; a preview without a loop
 * has only the first. Closing the box, `EndPreview`, a vanished owner or a new `Run` all quit the
 * loop, and `runLoop` then cleans up and returns the result.
 */
#include "desktop/screens/editor/preview/QtScreenController.h"

#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/PreviewKeyFilter.h"

#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QScreen>

#include <functional>

namespace pm {

Size PreviewDesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {1024, 768};
    return {screen->geometry().width(), screen->geometry().height()};
}

namespace {

// The designer's main window counts as minimised when it is.
bool mainWindowMinimised()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(top) && top->isMinimized())
            return true;
    }
    return false;
}

// The window the user works in: a modal dialog, else the active window,
// else a visible main window.
QWidget *workingWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QMainWindow *>(top))
            return top;
    }
    return nullptr;
}

// Ends the preview when the window it was asked from goes out of sight: a
// dialog's OK or Cancel hides it, and its own run must then go on.
class OwnerWatch final : public QObject
{
public:
    OwnerWatch(QWidget *owner, std::function<void()> gone) : m_owner(owner), m_gone(std::move(gone))
    {
        if (m_owner)
            m_owner->installEventFilter(this);
    }
    ~OwnerWatch() override
    {
        if (m_owner)
            m_owner->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous hide comes from the window system, for example on minimising, and leaves
        // the preview running. Returning false lets the owner handle the event as usual.
        if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous())
            m_gone();
        return false;
    }

private:
    // Guarded, because the owner may be destroyed before this watch, whose destructor still looks
    // at it.
    QPointer<QWidget> m_owner;
    std::function<void()> m_gone;
};

} // namespace

QtScreenController::QtScreenController() : m_navigator(*this) {}

QtScreenController::~QtScreenController()
{
    Close();
}

CScreenCanvasWnd *QtScreenController::Canvas() const
{
    return m_canvas;
}

bool QtScreenController::canvasExists() const
{
    return m_canvas && m_canvas->IsWindow();
}

void QtScreenController::Run(const ScreenList &screens, std::string_view startScreen)
{
    // With no window to work over the owner is null, and the other overload returns at once
    // without a preview.
    Run(&screens, workingWindow(), startScreen, false);
}

int QtScreenController::Run(const ScreenList *screens, QWidget *owner,
                            std::string_view startScreen, bool noLoop)
{
    m_result = 0;
    if (!screens || !owner) {
        m_navigator.Start(nullptr, {});
        return PreviewNavigator::kNoScreen;
    }
    // One preview at a time: the running one ends first, its screen's windows
    // taken down with its window.
    endRunningLoop();
    // Still needed after `endRunningLoop`, which does nothing without a loop: a preview run with
    // `noLoop` leaves its window standing until here.
    Close();
    // The navigator must have the list before the window is made, because the window's size is
    // taken from the start screen.
    m_navigator.Start(screens, std::string(startScreen));
    m_owner = owner;

    const Size desktop = PreviewDesktopSize();
    const Size client = ShownClientSize(PreviewClientSize(m_navigator.FindStartScreen()), desktop);
    auto *canvas = new CScreenCanvasWnd(owner);
    m_canvas = canvas;
    canvas->setFixedSize(client.cx, client.cy);
    const Rect window = PreviewWindowRect(client, desktop, kDialogFrame);
    canvas->move(window.left, window.top);
    canvas->SetWindowText(PreviewCaption(screenProjectServices().DesignVariables()));
    // The canvas is the context object, so the connection ends with it.
    QObject::connect(canvas, &CScreenCanvasWnd::closed, canvas, [this] {
        Close();
        if (m_loop)
            m_loop->quit();
    });

    // `EnterScreen` does nothing without a window, so the canvas has to exist by now. If the start
    // screen cannot be shown the window goes again, and `runLoop` returns without waiting.
    if (m_navigator.ShowStartScreen() != PreviewNavigator::kDone)
        Close();
    if (noLoop)
        return 0;
    return runLoop();
}

int QtScreenController::runLoop()
{
    if (!canvasExists())
        return m_result;
    QEventLoop loop;
    // The loop, its key filter and the owner watch live on this stack frame. `m_loop` and `m_keys`
    // point at them and must not outlast the call.
    m_loop = &loop;
    PreviewKeyFilter keys(
        [this](int message) {
            if (canvasExists())
                m_canvas->Post(message);
        },
        [this](char key) { return DispatchMnemonic(key) != 0; });
    qApp->installEventFilter(&keys);
    m_keys = &keys;
    // Passes the current result back in, so an owner that hides does not change it.
    OwnerWatch owner(m_owner, [this] { EndPreview(m_result); });
    // Covers an owner that is destroyed without being hidden first; otherwise the loop would wait
    // on with no window.
    if (m_owner)
        QObject::connect(m_owner, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    // May already have been removed by `EndPreview` or `endRunningLoop`; removing a filter twice
    // does no harm. If preview B starts inside A's loop, B's `Run` clears `m_loop` and B's loop
    // runs nested. When B is done `m_loop` is null, so A finds it different from its own loop and
    // returns 0 without touching B's result.
    qApp->removeEventFilter(&keys);
    // A preview started meanwhile ended this loop and owns the window now.
    if (m_loop != &loop)
        return 0;
    m_loop = nullptr;
    m_keys = nullptr;
    Close();
    return m_result;
}

void QtScreenController::endRunningLoop()
{
    if (!m_loop)
        return;
    // The loop returns once the work that asked for the new preview is done;
    // its keys go now.
    if (m_keys)
        qApp->removeEventFilter(m_keys);
    m_loop->quit();
    m_loop = nullptr;
    m_keys = nullptr;
    Close();
}

void QtScreenController::EndPreview(int result)
{
    // Stored before the loop quits, as `runLoop` returns this value. The keys go now because the
    // loop only returns once control is back in it.
    m_result = result;
    Close();
    if (m_keys)
        qApp->removeEventFilter(m_keys);
    if (m_loop)
        m_loop->quit();
}

void QtScreenController::Close()
{
    if (!m_canvas)
        return;
    CScreenCanvasWnd *canvas = m_canvas;
    // Cleared first, so a call that comes back here while the windows go down finds no canvas and
    // returns.
    m_canvas = nullptr;
    canvas->StopTimer();
    // Detached before the control windows are destroyed, so messages still queued for the canvas
    // find no screen.
    canvas->SetScreen(nullptr);
    canvas->hide();
    // Read before `Forget` below; the control windows must go while the screen is still known.
    if (CPMRScreenBase *current = m_navigator.Current()) {
        current->DestroyControlWindows();
        current->m_FocusWindow = nullptr;
    }
    m_navigator.Forget();
    canvas->DestroyWindow();
    // Not deleted at once, since `Close` can be running inside the canvas's own close event.
    canvas->deleteLater();
}

void QtScreenController::LeaveScreen(CPMRScreenBase &screen)
{
    if (m_canvas)
        m_canvas->SetScreen(nullptr);
    screen.DestroyControlWindows();
    // The windows it remembered are gone with them.
    screen.m_FocusWindow = nullptr;
}

// Builds the screen's windows on the canvas, fits the size, fires "On Preload", then shows the
// window and sets the focus. It relies on the screen before having been left, with its control
// windows gone.
void QtScreenController::EnterScreen(CPMRScreenBase &screen)
{
    if (!canvasExists())
        return;
    CScreenCanvasWnd &canvas = *m_canvas;
    canvas.StopTimer();
    if (!screen.GetImagesPrepared())
        screen.PreparePreviewData();
    canvas.SetScreen(&screen);
    screen.CreateScreen(&canvas, false, Rect{}, 0);
    screen.CreateControlWindows(&canvas, {0, 0}, {0, 0});

    // A canvas of 500 × 400 with a correction of 0 and 20 asks for 500 × 420, which
    // `ShownClientSize` may still change to suit the desktop.
    const Size correction = ClientCorrection({canvas.width(), canvas.height()}, screen);
    if (correction.cx != 0 || correction.cy != 0) {
        const Size shown = ShownClientSize(
            {canvas.width() + correction.cx, canvas.height() + correction.cy},
            PreviewDesktopSize());
        canvas.setFixedSize(shown.cx, shown.cy);
    }
    canvas.SetWindowText(ScreenCaption(screen));

    auto *progress = dynamic_cast<CPMRProgressScreenBase *>(&screen);
    // Set just for the time "On Preload" is fired; other screens give a null cast and skip it.
    if (progress)
        progress->m_PreloadRunning = 1;
    // Fired before each control's `m_Visible` is applied below, so a flag changed by the hook
    // still counts.
    canvas.FireEvent("On Preload");
    if (progress)
        progress->m_PreloadRunning = 0;

    const bool minimised = mainWindowMinimised();
    // A canvas already in sight is not raised again when the preview moves to another screen. With
    // the main window minimised it stays hidden and takes no focus.
    if (!canvas.isVisible() && !m_invisible && !minimised) {
        canvas.show();
        canvas.raise();
        canvas.activateWindow();
    }
    for (const auto &control : screen.m_Controls)
        control->SetVisible(control->m_Visible != 0);

    if (screen.m_FocusWindow && screen.m_FocusWindow->IsWindow()) {
        screen.m_FocusWindow->SetFocus();
    } else {
        ScreenWindow *first = canvas.GetNextDlgTabItem(&canvas, false);
        // Remembered even when the focus is not set now, so the canvas can pass it on when it gets
        // the focus later.
        screen.m_FocusWindow = first;
        if (first && !minimised)
            first->SetFocus();
    }
    screen.UpdateDefaultButton();
    canvas.update();
    tellPreviewFolderNotices();
}

void QtScreenController::tellPreviewFolderNotices()
{
    // Told over the preview once it is in sight; a capture, never shown,
    // leaves them to the next preview that is.
    if (m_invisible || !canvasExists() || !m_canvas->isVisible())
        return;
    // The preview can end while a notice is open; the guarded pointer then reads null instead of
    // pointing at a deleted window.
    QPointer<CScreenCanvasWnd> canvas = m_canvas;
    for (const std::string &notice : screenProjectServices().TakePreviewFolderNotices())
        showMessageBox(canvas, toQString(notice), QStringLiteral("Notice"), MessageIcon::Warning);
}

int QtScreenController::ShowScreen(CPMRScreenBase *screen, bool addToHistory)
{
    return m_navigator.ShowScreen(screen, addToHistory);
}

int QtScreenController::ShowStartScreen()
{
    return m_navigator.ShowStartScreen();
}

int QtScreenController::JumpToScreen(std::string_view name, bool addToHistory)
{
    return m_navigator.JumpToScreen(name, addToHistory);
}

int QtScreenController::Next()
{
    return m_navigator.Next();
}

int QtScreenController::Previous()
{
    return m_navigator.Previous();
}

int QtScreenController::Back()
{
    return m_navigator.Back();
}

int QtScreenController::DispatchMnemonic(char key)
{
    CPMRScreenBase *screen = m_navigator.Current();
    if (!canvasExists() || !screen)
        return 0;
    // Lower-case ASCII is raised by 32, so 'a' (97) becomes 'A' (65); other characters stay. The
    // first control that takes the key ends the search.
    const char upper = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 32) : key;
    const std::string text(1, upper);
    for (const auto &control : screen->m_Controls) {
        if (control->HandleMnemonic(text))
            return 1;
    }
    return 0;
}

} // namespace pm
