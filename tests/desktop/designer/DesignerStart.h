#pragma once

// The designer's own start-up as its end-to-end tests meet it: they run
// runDesigner, which makes its application object, and act once its main
// window is up.

#include <functional>

class CMainFrame;
class QWidget;

namespace pm {
struct CommandLine;
}

namespace pm::test {

// The designer's main window among the top-level windows, or null.
CMainFrame *designerMainFrame();

// From the application object that exists now (call it from a routine added
// with qAddPreRoutine): runs `run` once, when the designer's main window is
// visible and no dialog is modal. Until then each modal dialog met is shown
// to `onModal`, if given, which may answer it.
void whenTheMainWindowIsUp(std::function<void()> run,
                           std::function<void(QWidget &modal)> onModal = {});

// Runs the designer as the command line starts it: `run` gets its main
// window once it is up (each modal dialog met before is shown to `onModal`,
// if given), and the window is then closed as the author closes it, by the
// title bar, a question about unsaved changes answered Don't Save. The exit
// status.
int runDesignerUntilClosed(const CommandLine &commandLine,
                           const std::function<void(CMainFrame &)> &run,
                           std::function<void(QWidget &modal)> onModal = {});

} // namespace pm::test
