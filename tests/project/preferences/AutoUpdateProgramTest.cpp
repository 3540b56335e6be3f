#include "project/preferences/CAutoUpdateProgram.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// 2000-01-01 12:00 UTC: Julian day 2451545.
constexpr std::int64_t kNoon2000 = 946728000;
constexpr std::uint32_t kDay2000 = 2451545;

struct DueCase
{
    const char *what;
    int enabled;
    int frequency;
    std::uint32_t lastCheck;
    int hideInterface;
    const char *extraArguments;
    bool due;
    const char *commandArguments;
};

} // namespace

TEST(AutoUpdateProgram, ACheckIsDueOnceItsDaysHavePassed)
{
    const DueCase cases[] = {
        {"ten days after the last check", 1, 10, kDay2000 - 10, 0, "", true, ""},
        {"nine days after it", 1, 10, kDay2000 - 9, 0, "", false, ""},
        {"checks switched off", 0, 10, kDay2000 - 30, 0, "", false, ""},
        {"hidden, no extra arguments", 1, 1, kDay2000 - 1, 1, "", true, "/QUIET"},
        {"hidden, with extra arguments", 1, 1, kDay2000 - 1, 1, "-x y", true, "/QUIET -x y"},
        {"shown, with extra arguments", 1, 1, kDay2000 - 5, 0, "-x y", true, "-x y"},
    };
    for (const DueCase &row : cases) {
        SCOPED_TRACE(row.what);
        pm::test::TempDir user;
        pm::RecordingInteraction interaction;
        const pm::ScopedUserInteraction scoped(interaction);
        pm::IniSettingsProfile profile;
        CPreferences::Folders folders{user.path(), user.path(), user.file("Output"),
                                      user.file("Projects"), user.path()};
        pm::FixedClock clock(kNoon2000);
        {
            CPreferences stored(profile, folders, clock);
            ASSERT_TRUE(stored.Load());
            stored.m_UpdateEnabled = row.enabled;
            stored.m_Frequency = row.frequency;
            stored.m_HideInterface = row.hideInterface;
            stored.m_JulianLastUpdateDate = row.lastCheck;
            ASSERT_TRUE(stored.Save());
        }
        CPreferences preferences(profile, folders, clock);
        CAutoUpdateProgram update(preferences, clock);
        EXPECT_EQ(update.m_nLastCheck, kDay2000) << "a new object's last check is today";
        update.m_strArguments = row.extraArguments;
        EXPECT_EQ(update.CheckDue(), 1);
        EXPECT_EQ(update.WasDue(), row.due);
        EXPECT_EQ(update.m_strCommandArguments, row.commandArguments);

        // The day of the check is kept in the preferences file only when one was due.
        CPreferences reread(profile, folders, clock);
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.m_JulianLastUpdateDate, row.due ? kDay2000 : row.lastCheck);
        EXPECT_EQ(reread.m_Frequency, row.frequency);
    }
}
