#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"
#include "project/preferences/PreferenceKeys.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using pm::PreferenceKey;
using pm::PreferenceKind;

class PreferenceKeysTest : public ::testing::Test
{
protected:
    PreferenceKeysTest() : scoped(interaction)
    {
        folders.userFolder = user.path();
        folders.tempFolder = user.path();
        folders.outputFolder = user.file("Output");
        folders.projectsFolder = user.file("Projects");
        folders.dataFolder = user.path();
    }

    // A value of the key's type that no default holds and that the page
    // accepts.
    void setOtherValue(CPreferences &prefs, const PreferenceKey &key)
    {
        const std::string name(key.name);
        switch (key.kind) {
        case PreferenceKind::Int:
            prefs.*key.intMember = key.limited ? key.highest - 1 : 7;
            break;
        case PreferenceKind::UInt:
            prefs.*key.uintMember = 0x00ABCDEFu;
            break;
        case PreferenceKind::Byte:
            prefs.*key.byteMember = 0;
            break;
        case PreferenceKind::Text:
            // The folder of the file itself, spelled another way.
            prefs.*key.textMember = key.name == "PreferencesXMLLocation"
                ? user.path() + "/."
                : "<" + name + "> & caf\xC3\xA9";
            break;
        case PreferenceKind::NameList:
            prefs.*key.listMember = {name + "1.dll", name + "2.dll"};
            break;
        case PreferenceKind::LanguageList:
            prefs.*key.listMember = {"Deutsch", "Fran\xC3\xA7" "ais"};
            break;
        case PreferenceKind::FileList: {
            const std::string file = user.file(name + ".lex");
            pm::test::writeBytes(file, "x");
            prefs.*key.listMember = {file};
            break;
        }
        }
    }

    // The key's value as text, to compare two objects key by key.
    static std::string valueOf(const CPreferences &prefs, const PreferenceKey &key)
    {
        switch (key.kind) {
        case PreferenceKind::Int:
            return std::to_string(prefs.*key.intMember);
        case PreferenceKind::UInt:
            return std::to_string(prefs.*key.uintMember);
        case PreferenceKind::Byte:
            return std::to_string(prefs.*key.byteMember);
        case PreferenceKind::Text:
            return prefs.*key.textMember;
        case PreferenceKind::NameList:
        case PreferenceKind::LanguageList:
        case PreferenceKind::FileList: {
            std::string text;
            for (const std::string &item : prefs.*key.listMember)
                text += item + "|";
            return text;
        }
        }
        return {};
    }

    pm::test::TempDir user;
    CPreferences::Folders folders;
    pm::IniSettingsProfile profile;
    pm::FixedClock clock{946684800};
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped;
};

} // namespace

TEST_F(PreferenceKeysTest, EveryKeyIsNamedOnceAndHoldsOneMember)
{
    std::set<std::string_view> names;
    for (const PreferenceKey &key : pm::kPreferenceKeys) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        const int members = (key.intMember != nullptr) + (key.uintMember != nullptr)
            + (key.byteMember != nullptr) + (key.textMember != nullptr)
            + (key.listMember != nullptr);
        EXPECT_EQ(members, 1) << key.name;
        if (key.limited) {
            EXPECT_LE(key.lowest, key.number) << key.name;
            EXPECT_GE(key.highest, key.number) << key.name;
        }
    }
}

TEST_F(PreferenceKeysTest, EveryPreferenceRoundTripsWithAValueOtherThanItsDefault)
{
    // The defaults as a file holding them gives them back.
    CPreferences defaults(profile, folders, clock);
    defaults.Load();
    defaults.Load();
    for (const PreferenceKey &key : pm::kPreferenceKeys) {
        SCOPED_TRACE(std::string(key.name));
        std::remove(user.file("Preferences.xml").c_str());
        CPreferences prefs(profile, folders, clock);
        prefs.Load();
        setOtherValue(prefs, key);
        const std::string written = valueOf(prefs, key);
        ASSERT_NE(written, valueOf(defaults, key));
        ASSERT_TRUE(prefs.Save());

        CPreferences back(profile, folders, clock);
        back.Load();
        EXPECT_EQ(valueOf(back, key), written);
        // The others keep their defaults.
        for (const PreferenceKey &other : pm::kPreferenceKeys) {
            if (other.name != key.name) {
                EXPECT_EQ(valueOf(back, other), valueOf(defaults, other)) << other.name;
            }
        }
    }
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(PreferenceKeysTest, AllPreferencesRoundTripTogether)
{
    std::vector<std::string> written;
    {
        CPreferences prefs(profile, folders, clock);
        prefs.Load();
        for (const PreferenceKey &key : pm::kPreferenceKeys) {
            setOtherValue(prefs, key);
            written.push_back(valueOf(prefs, key));
        }
        ASSERT_TRUE(prefs.Save());
    }
    CPreferences back(profile, folders, clock);
    back.Load();
    for (std::size_t i = 0; i < pm::kPreferenceKeys.size(); ++i) {
        EXPECT_EQ(valueOf(back, pm::kPreferenceKeys[i]), written[i])
            << pm::kPreferenceKeys[i].name;
    }
}

TEST_F(PreferenceKeysTest, PageLimitsClampNumbersOutsideTheirRange)
{
    struct Case
    {
        std::string_view key;
        std::int32_t typed;
        std::int32_t kept;
    };
    const Case cases[] = {
        {"AutoSaveInterval", 0, 1},      {"AutoSaveInterval", 301, 300},
        {"AutoSaveInterval", 42, 42},    {"AutoSavePurgeLevel", -5, 1},
        {"AutoSavePurgeLevel", 999, 300}, {"UndoRedoLevels", -1, 0},
        {"UndoRedoLevels", 300, 300},    {"UndoRedoLevels", 301, 300},
        {"Frequency", 0, 1},             {"Frequency", 100, 99},
        {"Frequency", 30, 30},           {"RegisterTTF", 12345, 12345},
    };
    for (const Case &c : cases) {
        const PreferenceKey *key = pm::findPreferenceKey(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(pm::clampToPreferenceLimits(*key, c.typed), c.kept)
            << c.key << " " << c.typed;
    }
    // Only the number of autosave copies is raised on OK as well.
    for (const PreferenceKey &key : pm::kPreferenceKeys) {
        EXPECT_EQ(key.floorOnOk, key.name == "AutoSavePurgeLevel") << key.name;
    }
}

TEST_F(PreferenceKeysTest, AFileIsReadAsItStandsOutsideThePageLimits)
{
    pm::test::writeBytes(user.file("Preferences.xml"),
                         "<Preferences><Documents><AutoSaveInterval>5000</AutoSaveInterval>"
                         "<AutoSavePurgeLevel>0</AutoSavePurgeLevel></Documents>"
                         "<Updates><Frequency>-3</Frequency></Updates></Preferences>");
    CPreferences prefs(profile, folders, clock);
    prefs.Load();
    EXPECT_EQ(prefs.m_AutoSaveInterval, 5000) << "the timer runs at most the longest interval";
    EXPECT_EQ(prefs.m_AutoSavePurgeLevel, 0);
    EXPECT_EQ(prefs.m_Frequency, -3);
    EXPECT_EQ(prefs.m_UndoRedoLevels, 10);
}
