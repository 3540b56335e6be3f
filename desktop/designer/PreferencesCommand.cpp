/*
 * Opens the preferences dialog and carries its effects to the main window, the project and the
 * file lists. The bound command calls ShowPreferences, which hands this object to the dialog as
 * its host; the dialog's side then reaches the program through the overridden methods.
 */
#include "desktop/designer/PreferencesCommand.h"

#include "program/CommandTable.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/themes/GuiThemes.h"
#include "document/CDesignDoc.h"
#include "desktop/common/interaction/InternetOptions.h"
#include "desktop/files/CDesignView.h"

namespace pm {

namespace {

// Takes a table whose entries have a `name` and keeps its order, so the name at index 2 belongs to
// the look at index 2.
template <typename Looks>
std::vector<std::string> namesOf(const Looks &looks)
{
    std::vector<std::string> names;
    for (const auto &look : looks)
        names.emplace_back(look.name);
    return names;
}

} // namespace

PreferencesCommand::PreferencesCommand(CMainFrame &frame, CDesignDoc &doc,
                                       SettingsProfile &profile, AutoSaveTimer autoSaveTimer,
                                       const Clock &clock)
    : m_frame(frame), m_doc(doc), m_profile(profile), m_autoSaveTimer(std::move(autoSaveTimer)),
      m_clock(clock)
{
}

void PreferencesCommand::install()
{
    // The page is read when the command runs, so each opening starts from the page stored by the
    // one before. The handler holds this object's pointer.
    m_frame.setCommandHandler(ID_PREFERENCES, [this] { ShowPreferences(m_nLastPrefsPage); });
}

void PreferencesCommand::ShowPreferences(int startPage)
{
    // The dialog stays closed during a build, and the remembered page is left as it was.
    if (m_doc.IsBuilding())
        return;
    // The dialog gets the document's own preferences object, not a copy. Its result becomes the
    // next start page, and the command states are then refreshed whatever the outcome.
    m_nLastPrefsPage = showPreferences(&m_frame, m_doc.Workspace().m_Preferences,
                                       m_doc.Workspace().m_LanguageMapManager.GetMaps(), m_profile, *this,
                                       startPage, m_clock);
    m_frame.UpdateCommandStates();
}

void PreferencesCommand::setAutoSaveTimer(int minutes)
{
    // The function may be empty, and calling an empty std::function would throw.
    if (m_autoSaveTimer)
        m_autoSaveTimer(minutes);
}

void PreferencesCommand::setUndoLevels(int levels)
{
    m_doc.Project().SetUndoLevels(levels);
}

void PreferencesCommand::applyGuiThemes()
{
    m_frame.ApplyGuiThemes();
}

void PreferencesCommand::refreshFileInfo()
{
    // Both file lists are refreshed, not just the one on view.
    for (int tab = 0; tab < 2; ++tab) {
        if (CDesignView *view = m_frame.FileView(tab))
            view->RefreshFileInfo();
    }
}

// The Updates page's Internet Options button opens the desktop's network
// settings; without a known tool the page keeps the button disabled.
std::function<void()> PreferencesCommand::internetOptions()
{
    if (!desktopNetworkSettingsTool())
        return {};
    return [this] { ShowInternetOptions(&m_frame); };
}

ThemeChoices PreferencesCommand::themeChoices() const
{
    // The lists are the tables the looks are applied from, so an entry
    // chosen is the look shown.
    ThemeChoices choices;
    choices.paint = namesOf(paintLooks());
    choices.docking = namesOf(dockLooks());
    choices.taskPanel = namesOf(taskPanelLooks());
    for (const char *name : taskPanelAnimations())
        choices.animation.emplace_back(name);
    return choices;
}

} // namespace pm
