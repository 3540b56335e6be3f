#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string>

class CPreferences;

// The settings of a run of the update program: where it is, its arguments and
// when a check is due, kept in the designer's preferences (UpdateEnabled,
// Frequency, HideInterface, JulianLastUpdateDate). It starts no program.
class CAutoUpdateProgram
{
public:
    // `preferences` is where the settings are loaded from and saved to; not owned.
    explicit CAutoUpdateProgram(CPreferences &preferences,
                                const pm::Clock &clock = pm::systemClock());
    virtual ~CAutoUpdateProgram() = default;

    // Re-reads the preferences file, then takes the update settings from it;
    // the mode becomes 0, the run limit 10 and the run count 0.
    void LoadSettings();
    // Puts the update settings into the preferences and writes their file.
    void SaveSettings();
    // Loads the settings and counts this run. When checks are on and one is
    // due (mode 0: `m_nFrequency` days or more since the last check; mode 1:
    // `m_nRunLimit` runs reached) the run count starts again, today becomes
    // the last check and `m_strCommandArguments` is formed: "/QUIET" (and the
    // extra arguments after a space) when the window is hidden, else the
    // extra arguments. Saves the settings and returns 1.
    int CheckDue();
    // Whether the last CheckDue found a check due.
    bool WasDue() const { return m_bDue; }

    // Today's Julian day number by the clock's local date.
    std::uint32_t Today() const;

    std::string m_strProgram;
    std::string m_strArguments;
    int m_bEnabled = 1;
    int m_nMode = 0;
    int m_nFrequency = 10;
    int m_bHideInterface = 0;
    int m_nRunLimit = 10;
    std::uint32_t m_nLastCheck = 0;
    int m_nRunCount = 0;
    // The arguments a due check would start the update program with.
    std::string m_strCommandArguments;

private:
    CPreferences &m_preferences;
    const pm::Clock &m_clock;
    bool m_bDue = false;
};
