#pragma once

#include "platform/Clock.h"
#include "desktop/preferences/PreferencesLauncher.h"

#include <functional>

class CDesignDoc;
class CMainFrame;

namespace pm {

class SettingsProfile;

// Edit > Preferences on the main window: the dialog over the document's one
// preferences object, opened on the page last chosen before an OK; OK's
// effects reach the window: the autosave timer, the undo levels of the
// project, the looks (named from the window's tables of looks) and the file
// lists' colours.
class PreferencesCommand final : public PreferencesHost
{
public:
    using AutoSaveTimer = std::function<void(int minutes)>;

    PreferencesCommand(CMainFrame &frame, CDesignDoc &doc, SettingsProfile &profile,
                       AutoSaveTimer autoSaveTimer, const Clock &clock = systemClock());

    // Binds the command to the frame (enabled while a project is open and
    // nothing is built). This object must outlive the frame's commands.
    void install();
    void ShowPreferences(int startPage);
    int LastPage() const { return m_nLastPrefsPage; }

    // pm::PreferencesHost
    void setAutoSaveTimer(int minutes) override;
    void setUndoLevels(int levels) override;
    void applyGuiThemes() override;
    void refreshFileInfo() override;
    ThemeChoices themeChoices() const override;
    std::function<void()> internetOptions() override;

private:
    CMainFrame &m_frame;
    CDesignDoc &m_doc;
    SettingsProfile &m_profile;
    AutoSaveTimer m_autoSaveTimer;
    const Clock &m_clock;
    int m_nLastPrefsPage = 0;
};

} // namespace pm
