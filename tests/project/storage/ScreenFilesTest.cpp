/*
 * Exercises reading screens from disk into a project's screen lists, the warnings for an unusable
 * defaults file, and the rewriting of old exit calls in event scripts. The tests write screen
 * files with the same code the program uses, list them by name in a small XML file, and let
 * AddDefaultScreens fill one list per phase. A recording interaction stands in for the user, so
 * messages can be counted and compared instead of shown.
 */
#include "project/storage/ScreenFiles.h"

#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::TempDir;
using pm::test::writeBytes;

// A Screens folder with one file per screen: "<name>/<name>.dat".
void writeScreen(const std::string &folder, const std::string &name, int type,
                 const std::string &screenName)
{
    // Makes the missing parent folders as well, so a test can write its defaults file beside the
    // Screens folder afterwards.
    std::filesystem::create_directories(folder + "/" + name);
    auto screen = CreateScreenOfType(type, 0);
    // The name stored in the screen may differ from its file name; the tests use this to make two
    // files claim the same screen name.
    screen->m_Name = screenName;
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on without
    // the file.
    ASSERT_TRUE(WriteScreenFile(*screen, pm::HostPath::fromNative(folder + "/" + name + "/" + name + ".dat")));
}

std::vector<std::string> namesOf(const CPMRScreenList &list)
{
    std::vector<std::string> names;
    // Pairs the screen's own name with the name of the file it came from, so "Welcome 01|Finished"
    // shows a renamed screen and its source at once.
    for (const auto &s : list)
        names.push_back(s->m_Name + "|" + s->m_TemplateName);
    return names;
}

TEST(ScreenFiles, DefaultScreensFillEveryPhase)
{
    TempDir dir;
    const std::string screens = dir.file("Screens");
    writeScreen(screens, "Welcome", 100, "Welcome");
    writeScreen(screens, "Progress", 175, "Installing");
    writeScreen(screens, "Other Progress", 175, "Second");
    // Stored under the name "Welcome" on purpose: it clashes with the first screen when both land
    // in the same list.
    writeScreen(screens, "Finished", 100, "Welcome");
    writeBytes(dir.file("defaults.xml"),
               "<PMR7DefaultScreens>"
               "<AfterUnInstalling><ScreenName>Finished</ScreenName></AfterUnInstalling>"
               "<BeforeInstalling><ScreenName>Welcome</ScreenName><ScreenName>Missing</ScreenName>"
               "<ScreenName>Finished</ScreenName></BeforeInstalling>"
               "<WhileInstalling><ScreenName>Progress</ScreenName><ScreenName>Other Progress</ScreenName>"
               "</WhileInstalling>"
               "</PMR7DefaultScreens>");
    // The lists are passed in the order before, during and after installing, then the same three
    // for uninstalling. The sections in the XML come in another order, so they are matched by
    // element name and not by position.
    CPMRScreenList before, during, after, ubefore, uduring, uafter;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope(ui);
    AddDefaultScreens(pm::HostPath::fromNative(dir.file("defaults.xml")),
                      pm::HostPath::fromNative(screens + "/"),
                      {&before, &during, &after, &ubefore, &uduring, &uafter}, nullptr);
    EXPECT_TRUE(ui.messages.empty()) << "a screen that cannot be read is left out silently";
    EXPECT_EQ(namesOf(before), (std::vector<std::string>{"Welcome|Welcome", "Welcome 01|Finished"}))
        << "a taken name gets a blank and a two-digit number";
    ASSERT_EQ(namesOf(during), (std::vector<std::string>{"Installing|Progress"}))
        << "the while-installing list keeps its first screen";
    // The list holds screens through a base type; the cast proves that loading type 175 recreated
    // the progress class and not a plain screen.
    auto *progress = dynamic_cast<CPMRProgressScreenBase *>(during[0].get());
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(after.empty());
    // No number is added here although the before-installing list also has a "Welcome": a name
    // taken there does not count for this uninstall list.
    EXPECT_EQ(namesOf(uafter), (std::vector<std::string>{"Welcome|Finished"}));
}

// Three failures have texts of their own: no such file, XML whose root is never closed, and
// well-formed XML with the wrong root element.
TEST(ScreenFiles, ABrokenDefaultsFileIsReportedOnce)
{
    TempDir dir;
    writeBytes(dir.file("not-xml.xml"), "<PMR7DefaultScreens>");
    writeBytes(dir.file("other.xml"), "<Other/>");
    const struct
    {
        const char *file;
        const char *text;
    } rows[] = {
        {"missing.xml", "Could not add default screens. File not found:\r\n"},
        {"not-xml.xml", "Could not add default screens. Invalid XML file:\r\n"},
        {"other.xml", "Could not add default screens. Invalid default screens file:\r\n"},
    };
    for (const auto &row : rows) {
        // A fresh recorder for each row keeps the count at one message per file. It is declared
        // before the scope that uses it, so it is destroyed after it.
        pm::RecordingInteraction ui;
        pm::ScopedUserInteraction scope(ui);
        CPMRScreenList before;
        AddDefaultScreens(pm::HostPath::fromNative(dir.file(row.file)),
                          pm::HostPath::fromNative(dir.path()), {&before, nullptr, nullptr, nullptr, nullptr, nullptr},
                          nullptr);
        ASSERT_EQ(ui.messages.size(), 1u) << row.file;
        EXPECT_EQ(ui.messages[0].text, row.text + dir.file(row.file));
        EXPECT_EQ(ui.messages[0].caption, "Project Initialization Warning");
        EXPECT_TRUE(before.empty());
    }
}

// On the host "a\b" is one folder name. Turning its backslash into a separator would look for a
// folder b inside a, and neither the defaults file nor the screen would be found.
TEST(ScreenFiles, AScreensFolderWhoseNameHoldsABackslashIsReadAsItStands)
{
    TempDir dir;
    const std::string data = dir.file("a\\b");
    writeScreen(data + "/Screens", "Welcome", 100, "Welcome");
    writeBytes(data + "/defaults.xml",
               "<PMR7DefaultScreens><BeforeInstalling><ScreenName>Welcome</ScreenName>"
               "</BeforeInstalling></PMR7DefaultScreens>");
    CPMRScreenList before;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope(ui);
    // The Screens path has no slash at its end here, unlike in the first test; both forms work.
    // Phases the XML does not mention may have a null list.
    AddDefaultScreens(pm::HostPath::fromNative(data + "/defaults.xml"),
                      pm::HostPath::fromNative(data + "/Screens"),
                      {&before, nullptr, nullptr, nullptr, nullptr, nullptr}, nullptr);
    EXPECT_TRUE(ui.messages.empty()) << "the defaults file is found in its folder";
    EXPECT_EQ(namesOf(before), (std::vector<std::string>{"Welcome|Welcome"}));

    // Loads the same screen directly, without the defaults file, to check that this route keeps
    // the backslash too.
    CPMRScreenList loaded;
    EXPECT_TRUE(LoadScreenFile(&loaded, pm::HostPath::fromNative(data + "/Screens/Welcome/Welcome.dat"),
                               0, nullptr));
}

TEST(ScreenFiles, OldExitCallsGetTheUserAbortReason)
{
    auto screen = CreateScreenOfType(100, 0);
    // Removes any events the new screen came with, so that event i belongs to row i in the check
    // below.
    screen->m_Events.clear();
    const struct
    {
        const char *script;
        const char *upgraded;
    } rows[] = {
        {"Application.Exit();", "Application.Exit(EXIT_REASON_USER_ABORTED);"},
        {"application.exit() x APPLICATION.EXIT()",
         "Application.Exit(EXIT_REASON_USER_ABORTED) x Application.Exit(EXIT_REASON_USER_ABORTED)"},
        {"Application.Exit(EXIT_REASON_USER_ABORTED);", "Application.Exit(EXIT_REASON_USER_ABORTED);"},
        {"Application.Exit(0);", "Application.Exit(0);"},
    };
    for (const auto &row : rows)
        screen->m_Events.push_back(std::make_unique<CBWEvent>("On Next", row.script, ""));
    UpgradeExitCalls(*screen);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(screen->m_Events[i]->m_script, rows[i].upgraded);
}

} // namespace
