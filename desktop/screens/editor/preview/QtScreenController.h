#pragma once

#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/core/preview/PreviewNavigator.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QEventLoop;

namespace pm {

class CScreenCanvasWnd;

// The desktop a preview window is shown on: the primary screen's size, 1024 ×
// 768 without one.
Size PreviewDesktopSize();

// The preview of screens: one screen at a time in the preview window, the
// way the installer shows them, with the preview's own message loop until
// the window closes. Next, Back, Previous and JumpToScreen move through the
// list (nothing in the designer calls them: its screens run their script
// hooks only). Without a loop the window can be kept hidden and captured.
// One preview runs at a time: a new one ends the running one first, and the
// preview ends when the window it was asked from is hidden or destroyed (a
// sheet closed with OK or Cancel), so that window's own run goes on.
class QtScreenController final : public CScreenController, private PreviewStage
{
public:
    using ScreenList = PreviewNavigator::ScreenList;

    // 0x41E: ends the preview with its parameter as the result.
    static constexpr int kEndPreview = 0x41E;

    QtScreenController();
    ~QtScreenController() override;

    // The preview over the window the user works in (the active one).
    void Run(const ScreenList &screens, std::string_view startScreen) override;
    // 1 without a list or an owner, 3 when the window cannot be made, else
    // the loop's result (0, or what EndPreview gave); 0 at once without a
    // loop.
    int Run(const ScreenList *screens, QWidget *owner, std::string_view startScreen, bool noLoop);

    int ShowScreen(CPMRScreenBase *screen, bool addToHistory);
    int ShowStartScreen();
    int JumpToScreen(std::string_view name, bool addToHistory);
    int Next();
    int Previous();
    int Back();
    // Takes the current screen's windows down and destroys the window.
    void Close();
    // Offers an upper-case character to the current screen's controls; 1
    // when one took it.
    int DispatchMnemonic(char key);
    // Ends a running preview with this result.
    void EndPreview(int result);

    // The window is never shown (a capture).
    void SetInvisible(bool invisible) { m_invisible = invisible; }
    CScreenCanvasWnd *Canvas() const;
    CPMRScreenBase *CurrentScreen() const { return m_navigator.Current(); }
    const std::vector<std::string> &History() const { return m_navigator.History(); }
    bool IsRunning() const { return m_loop != nullptr; }

private:
    void LeaveScreen(CPMRScreenBase &screen) override;
    void EnterScreen(CPMRScreenBase &screen) override;
    int runLoop();
    // Ends the running preview's loop and takes its keys away; its window
    // goes with it.
    void endRunningLoop();
    bool canvasExists() const;
    // Tells, over the preview window, why its images are made in another
    // folder than the temporary folder chosen: the notices the project kept.
    void tellPreviewFolderNotices();

    PreviewNavigator m_navigator;
    QPointer<QWidget> m_owner;
    QPointer<CScreenCanvasWnd> m_canvas;
    QEventLoop *m_loop = nullptr;
    // The running loop's key table, installed on the application.
    QObject *m_keys = nullptr;
    int m_result = 0;
    bool m_invisible = false;
};

} // namespace pm
