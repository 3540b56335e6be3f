/*
 * Checks how a help topic key leads to a page: LoadTopicMap reads an XML map into m_Topics and
 * keeps the help file's path, and ShowTopic looks a key up and hands the page to the current help
 * viewer. The two steps report trouble in different places. A failed load raises a message box
 * through the user interaction, while a topic that cannot be shown puts a message in the help
 * viewer. Recorders for both are installed by scoped objects, which must be in place before the
 * call whose output is checked.
 */
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/HelpViewer.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands in for the help window and keeps what it is asked to show, so a test can tell a page
// request from a message.
class RecordingViewer : public pm::HelpViewer
{
public:
    bool ShowHelpPage(std::string_view helpFilePath, std::string_view pagePath) override
    {
        pages.emplace_back(helpFilePath, pagePath);
        return shows;
    }
    // Just the text is kept; the first argument is left out of the record.
    void ShowHelpMessage(std::string_view, std::string_view message) override
    {
        messages.emplace_back(message);
    }

    std::vector<std::pair<std::string, std::string>> pages;
    std::vector<std::string> messages;
    // Returned from ShowHelpPage. Setting it to false plays a viewer that cannot display the page.
    bool shows = true;
};

// No test creates this file. The path is merely stored and passed on, so it can be compared as it
// stands.
constexpr const char *kHelpFile = "/data/Docs/pmrhelp.chm";

TEST(HelpTopicMap, RefusesAMapItCannotUseWithTheReason)
{
    pm::test::TempDir dir;
    // The topic is closed but the root is not, so the text breaks off before it is well-formed.
    pm::test::writeBytes(dir.file("broken.xml"), "<PMR7TopicIDMap><Topic><ID>A</ID>");
    // Well-formed and with a proper topic inside, so the root's name is the sole ground for
    // refusal.
    pm::test::writeBytes(dir.file("foreign.xml"), "<Preferences><Topic><ID>A</ID></Topic></Preferences>");
    std::filesystem::create_directories(dir.file("folder.xml"));
    // A folder gives the same message as a missing file, while a file that can be opened gets one
    // message for broken XML and another for a foreign root.
    const struct
    {
        const char *why;
        std::string path;
        std::string message;
    } cases[] = {
        {"no map named", "", "Help topic ID filename is empty"},
        {"missing file", dir.file("missing.xml"), "Help topic ID file does not exist: " + dir.file("missing.xml")},
        {"a folder is no map", dir.file("folder.xml"), "Help topic ID file does not exist: " + dir.file("folder.xml")},
        {"not well-formed", dir.file("broken.xml"), "Invalid XML file: " + dir.file("broken.xml")},
        {"another root", dir.file("foreign.xml"), "Invalid help topic ID file: " + dir.file("foreign.xml")},
    };
    for (const auto &c : cases) {
        // A new recorder for each case, so that the count of one message below is not mixed with
        // earlier cases.
        pm::RecordingInteraction ui;
        pm::ScopedUserInteraction answering(ui);
        CPMRHelpTopicDisplayer help;
        // A map read before is dropped by the failed load.
        help.m_Topics.push_back({"OLD", "/old.htm"});
        EXPECT_FALSE(help.LoadTopicMap(c.path, "pmrhelp.chm", kHelpFile)) << c.why;
        EXPECT_TRUE(help.m_Topics.empty()) << c.why;
        // The help file's path is taken over even when the map is refused.
        EXPECT_EQ(help.m_HelpFilePath, kHelpFile) << c.why;
        // Fatal on purpose: the lines below index the first message.
        ASSERT_EQ(ui.messages.size(), 1u) << c.why;
        EXPECT_EQ(ui.messages[0].text, c.message) << c.why;
        EXPECT_EQ(ui.messages[0].caption, "Error") << c.why;
        EXPECT_EQ(ui.messages[0].icon, pm::MessageIcon::Warning) << c.why;
    }
}

// A map reached through another user's link is not read: its error tells
// the refusal, naming the link, where it leads and its owner.
TEST(HelpTopicMap, AMapReachedThroughAnotherUsersLinkIsRefusedWithTheLinkNamed)
{
    pm::test::TempDir dir;
    // The expected message spells out full paths. If the temporary folder itself lay behind a
    // link, an unresolved base could differ from the path reported.
    const std::string base = std::filesystem::canonical(dir.path()).string();
    std::filesystem::create_directories(base + "/author");
    // A valid map, if an empty one, so the refusal can be due to nothing but the link on the way
    // to it.
    pm::test::writeBytes(base + "/author/map.xml", "<PMR7TopicIDMap></PMR7TopicIDMap>");
    std::string why;
    // A link owned by someone else cannot be made in every environment; the helper then gives the
    // reason and the test is skipped instead of failing.
    if (!pm::test::makeOthersLink(base + "/author", base + "/shared", why))
        GTEST_SKIP() << why;
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction answering(ui);
    CPMRHelpTopicDisplayer help;
    EXPECT_FALSE(help.LoadTopicMap(base + "/shared/map.xml", "pmrhelp.chm", kHelpFile));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The usual message for a missing file comes first, with the reason for the refusal added in
    // brackets.
    EXPECT_EQ(ui.messages[0].text, "Help topic ID file does not exist: " + base +
                                       "/shared/map.xml (The link \"" + base + "/shared\" to \"" +
                                       base + "/author\" belongs to another user (" +
                                       pm::ownerName(pm::test::kAnotherUser) +
                                       ") and is not followed)");
}

TEST(HelpTopicMap, ShowsThePageOfTheFirstEntryWithTheExactKey)
{
    pm::test::TempDir dir;
    // Mixes a repeated key, a foreign element, an entry with its children swapped and one without
    // a path.
    pm::test::writeBytes(dir.file("_help_map.xml"),
                         "<?xml version=\"1.0\"?>\n<PMR7TopicIDMap>"
                         "<Topic><ID>SETUP_FILE</ID><Path>/Dialogs/Setup_File.htm</Path></Topic>"
                         "<Comment>ignored</Comment>"
                         "<Topic><Path>/Reference/Constants.htm</Path><ID>CONSTANTS</ID></Topic>"
                         "<Topic><ID>SETUP_FILE</ID><Path>/second.htm</Path></Topic>"
                         "<Topic><ID>NO_PAGE</ID></Topic>"
                         "</PMR7TopicIDMap>");
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction answering(ui);
    RecordingViewer viewer;
    pm::ScopedHelpViewer showing(viewer);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(dir.file("_help_map.xml"), "pmrhelp.chm", kHelpFile));
    EXPECT_TRUE(ui.messages.empty());
    // Five children less the comment make four. The repeated key and the entry without a page are
    // both kept, and which one counts is settled at lookup.
    ASSERT_EQ(help.m_Topics.size(), 4u);

    // A null page and an empty one mean different things: null expects no page request at all,
    // while "" expects a request with an empty page, as for NO_PAGE.
    const struct
    {
        const char *key;
        bool shown;
        const char *page; // nullptr: the viewer is not asked
        const char *why;
    } cases[] = {
        {"SETUP_FILE", true, "/Dialogs/Setup_File.htm", "the first of two entries wins"},
        {"CONSTANTS", true, "/Reference/Constants.htm", "children in any order"},
        {"NO_PAGE", true, "", "an entry without a page passes an empty page"},
        {"setup_file", false, nullptr, "keys compare exactly"},
        {"UNKNOWN", false, nullptr, "a key not in the map has no page"},
        {"", false, nullptr, "no key"},
    };
    for (const auto &c : cases) {
        // The viewer outlives the loop, so its records are emptied to make the counts below apply
        // to one key.
        viewer.pages.clear();
        viewer.messages.clear();
        EXPECT_EQ(help.ShowTopic(c.key), c.shown) << c.why;
        if (!c.page) {
            EXPECT_TRUE(viewer.pages.empty()) << c.why;
            // The help window says that the key has no page, never nothing.
            EXPECT_EQ(viewer.messages, std::vector<std::string>{"No help is available for this topic."})
                << c.why;
            continue;
        }
        EXPECT_TRUE(viewer.messages.empty()) << c.why;
        ASSERT_EQ(viewer.pages.size(), 1u) << c.why;
        EXPECT_EQ(viewer.pages[0].first, kHelpFile) << c.why;
        EXPECT_EQ(viewer.pages[0].second, c.page) << c.why;
    }
    EXPECT_TRUE(ui.messages.empty()) << "showing never reports";

    // A page the help viewer cannot show makes the show fail, with the
    // message in the help window and no message box.
    viewer.shows = false;
    viewer.messages.clear();
    // This key was shown successfully in the loop above, so the viewer's refusal alone makes it
    // fail.
    EXPECT_FALSE(help.ShowTopic("CONSTANTS"));
    EXPECT_EQ(viewer.messages, std::vector<std::string>{"No help is available for this topic."});
    EXPECT_TRUE(ui.messages.empty());
}

TEST(HelpTopicMap, WithoutAHelpWindowNothingIsShown)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("map.xml"),
                         "<PMR7TopicIDMap><Topic><ID>A</ID><Path>/a.htm</Path></Topic></PMR7TopicIDMap>");
    // No viewer is installed in this test, so there is nowhere to send a page or a message.
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(dir.file("map.xml"), "pmrhelp.chm", kHelpFile));
    EXPECT_FALSE(help.ShowTopic("A"));
    // The key is noted even though showing it failed, so callers can see which topic was asked for
    // without a help window.
    EXPECT_EQ(help.ShownTopics(), std::vector<std::string>{"A"});
}

TEST(HelpTopicMap, AMapInAFolderWhoseNameHoldsABackslashIsRead)
{
    pm::test::TempDir dir;
    // A backslash is an ordinary character in a Linux file name. Code that turned it into a slash
    // would look for "a/b/map.xml" and miss the map.
    std::filesystem::create_directories(dir.file("a\\b"));
    pm::test::writeBytes(dir.file("a\\b/map.xml"),
                         "<PMR7TopicIDMap><Topic><ID>A</ID><Path>/a.htm</Path></Topic></PMR7TopicIDMap>");
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction answering(ui);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(dir.file("a\\b/map.xml"), "pmrhelp.chm", kHelpFile));
    EXPECT_EQ(help.m_Topics.size(), 1u);
}

// The map the product ships names only pages that are there.
TEST(HelpTopicMap, TheProductsMapNamesExistingPages)
{
    // PELLMOOR_SOURCE_DIR comes from the build, so the test reads the data in the source tree,
    // whatever folder it runs in.
    const std::string data = std::string(PELLMOOR_SOURCE_DIR) + "/data";
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction answering(ui);
    CPMRHelpTopicDisplayer help;
    ASSERT_TRUE(help.LoadTopicMap(data + "/Data/_help_map.xml", "pmrhelp.chm",
                                  data + "/Docs/pmrhelp.chm"));
    EXPECT_TRUE(ui.messages.empty());
    // With an empty map the loop below would pass without having checked a page.
    ASSERT_FALSE(help.m_Topics.empty());
    for (const CPMRHelpTopicID &topic : help.m_Topics) {
        // Drops the anchor: "/a.htm#part" becomes "/a.htm". Without a "#" find returns npos and
        // substr keeps the whole path.
        const std::string page = topic.m_Path.substr(0, topic.m_Path.find('#'));
        // Pages are looked up as single files under Docs/help. The path brings its own leading
        // slash, so none is added.
        EXPECT_TRUE(std::filesystem::is_regular_file(data + "/Docs/help" + page))
            << topic.m_ID << " -> " << topic.m_Path;
    }
    // These keys have to stay in the map; removing or renaming one there fails here.
    for (const char *key : {"CONTENTS", "PROJECT_WIZARD_START", "COLUMNS_ARCHIVE", "COLUMNS_EXTERNAL"})
        EXPECT_NE(help.FindTopic(key), nullptr) << key;
}

} // namespace
