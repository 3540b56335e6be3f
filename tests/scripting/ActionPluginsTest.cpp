/*
 * Checks how the plugin manager finds, describes and refuses plugin libraries, and how a project's
 * references to them are stored. The folder tests lay out small libraries, links and XML
 * descriptions in a temporary directory and make a manager that requires level 2. ScanPluginFolder
 * fills the list that FindPlugin reads, so files have to be in place before it runs;
 * GetMissingReason gives the cause when a plugin is not available. Help is fetched from a library
 * when it is asked for, not during the scan. The last two tests carry references through the
 * project XML and a binary archive, which also keeps path and name.
 */
#include "PluginFixtures.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using pm::test::placePlugin;
using pm::test::placeText;

// A plugins folder inside a test folder, with an "outside" folder beside it.
struct PluginsFolder
{
    // Declared first because the two paths below are initialised from it, and members are
    // initialised in the order of their declaration.
    pm::test::TempDir dir;
    std::string plugins = dir.file("Includes/Plugins");
    std::string outside = dir.file("outside");

    // Makes only the plugins folder; outside remains a bare path until a test puts something
    // there.
    PluginsFolder() { std::filesystem::create_directories(plugins); }
};

// The libraries differ in the level they report and in how they hand back their name, and a single
// scan has to cope with them together: a refused or misbehaving one must not keep the others from
// being found.
TEST(ActionPlugins, ScanKeepsPluginsOfTheRequiredLevelWithTheTextsTheyAnswer)
{
    PluginsFolder folder;
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Good.lmd");
    placePlugin(FAKE_SECOND_PATH, folder.plugins, "Tools/Second.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Deep/er/Nested.lmd");
    placePlugin(FAKE_OLD_PATH, folder.plugins, "Old.lmd");
    placePlugin(FAKE_NOSDK_PATH, folder.plugins, "NoLevel.lmd");
    placePlugin(FAKE_GROWING_PATH, folder.plugins, "Names/Growing.lmd");
    placePlugin(FAKE_ABSURD_PATH, folder.plugins, "Names/Absurd.lmd");
    placePlugin(FAKE_NEGATIVE_PATH, folder.plugins, "Names/Negative.lmd");
    placePlugin(FAKE_LARGEST_PATH, folder.plugins, "Names/Largest.lmd");
    placePlugin(FAKE_TWICE_PATH, folder.plugins, "Names/Twice.lmd");
    placePlugin(FAKE_UNTERMINATED_PATH, folder.plugins, "Names/Unterminated.lmd");
    placePlugin(FAKE_ZERO_PATH, folder.plugins, "Names/Zero.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "NotAPlugin.dll");
    placeText(folder.plugins, "NotALibrary.lmd", "plain text, no library");
    const std::string outsidePlugin = placePlugin(FAKE_GOOD_PATH, folder.outside, "Away.lmd");
    // The link's target is a good plugin of level 2, so it can be missing from the list only
    // because of where it leads.
    std::filesystem::create_symlink(outsidePlugin, folder.plugins + "/Linked.lmd");

    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();

    struct Row
    {
        const char *relativePath;
        bool installed;
        std::string name;
        const char *why;
    };
    // A bad name does not cost a plugin its place: Absurd, Negative and Twice are installed with
    // an empty name. The buffer is enlarged only once: a call with 40 bytes may be followed by one
    // with 41, but a second refusal ends the attempt. The size limit is inclusive, so exactly 16
    // MiB still gives a name.
    const Row rows[] = {
        {"Good.lmd", true, "Good Plugin", "level 2 is accepted"},
        {"Tools\\Second.lmd", true, "Second Plugin", "a sub-folder is named with a backslash"},
        {"Deep\\er\\Nested.lmd", true, "Good Plugin", "every level below the folder is scanned"},
        {"Old.lmd", false, "", "level 1 plugins are refused"},
        {"NoLevel.lmd", false, "", "a plugin without the level export is refused"},
        {"Names\\Growing.lmd", true, "second call with size 41",
         "asked for 40 bytes, it is called again with 41"},
        {"Names\\Absurd.lmd", true, "", "a stored size past 16 MiB gives an empty name"},
        {"Names\\Negative.lmd", true, "", "a negative stored size gives an empty name"},
        {"Names\\Largest.lmd", true, "largest size", "16 MiB is still accepted"},
        {"Names\\Twice.lmd", true, "", "a second 'too small' gives an empty name"},
        {"Names\\Unterminated.lmd", true, std::string(100, 'x'),
         "a text without a zero byte ends with the buffer"},
        {"Names\\Zero.lmd", true, "Before", "the text ends at the first zero byte"},
        {"NotAPlugin.dll", false, "", "only .lmd files are plugins"},
        {"NotALibrary.lmd", false, "", "a file that is no library is refused"},
        {"Linked.lmd", false, "", "a link that points out of the plugins folder is never loaded"},
    };
    for (const Row &row : rows) {
        const CActionPluginInfo *plugin = manager.FindPlugin(row.relativePath);
        ASSERT_EQ(plugin != nullptr, row.installed) << row.why;
        if (!plugin)
            continue;
        EXPECT_EQ(plugin->m_RelativePath, row.relativePath) << row.why;
        EXPECT_EQ(plugin->m_Name, row.name) << row.why;
        // m_RelativePath keeps its backslashes while m_Path is a path of the host:
        // Tools\Second.lmd lies at Tools/Second.lmd below the folder.
        std::string hostRelative = row.relativePath;
        std::replace(hostRelative.begin(), hostRelative.end(), '\\', '/');
        EXPECT_EQ(plugin->m_Path, folder.plugins + "/" + hostRelative) << row.why;
    }

    const CActionPluginInfo *good = manager.FindPlugin("good.LMD");
    ASSERT_NE(good, nullptr) << "relative paths are compared without regard to case";
    EXPECT_EQ(good->m_Version, "1.2.3.4");
    EXPECT_EQ(good->m_AuthorInfo, "Made for the tests");
    EXPECT_EQ(good->m_LuaVersion, "5.1");
    EXPECT_EQ(good->m_SDKVersion, 2);
    EXPECT_EQ(good->m_Platform, 0);
    EXPECT_NE(good->m_ActionXML.find("Fake.Hello"), std::string::npos);
    // Compares pointers: both spellings must lead to the same list entry, not to two equal ones.
    EXPECT_EQ(manager.FindPlugin("tools/second.lmd"), manager.FindPlugin("Tools\\Second.lmd"))
        << "'/' and '\\' name the same plugin";
}

// A link in the plugins folder that leads out of it (here a plugin's link to
// the author's home folder, and a library linked from elsewhere) is left out
// without being entered: nothing below it is looked at or loaded, and each is
// told once with where it leads. A dead link where it leads would be told if
// the scan went in.
TEST(ActionPlugins, TheScanLeavesOutALinkThatLeadsOutWithoutEnteringIt)
{
    PluginsFolder folder;
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Good.lmd");
    placePlugin(FAKE_SECOND_PATH, folder.plugins, "Tools/Second.lmd");
    const std::string home = folder.dir.file("home");
    placePlugin(FAKE_GOOD_PATH, home, "Deep/Away.lmd");
    std::filesystem::create_symlink("nowhere", home + "/Deep/dead");
    // Links a whole folder, so entering it would reach Deep/Away.lmd, a loadable plugin that the
    // lookup of Tools\d\Deep\Away.lmd below would then find.
    std::filesystem::create_directory_symlink(home, folder.plugins + "/Tools/d");
    const std::string outsidePlugin = placePlugin(FAKE_GOOD_PATH, folder.outside, "Away.lmd");
    std::filesystem::create_symlink(outsidePlugin, folder.plugins + "/Linked.lmd");

    pm::RecordingInteraction ui;
    // Has to be in place before the scan so that its warning is recorded; as the later local it is
    // also removed before ui is destroyed.
    pm::ScopedUserInteraction scope(ui);
    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();

    EXPECT_NE(manager.FindPlugin("Good.lmd"), nullptr);
    EXPECT_NE(manager.FindPlugin("Tools\\Second.lmd"), nullptr);
    EXPECT_EQ(manager.FindPlugin("Tools\\d\\Deep\\Away.lmd"), nullptr);
    EXPECT_EQ(manager.FindPlugin("Linked.lmd"), nullptr);
    // Both links are told in a single message, one line each, with Linked.lmd before Tools/d.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Warning");
    EXPECT_EQ(ui.messages[0].text,
              "Skipped a link that leads out of the folder: " + folder.plugins +
                  "/Linked.lmd (to " + outsidePlugin + ")\n"
                  "Skipped a link that leads out of the folder: " + folder.plugins +
                  "/Tools/d (to " + home + ")");
}

// The library's eight bytes are passed with their length because they contain zeros; a string made
// from the bare literal would end after three.
TEST(ActionPlugins, APluginsFolderWhoseNameHoldsABackslashIsScannedAsItStands)
{
    pm::test::TempDir dir;
    // Where '/' separates folders, a backslash is an ordinary character in a name, so this is one
    // folder called Plug\ins, not ins inside Plug. Only the part of a path below the plugins
    // folder may have its separators exchanged; doing so to the folder as well would look in
    // Plug/ins and find nothing.
    const std::string plugins = dir.file("Plug\\ins");
    // Described plugins, so that the scan needs no library loaded.
    placeText(plugins, "Tools/Windows.lmd", std::string("MZ\x90\0\3\0\0\0", 8));
    // File names a library in the description's own folder, and InterfaceFile is resolved from
    // there too: Help\Help.lmd becomes Tools/Help/Help.lmd below plugins. No such file is placed,
    // so the path is recorded without its existence being required.
    placeText(plugins, "Tools/_plugin_template.xml",
              "<PluginTemplates><Plugin><File>Windows.lmd</File><Name>Described</Name>"
              "<SDKVersion>2</SDKVersion><InterfaceFile>Help\\Help.lmd</InterfaceFile>"
              "</Plugin></PluginTemplates>");
    CActionPluginManager manager(2, plugins);
    manager.ScanPluginFolder();
    const CActionPluginInfo *described = manager.FindPlugin("Tools\\Windows.lmd");
    ASSERT_NE(described, nullptr) << "the folder is scanned under its own name";
    EXPECT_EQ(described->m_Path, plugins + "/Tools/Windows.lmd");
    EXPECT_EQ(described->m_RelativePath, "Tools\\Windows.lmd");
    EXPECT_EQ(described->m_Name, "Described") << "its description beside it is read";
    EXPECT_EQ(described->m_InterfaceFile, plugins + "/Tools/Help/Help.lmd");
    EXPECT_EQ(manager.GetMissingReason("Tools\\Missing.lmd"), "  (file not found)");
}

TEST(ActionPlugins, APluginLibraryBelowAFolderWhoseNameHoldsABackslashIsLoadedThere)
{
    pm::test::TempDir dir;
    const std::string plugins = dir.file("Plug\\ins");
    placePlugin(FAKE_GOOD_PATH, plugins, "Good.lmd");
    CActionPluginManager manager(2, plugins);
    manager.ScanPluginFolder();
    const CActionPluginInfo *good = manager.FindPlugin("Good.lmd");
    ASSERT_NE(good, nullptr) << "the library is loaded from the folder as it stands";
    EXPECT_EQ(good->m_Name, "Good Plugin");
    EXPECT_EQ(manager.GetMissingReason("Good.lmd"), "");
}

// The description beside a library takes the place of the library's own answers. The libraries are
// chosen to contradict their entries, so the name and level found show which of the two was asked.
TEST(ActionPlugins, DescriptionFileAnswersForTheLibrariesItNames)
{
    PluginsFolder folder;
    // The library would answer level 1; its description says 2.
    placePlugin(FAKE_OLD_PATH, folder.plugins, "Described/OldButDescribed.lmd");
    // The library would answer level 2; its description says nothing.
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Described/NoLevel.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Described/Undescribed.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Described/Outward.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Described/Help/Help.lmd");
    // The target of Outward's InterfaceFile: from Plugins/Described, three steps up lead to
    // Plugins, Includes and then the test folder, which holds outside/Help.lmd. As the library is
    // there, the help refused below is refused for its place, not because the file is missing.
    placePlugin(FAKE_GOOD_PATH, folder.outside, "Help.lmd");
    // A plugin built for Windows cannot be loaded here; its description still counts.
    placeText(folder.plugins, "Described/Windows.lmd", std::string("MZ\x90\0\3\0\0\0", 8));
    // Name and File may come in either order, as the NoLevel entry shows. Its missing SDKVersion
    // is not filled in from the library, so the plugin fails the level test. The ActionXML is
    // escaped here and is expected back as plain markup.
    placeText(folder.plugins, "Described/_plugin_template.xml",
              "<?xml version=\"1.0\"?>\r\n<PluginTemplates>\r\n"
              "<Plugin><File>OLDBUTDESCRIBED.LMD</File><Name>Described Plugin</Name>"
              "<Version>9.9</Version><SDKVersion>2</SDKVersion><Platform>X64</Platform>"
              "<InterfaceFile>Help\\Help.lmd</InterfaceFile>"
              "<ActionXML>&lt;ActionTemplates/&gt;</ActionXML></Plugin>\r\n"
              "<Plugin><Name>Described Without Level</Name><File>NoLevel.lmd</File></Plugin>\r\n"
              "<Plugin><File>Windows.lmd</File><Name>Windows Only</Name><SDKVersion>2</SDKVersion></Plugin>\r\n"
              "<Plugin><File>Outward.lmd</File><Name>Outward</Name><SDKVersion>2</SDKVersion>"
              "<InterfaceFile>..\\..\\..\\outside\\Help.lmd</InterfaceFile></Plugin>\r\n"
              "</PluginTemplates>\r\n");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Unrelated/Asked.lmd");
    placeText(folder.plugins, "Unrelated/_plugin_template.xml",
              "<PluginTemplates><Plugin><File>Elsewhere.lmd</File><Name>Not here</Name>"
              "<SDKVersion>2</SDKVersion></Plugin></PluginTemplates>");

    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();

    struct Row
    {
        const char *relativePath;
        bool installed;
        const char *name;
        const char *why;
    };
    const Row rows[] = {
        {"Described\\OldButDescribed.lmd", true, "Described Plugin",
         "the entry names the file without regard to case, and its level counts"},
        {"Described\\NoLevel.lmd", false, "", "an entry without a level leaves -1, whatever the library says"},
        {"Described\\Undescribed.lmd", true, "Good Plugin", "a file without an entry asks its library"},
        {"Described\\Windows.lmd", true, "Windows Only", "a library that cannot load here keeps its description"},
        {"Unrelated\\Asked.lmd", true, "Good Plugin", "entries naming other files are ignored"},
        {"Described\\Help\\Help.lmd", true, "Good Plugin", "descriptions cover only their own folder"},
    };
    for (const Row &row : rows) {
        const CActionPluginInfo *plugin = manager.FindPlugin(row.relativePath);
        ASSERT_EQ(plugin != nullptr, row.installed) << row.why;
        if (plugin) {
            EXPECT_EQ(plugin->m_Name, row.name) << row.why;
        }
    }

    const CActionPluginInfo *described = manager.FindPlugin("Described\\OldButDescribed.lmd");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->m_Version, "9.9");
    EXPECT_EQ(described->m_Platform, 1) << "X64 ignores case";
    EXPECT_EQ(described->m_ActionXML, "<ActionTemplates/>");
    EXPECT_EQ(described->m_LuaVersion, "") << "an absent element keeps its default";
    EXPECT_EQ(described->m_InterfaceFile, folder.plugins + "/Described/Help/Help.lmd");
    EXPECT_TRUE(described->ShowHelpForAction("Fake.Hello"))
        << "help comes from the interface file, not the level 1 library";

    const CActionPluginInfo *outward = manager.FindPlugin("Described\\Outward.lmd");
    ASSERT_NE(outward, nullptr);
    EXPECT_FALSE(outward->ShowHelpForAction("Fake.Hello"))
        << "an interface file outside the plugins folder is never loaded";
}

// A plugin's description names its help library on a Windows drive or a
// network share: no file of this machine. Started in a folder that holds a
// library at the names such a path would take there, the designer loads
// nothing of it, and a project's plugin named so is not found.
TEST(ActionPlugins, AHelpLibraryOnAWindowsDriveIsNeverLoadedFromTheWorkingFolder)
{
    PluginsFolder folder;
    const std::string shared = folder.dir.file("shared");
    // With its separators turned to '/', C:\Help\Help.lmd would lead here, to a folder called C:
    // below the working folder.
    placePlugin(FAKE_GOOD_PATH, shared, "C:/Help/Help.lmd");
    // Here the whole text, backslashes included, is one file name, which a path used unchanged
    // would hit.
    placePlugin(FAKE_GOOD_PATH, shared, "C:\\Help\\Help.lmd");
    // What \\server\share\Help.lmd would become if its leading separators were dropped and the
    // others turned.
    placePlugin(FAKE_GOOD_PATH, shared, "server/share/Help.lmd");
    placePlugin(FAKE_GOOD_PATH, shared, "C:/Tools/Drive.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Drive/Drive.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Drive/Share.lmd");
    placeText(folder.plugins, "Drive/_plugin_template.xml",
              "<PluginTemplates>"
              "<Plugin><File>Drive.lmd</File><Name>Drive</Name><SDKVersion>2</SDKVersion>"
              "<InterfaceFile>C:\\Help\\Help.lmd</InterfaceFile></Plugin>"
              "<Plugin><File>Share.lmd</File><Name>Share</Name><SDKVersion>2</SDKVersion>"
              "<InterfaceFile>\\\\server\\share\\Help.lmd</InterfaceFile></Plugin>"
              "</PluginTemplates>");
    // Relative names now resolve below shared, where the libraries above would be found. The
    // change has to be in force before the scan and the help calls, since such a name is resolved
    // when a file is opened.
    const pm::test::ScopedWorkingDirectory there(shared);
    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();
    // Both plugins are listed, because their descriptions give level 2. Their own libraries are
    // copies of the one that answers Fake.Hello with help in other tests, so a false answer also
    // shows that a refused interface file is not replaced by the plugin itself.
    for (const char *name : {"Drive\\Drive.lmd", "Drive\\Share.lmd"}) {
        SCOPED_TRACE(name);
        const CActionPluginInfo *plugin = manager.FindPlugin(name);
        ASSERT_NE(plugin, nullptr);
        EXPECT_FALSE(plugin->ShowHelpForAction("Fake.Hello")) << plugin->m_InterfaceFile;
        EXPECT_FALSE(plugin->ShowHelpForPlugin()) << plugin->m_InterfaceFile;
    }
    // A Drive.lmd exists at C:/Tools below the working folder, so this answer shows that the
    // project's path was not looked up there.
    EXPECT_EQ(manager.GetMissingReason("C:\\Tools\\Drive.lmd"), "  (file not found)");
}

TEST(ActionPlugins, HelpReadsTheLowByteOfTheAnswer)
{
    PluginsFolder folder;
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Good.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Gone.lmd");
    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();
    const CActionPluginInfo *good = manager.FindPlugin("Good.lmd");
    const CActionPluginInfo *gone = manager.FindPlugin("Gone.lmd");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(gone, nullptr);
    // Removed after the scan: the list entry stays, and the loss shows only when the help call
    // needs the library.
    std::filesystem::remove(folder.plugins + "/Gone.lmd");

    EXPECT_TRUE(good->ShowHelpForAction("Fake.Hello"));
    // The library's answer is wider than a byte, and only the low byte decides: 0x100 is not zero
    // as a whole, but its low byte is 00 and so counts as no help shown.
    EXPECT_FALSE(good->ShowHelpForAction("Other.Action")) << "0x100 has a zero low byte";
    EXPECT_TRUE(good->ShowHelpForPlugin()) << "the folder is handed without a trailing separator";
    EXPECT_FALSE(gone->ShowHelpForPlugin()) << "a library that is gone shows no help";
}

TEST(ActionPlugins, MissingPluginReasonsKeepProjectPathsInsideThePluginsFolder)
{
    PluginsFolder folder;
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Good.lmd");
    placePlugin(FAKE_OLD_PATH, folder.plugins, "Tools/Old.lmd");
    placeText(folder.plugins, "Text.lmd", "no library");
    const std::string away = placePlugin(FAKE_GOOD_PATH, folder.outside, "x.lmd");
    std::filesystem::create_symlink(away, folder.plugins + "/Link.lmd");
    std::filesystem::create_symlink(folder.outside, folder.plugins + "/LinkedFolder");
    // No scan follows: GetMissingReason has to work out its answer from the path and the file
    // itself, not from a filled list.
    CActionPluginManager manager(2, folder.plugins);

    struct Row
    {
        std::string relativePath;
        const char *reason;
        const char *why;
    };
    // The paths that lead outside name an existing, loadable plugin: from Includes/Plugins two
    // steps up reach the test folder, then outside/x.lmd. "File not found" thus comes from the
    // place of the file, not from its absence. Text.lmd and Old.lmd get further and fail at
    // loading and at the level. A reason that is not empty starts with two spaces.
    const Row rows[] = {
        {"Good.lmd", "", "an installable plugin has no reason"},
        {"Missing.lmd", "  (file not found)", "no such file"},
        {"Text.lmd", "  (failed to load plugin)", "not a library"},
        {"Tools\\Old.lmd", "  (unsupported plugin version)", "level 1"},
        {"..\\..\\outside\\x.lmd", "  (file not found)", "a path that climbs out is never loaded"},
        {"../../outside/x.lmd", "  (file not found)", "the same with forward slashes"},
        {away, "  (file not found)", "an absolute path is never loaded"},
        {"Link.lmd", "  (file not found)", "a link that points out is never loaded"},
        {"LinkedFolder\\x.lmd", "  (file not found)", "a linked folder that points out neither"},
        {"", "  (file not found)", "an empty path names no plugin"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(manager.GetMissingReason(row.relativePath), row.reason) << row.why;
}

// A plugin the scan did not take because another user's link stands on its
// way is not "not found": the reason names the link and its owner, also for a
// link in the plugins folder that leads out of it.
TEST(ActionPlugins, AMissingPluginBehindAnotherUsersLinkNamesTheLink)
{
    PluginsFolder folder;
    const std::string away = placePlugin(FAKE_GOOD_PATH, folder.outside, "x.lmd");
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Inside.lmd");
    std::string why;
    // Making a link that belongs to someone else may not be possible where the tests run; the test
    // is then skipped with the helper's explanation, not failed. The || stops at the first link
    // that cannot be made, so why holds the cause for that one.
    if (!pm::test::makeOthersLink(away, folder.plugins + "/Theirs.lmd", why) ||
        !pm::test::makeOthersLink(folder.plugins + "/Inside.lmd", folder.plugins + "/Near.lmd",
                                  why))
        GTEST_SKIP() << why;
    CActionPluginManager manager(2, folder.plugins);
    manager.ScanPluginFolder();
    EXPECT_EQ(manager.FindPlugin("Theirs.lmd"), nullptr);
    // Near.lmd points to a plugin inside the folder, so it is the link's owner and not its target
    // that keeps it out.
    EXPECT_EQ(manager.FindPlugin("Near.lmd"), nullptr);
    // The message gives the link below the resolved folder but the target as it was written into
    // the link, hence the canonical path for the one and the plain path for the other.
    const std::string plugins = std::filesystem::canonical(folder.plugins).string();
    const std::string nobody = pm::ownerName(pm::test::kAnotherUser);
    EXPECT_EQ(manager.GetMissingReason("Theirs.lmd"),
              "  (The link \"" + plugins + "/Theirs.lmd\" to \"" + away +
                  "\" belongs to another user (" + nobody + ") and is not followed)");
    EXPECT_EQ(manager.GetMissingReason("Near.lmd"),
              "  (The link \"" + plugins + "/Near.lmd\" to \"" + folder.plugins +
                  "/Inside.lmd\" belongs to another user (" + nobody + ") and is not followed)");
}

TEST(ActionPlugins, ProjectReferencesReadEveryFormAndTakeTheInstalledPlugin)
{
    PluginsFolder folder;
    placePlugin(FAKE_GOOD_PATH, folder.plugins, "Tools/MyPlugin.lmd");
    // Scanned first, because the references are matched against this list while they are read.
    CActionPluginManager installed(2, folder.plugins);
    installed.ScanPluginFolder();

    struct Row
    {
        const char *element;
        const char *relativePath;
        std::vector<std::string> configurations;
        bool matched;
        const char *why;
    };
    const Row rows[] = {
        {"<Plugin>Tools\\MyPlugin.lmd</Plugin>", "Tools\\MyPlugin.lmd", {"All"}, true,
         "the older form holds only the path"},
        {"<Plugin><RelativePath>tools/myplugin.LMD</RelativePath></Plugin>", "tools/myplugin.LMD", {"All"},
         true, "without BuildConfigs every configuration; found ignoring case and separators"},
        {"<Plugin><RelativePath>Other.lmd</RelativePath><BuildConfigs/></Plugin>", "Other.lmd", {}, false,
         "an empty BuildConfigs is an empty list; a plugin not installed stays"},
        {"<Plugin><BuildConfigs><Cfg>Release</Cfg><Cfg>Debug</Cfg></BuildConfigs>"
         "<RelativePath>A.lmd</RelativePath></Plugin>",
         "A.lmd", {"Release", "Debug"}, false, "children in any order, configurations in order"},
        {"<Plugin/>", "", {"All"}, false, "an empty element reads as an empty path"},
    };
    for (const Row &row : rows) {
        CXmlDocument doc(std::string("<ProjectData><ActionPlugins>") + row.element +
                         "</ActionPlugins></ProjectData>");
        // The section is read from the current element, so the document has to stand on
        // ProjectData first.
        ASSERT_TRUE(doc.FindNextElement("ProjectData"));
        CActionPluginList references;
        EXPECT_TRUE(ReadActionPluginsSection(doc, references, &installed.GetPlugins())) << row.why;
        ASSERT_EQ(references.size(), 1u) << row.why;
        // The project's own spelling stays even when the match ignored case and separators:
        // tools/myplugin.LMD is kept, while m_Path names the installed Tools/MyPlugin.lmd.
        EXPECT_EQ(references[0]->m_RelativePath, row.relativePath) << row.why;
        EXPECT_EQ(references[0]->m_BuildConfigs, row.configurations) << row.why;
        EXPECT_EQ(references[0]->m_Name, row.matched ? "Good Plugin" : "") << row.why;
        EXPECT_EQ(references[0]->m_Path, row.matched ? folder.plugins + "/Tools/MyPlugin.lmd" : "")
            << row.why;
    }
}

TEST(ActionPlugins, ReferencesRoundTripThroughTheProjectFileAndTheArchive)
{
    CActionPluginList references;
    for (const char *path : {"B.lmd", "Tools\\A.lmd"}) {
        auto reference = std::make_unique<CActionPluginInfo>();
        reference->m_RelativePath = path;
        reference->m_Path = std::string("/plugins/") + path;
        reference->m_Name = std::string("Name of ") + path;
        references.push_back(std::move(reference));
    }
    // Only the second reference gets a list of its own, with a name beyond ASCII, so both the
    // default and a set list make the trip.
    references[1]->m_BuildConfigs = {"Release", "Ünïcode"};

    CXmlDocument doc("<ProjectData/>");
    ASSERT_TRUE(doc.FindNextElement("ProjectData"));
    ASSERT_TRUE(WriteActionPluginsSection(doc, references));
    CActionPluginList read;
    // Reads from the document just written. With nullptr there is no installed list to match
    // against, so m_Path could be filled only from the project file, which does not hold it.
    ASSERT_TRUE(ReadActionPluginsSection(doc, read, nullptr));
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->m_RelativePath, references[i]->m_RelativePath);
        EXPECT_EQ(read[i]->m_BuildConfigs, references[i]->m_BuildConfigs);
        EXPECT_EQ(read[i]->m_Path, "") << "the project file keeps only path and configurations";
    }

    CXmlDocument empty("<ProjectData/>");
    ASSERT_TRUE(empty.FindNextElement("ProjectData"));
    ASSERT_TRUE(WriteActionPluginsSection(empty, {}));
    EXPECT_NE(empty.GetDocument().find("<ActionPlugins"), std::string::npos)
        << "an empty project still writes the element";

    pm::MemoryFile file;
    {
        // Kept in a block of its own, so the storing archive is gone before the same file is
        // rewound and read.
        pm::Archive out(file, pm::Archive::Store);
        out.writeObjectList(references);
        ASSERT_TRUE(out.ok());
    }
    // Writing left the position behind the data; without this step the load would start there and
    // not at the first reference.
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    CActionPluginList copies;
    in.readObjectList(copies);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->m_Path, references[i]->m_Path);
        EXPECT_EQ(copies[i]->m_RelativePath, references[i]->m_RelativePath);
        EXPECT_EQ(copies[i]->m_Name, references[i]->m_Name);
        EXPECT_EQ(copies[i]->m_BuildConfigs, references[i]->m_BuildConfigs);
    }
}

} // namespace
