/*
 * Moves a preview through a borrowed list of screens and tells the stage which screen to leave and
 * which to enter. Start supplies the list; the moves then look up a target by position or name and
 * hand it to ShowScreen, which records history and switches the current screen. Back takes its
 * target from that history.
 */
#include "desktop/screens/editor/core/preview/PreviewNavigator.h"

#include "project/screens/screens/CPMRScreenBase.h"

namespace pm {

PreviewNavigator::PreviewNavigator(PreviewStage &stage) : m_stage(stage) {}

void PreviewNavigator::Start(const ScreenList *list, std::string startScreen)
{
    m_history.clear();
    m_list = list;
    m_startScreen = std::move(startScreen);
    // The previous run's screen is dropped without a LeaveScreen call.
    m_current = nullptr;
}

int PreviewNavigator::indexOf(const CPMRScreenBase *screen) const
{
    if (!m_list || !screen)
        return -1;
    for (std::size_t i = 0; i < m_list->size(); ++i) {
        if ((*m_list)[i].get() == screen)
            return static_cast<int>(i);
    }
    return -1;
}

CPMRScreenBase *PreviewNavigator::findByName(std::string_view name) const
{
    if (!m_list)
        return nullptr;
    for (const auto &screen : *m_list) {
        if (screen && screen->m_Name == name)
            return screen.get();
    }
    return nullptr;
}

CPMRScreenBase *PreviewNavigator::FindStartScreen() const
{
    if (!m_list || m_list->empty())
        return nullptr;
    if (!m_startScreen.empty()) {
        if (CPMRScreenBase *named = findByName(m_startScreen))
            return named;
    }
    return m_list->front().get();
}

int PreviewNavigator::ShowScreen(CPMRScreenBase *screen, bool addToHistory)
{
    if (!screen)
        return kNoScreen;
    // Showing the current screen again adds no history and does not reach the stage.
    if (screen == m_current)
        return kDone;
    if (m_current) {
        // Two screens that are both absent from the list share index -1, so a move between them is
        // not recorded.
        if (addToHistory && indexOf(m_current) != indexOf(screen))
            m_history.push_back(m_current->m_Name);
        // Called while m_current is still the old screen; EnterScreen below already sees the new
        // one.
        m_stage.LeaveScreen(*m_current);
    }
    m_current = screen;
    m_stage.EnterScreen(*screen);
    return kDone;
}

int PreviewNavigator::ShowStartScreen()
{
    if (!m_list)
        return kNoScreen;
    if (m_list->empty())
        return kNoMoreScreens;
    ShowScreen(FindStartScreen(), true);
    return kDone;
}

int PreviewNavigator::JumpToScreen(std::string_view name, bool addToHistory)
{
    return ShowScreen(findByName(name), addToHistory);
}

int PreviewNavigator::Next()
{
    if (!m_list)
        return kNoScreen;
    if (m_list->empty())
        return kNoMoreScreens;
    if (!m_current)
        return ShowStartScreen();
    const int at = indexOf(m_current);
    if (at < 0)
        return kNoScreen;
    if (at + 1 >= static_cast<int>(m_list->size()))
        return kNoMoreScreens;
    return ShowScreen((*m_list)[static_cast<std::size_t>(at) + 1].get(), true);
}

int PreviewNavigator::Previous()
{
    if (!m_list || m_list->empty())
        return kNoScreen;
    if (!m_current)
        return ShowStartScreen();
    const int at = indexOf(m_current);
    if (at < 0)
        return kNoScreen;
    // The first screen stays shown and this counts as done, whereas Next on the last screen gives
    // kNoMoreScreens.
    if (at == 0)
        return kDone;
    return ShowScreen((*m_list)[static_cast<std::size_t>(at) - 1].get(), true);
}

int PreviewNavigator::Back()
{
    if (m_history.empty())
        return kDone;
    // History holds names, not pointers, so an entry can outlive its screen; among duplicate names
    // the first in the list is taken.
    CPMRScreenBase *target = findByName(m_history.back());
    if (!target)
        return kNoScreen;
    // After A, B, C the history is A, B; Back shows B and leaves A. Recording C here would make
    // the next Back return to it.
    m_history.pop_back();
    return ShowScreen(target, false);
}

} // namespace pm
