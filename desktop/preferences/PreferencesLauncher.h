#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "desktop/preferences/core/PreferencePageValues.h"

#include <functional>
#include <string>

class CPreferences;
class QWidget;

namespace pm {

class Clock;
class SettingsProfile;

// What the program gives the Preferences dialog: what OK changes in its
// windows, the names of its looks, and the desktop's Internet settings.
class PreferencesHost : public PreferencesEffects
{
public:
    virtual ThemeChoices themeChoices() const = 0;
    // Opens the desktop's Internet connection settings; none when the
    // program knows of none (the Updates page's button is then disabled).
    virtual std::function<void()> internetOptions() { return {}; }
    // Where the installed main dictionaries are looked for.
    virtual std::string dictionaryFolder() const;
};

// Edit > Preferences: the dialog over the preferences as they are in memory,
// opened on `startPage`; OK writes them back with their effects and saves
// "Preferences.xml", Cancel changes nothing. The languages offered are the
// installed ones. Gives the page to open with next time: the one last
// selected after OK, `startPage` after Cancel.
int showPreferences(QWidget *parent, CPreferences &preferences,
                    const CPMRLanguageMapList &installed, SettingsProfile &profile,
                    PreferencesHost &host, int startPage, const Clock &clock);

} // namespace pm
