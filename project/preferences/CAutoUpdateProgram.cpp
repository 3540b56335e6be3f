/*
 * Decides whether an update check is due and forms the arguments for it. CheckDue reloads the
 * settings from the shared CPreferences, tests them against the clock's local date and saves them
 * again. The outcome stays in WasDue and m_strCommandArguments.
 */
#include "project/preferences/CAutoUpdateProgram.h"

#include "foundation/text/EnglishTime.h"
#include "project/preferences/CPreferences.h"

CAutoUpdateProgram::CAutoUpdateProgram(CPreferences &preferences, const pm::Clock &clock)
    : m_preferences(preferences), m_clock(clock)
{
    m_nLastCheck = Today();
}

std::uint32_t CAutoUpdateProgram::Today() const
{
    const pm::LocalTime today = pm::toLocalTime(m_clock.now());
    return pm::julianDayNumber(today.year, today.month, today.day);
}

void CAutoUpdateProgram::LoadSettings()
{
    // Load goes back to the defaults before it reads the file, so unsaved changes in the shared
    // preferences are lost.
    m_preferences.Load();
    m_bEnabled = m_preferences.m_UpdateEnabled;
    m_nFrequency = m_preferences.m_Frequency;
    m_bHideInterface = m_preferences.m_HideInterface;
    m_nLastCheck = m_preferences.m_JulianLastUpdateDate;
    m_nMode = 0;
    m_nRunLimit = 10;
    m_nRunCount = 0;
}

void CAutoUpdateProgram::SaveSettings()
{
    m_preferences.m_UpdateEnabled = m_bEnabled;
    m_preferences.m_Frequency = m_nFrequency;
    m_preferences.m_HideInterface = m_bHideInterface;
    m_preferences.m_JulianLastUpdateDate = m_nLastCheck;
    m_preferences.Save();
}

int CAutoUpdateProgram::CheckDue()
{
    LoadSettings();
    ++m_nRunCount;
    const std::uint32_t today = Today();
    bool due = false;
    if (m_bEnabled != 0) {
        if (m_nMode == 0) {
            // Signed 64-bit subtraction makes a last check later than today negative instead of a
            // huge count. With frequency 10 and last check 90, day 100 is due and day 99 is not.
            const std::int64_t days
                = static_cast<std::int64_t>(today) - static_cast<std::int64_t>(m_nLastCheck);
            due = days >= m_nFrequency;
        } else {
            due = m_nRunCount >= m_nRunLimit;
        }
    }
    m_bDue = due;
    // When nothing is due, m_strCommandArguments keeps its earlier text.
    if (due) {
        m_nRunCount = 0;
        m_nLastCheck = today;
        if (m_bHideInterface != 0) {
            m_strCommandArguments = "/QUIET";
            if (!m_strArguments.empty())
                m_strCommandArguments += " " + m_strArguments;
        } else {
            m_strCommandArguments = m_strArguments;
        }
    }
    SaveSettings();
    return 1;
}
