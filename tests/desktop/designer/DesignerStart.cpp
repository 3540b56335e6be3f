/*
 * Lets a test drive the real designer from inside its own event loop. runDesigner blocks until the
 * application ends, so runDesignerUntilClosed first parks its callbacks in globals. A Qt
 * pre-routine, run as the application object is constructed, finds them and starts a polling
 * timer. That timer hands control to the test once the main window is visible and no dialog is
 * modal.
 */
#include "DesignerStart.h"

#include "program/CommandLine.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm::test {

namespace {

// What runDesignerUntilClosed hands the application once it exists.
std::function<void()> g_started;
std::function<void(QWidget &)> g_onModal;

void whenTheApplicationExists()
{
    // An application object made outside runDesignerUntilClosed leaves nothing pending, so no
    // timer starts.
    if (!g_started)
        return;
    whenTheMainWindowIsUp(
        [] {
            const auto run = std::move(g_started);
            g_started = nullptr;
            if (run)
                run();
        },
        [](QWidget &modal) {
            if (g_onModal)
                g_onModal(modal);
        });
}

} // namespace

CMainFrame *designerMainFrame()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<CMainFrame *>(top))
            return frame;
    }
    return nullptr;
}

void whenTheMainWindowIsUp(std::function<void()> run, std::function<void(QWidget &modal)> onModal)
{
    // Parented to the application, so the timer dies with it even if the window never shows.
    auto *wait = new QTimer(QCoreApplication::instance());
    QObject::connect(wait, &QTimer::timeout, wait,
                     [wait, run = std::move(run), onModal = std::move(onModal)] {
        bool visible = false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<CMainFrame *>(top) && top->isVisible())
                visible = true;
        }
        if (!visible)
            return;
        // A dialog that stays open is passed to onModal again on every 20 ms tick.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (onModal)
                onModal(*modal);
            return;
        }
        // Stopped before the callback, which may spin the event loop and would otherwise be
        // started again.
        wait->stop();
        // The timer goes with its lambda: run from a copy.
        const auto start = run;
        wait->deleteLater();
        if (start)
            start();
    });
    wait->start(20);
}

int runDesignerUntilClosed(const CommandLine &commandLine,
                           const std::function<void(CMainFrame &)> &run,
                           std::function<void(QWidget &modal)> onModal)
{
    // Qt keeps a pre-routine for later application objects too; registering per call would start
    // several timers for one run.
    static const bool watched = [] {
        qAddPreRoutine(whenTheApplicationExists);
        return true;
    }();
    (void)watched;
    g_onModal = std::move(onModal);
    // Capturing run by reference holds because runDesigner returns before this function does.
    g_started = [&run] {
        CMainFrame *frame = designerMainFrame();
        if (frame == nullptr) {
            ADD_FAILURE() << "no main window";
            QCoreApplication::exit(1);
            return;
        }
        run(*frame);
        ModalDialogDriver question([](QWidget &dialog) {
            clickButton(dialog, QStringLiteral("Don't Save"));
        });
        closeAsWindowManager(*frame);
        QCoreApplication::processEvents();
        if (frame->isVisible()) {
            ADD_FAILURE() << "the main window stayed open";
            frame->close();
        }
    };
    char program[] = "pellmoor";
    char *argv[] = {program, nullptr};
    int argc = 1;
    const int status = runDesigner(argc, argv, commandLine);
    // If the window never came up, the callback is still set and would outlive the run it refers
    // to.
    g_started = nullptr;
    g_onModal = nullptr;
    return status;
}

} // namespace pm::test
