#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;

namespace pm {

// What the preview window does when the navigator changes the screen.
class PreviewStage
{
public:
    virtual ~PreviewStage() = default;

    // Takes the windows of the screen being left down.
    virtual void LeaveScreen(CPMRScreenBase &screen) = 0;
    // Lays the new current screen out on the window and shows it.
    virtual void EnterScreen(CPMRScreenBase &screen) = 0;
};

// The order of the screens of a preview: which one is shown, which come
// before and after it, and the history of screens left by forward moves
// (newest last). Back goes to the newest entry of the history without
// recording the screen it leaves.
class PreviewNavigator
{
public:
    using ScreenList = std::vector<std::unique_ptr<CPMRScreenBase>>;

    // The operations' results.
    enum Result : int {
        kDone = 0,
        // No list, a null screen, or the current screen is not in the list.
        kNoScreen = 1,
        kNoCanvas = 3,
        // An empty list, or no next or previous screen.
        kNoMoreScreens = 10,
    };

    explicit PreviewNavigator(PreviewStage &stage);

    // A new run over `list` (not owned; null allowed): empty history, no
    // current screen.
    void Start(const ScreenList *list, std::string startScreen);
    // Forgets the current screen (its window is gone); the history stays.
    void Forget() { m_current = nullptr; }

    // The first screen named `startScreen` (exact compare), else the first.
    CPMRScreenBase *FindStartScreen() const;
    int ShowScreen(CPMRScreenBase *screen, bool addToHistory);
    int ShowStartScreen();
    int JumpToScreen(std::string_view name, bool addToHistory);
    int Next();
    int Previous();
    // The newest history entry; it stays in the history when no screen has
    // that name any more.
    int Back();

    CPMRScreenBase *Current() const { return m_current; }
    const ScreenList *List() const { return m_list; }
    const std::vector<std::string> &History() const { return m_history; }

private:
    // -1 when the screen is not in the list.
    int indexOf(const CPMRScreenBase *screen) const;
    CPMRScreenBase *findByName(std::string_view name) const;

    PreviewStage &m_stage;
    const ScreenList *m_list = nullptr;
    std::string m_startScreen;
    CPMRScreenBase *m_current = nullptr;
    std::vector<std::string> m_history;
};

} // namespace pm
