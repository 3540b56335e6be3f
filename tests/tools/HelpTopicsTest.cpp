// The help the program can show: every topic key a window can ask for has a
// page in the build tree's data folder, and so has every built-in action.
//
// The keys come from the program's own tables (the settings sheets, the
// Preferences pages, the screen types and their pages, the control dialogs)
// and, for the keys the windows name themselves, from their sources: every
// text shaped like a topic key in the windows' code, apart from the families
// of names that are no topics (language strings, clipboard formats, ...).

#include "program/SettingsSheets.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "desktop/screens/editor/core/custom/CustomPageTables.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/screens/properties/core/StyleItemTable.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "support/RecordingInteraction.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kHelpData = std::string(PELLMOOR_BINARY_DIR) + "/data";

// Key and where it was found.
using KeySources = std::map<std::string, std::string>;

void addKey(KeySources &keys, const std::string &key, const std::string &from)
{
    if (!key.empty())
        keys.emplace(key, from);
}

// The keys of the program's tables.
KeySources tableKeys()
{
    KeySources keys;
    addKey(keys, "CONTENTS", "the Help menu");
    addKey(keys, "USERS_GUIDE", "the Help menu");
    for (const pm::SheetLayout &layout : pm::sheetLayouts()) {
        for (const pm::SheetPageInfo &page : layout.pages)
            addKey(keys, std::string(page.helpKey), "sheet " + std::string(layout.caption));
    }
    for (const pm::PreferencesPageInfo &page : pm::preferencesPages())
        addKey(keys, page.helpKey ? page.helpKey : "",
               "Preferences page " + std::string(page.caption));
    for (int type = 100; type <= 175; type += 5) {
        const std::string from = "screen type " + std::to_string(type);
        const std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        EXPECT_TRUE(screen != nullptr) << from;
        if (screen)
            addKey(keys, screen->GetHelpTopic(), from);
        const pm::ScreenTypePages pages = pm::screenTypePages(type);
        addKey(keys, pages.settingsTopic, from);
        addKey(keys, pages.attributesTopic, from);
        addKey(keys, pages.actionsTopic, from);
        addKey(keys, pm::styleHelpTopic(type, false), from);
        addKey(keys, std::string(pm::CustomPageHelpKey(type)), from);
    }
    addKey(keys, pm::screenTypePages(0).actionsTopic, "a screen of no known type");
    addKey(keys, pm::styleHelpTopic(0, true), "Theme Properties");
    for (int type = 0; type < 64; ++type)
        addKey(keys, pm::controlDialogHelpTopic(type), "control type " + std::to_string(type));
    return keys;
}

// Names shaped like topic keys that are something else.
bool isNoTopic(const std::string &name)
{
    static const char *const families[] = {
        "IDS_",       // language strings of the screens
        "PMR7_CB_",   // clipboard formats
        "PMR80_CB_",  // clipboard formats
        "EXCEPTION_", // crash reports
        "KDX70_",     // clipboard formats
        "QT_",        // environment variables
        "XDG_",       // environment variables
        "WAYLAND_",   // environment variables
        "HKEY_",      // registry roots
        "CTRL_",      // control names
        "LZMA",       // compression methods
    };
    for (const char *family : families) {
        if (name.rfind(family, 0) == 0)
            return true;
    }
    // The names of the lists' context menus.
    static const std::set<std::string> menus{"SCR_MGR", "PKG_MGR", "LANG_MGR", "DEPENDENCY_MGR",
                                             "NOT_FOUND"};
    return menus.count(name) > 0;
}

// The quoted texts of a line of code.
std::vector<std::string> quotedTexts(const std::string &line)
{
    std::vector<std::string> texts;
    for (std::size_t open = line.find('"'); open != std::string::npos;) {
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string::npos)
            break;
        texts.push_back(line.substr(open + 1, close - open - 1));
        open = line.find('"', close + 1);
    }
    return texts;
}

// "STATIC_TEXT_STYLE": capitals and digits in words joined by single
// underscores, beginning with a capital; `joined` asks for two words at least,
// else one of three characters at least does.
bool isKeyShaped(const std::string &text, bool joined)
{
    if (text.empty() || text.front() < 'A' || text.front() > 'Z' || text.back() == '_')
        return false;
    bool underscore = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            if (text[i - 1] == '_')
                return false;
            underscore = true;
        } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return joined ? underscore : !underscore && text.size() >= 3;
}

bool speaksOfHelp(const std::string &line)
{
    for (const char *word : {"help", "Help", "HELP", "Topic", "AddPage"}) {
        if (line.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// The keys the windows name in their own code: texts of capitals, digits
// and underscores with an underscore in them, and one-word texts of capitals
// on a line that speaks of help.
KeySources sourceKeys()
{
    KeySources keys;
    const fs::path source(PELLMOOR_SOURCE_DIR);
    for (const char *folder :
         {"desktop", "app", "program"}) {
        for (const auto &entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::string text;
            EXPECT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(entry.path().string()), text, pm::kTextFileLimit).ok()) << entry.path();
            const std::string file = fs::relative(entry.path(), source).string();
            std::size_t start = 0;
            for (int number = 1; start < text.size(); ++number) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos)
                    end = text.size();
                std::string line = text.substr(start, end - start);
                start = end + 1;
                // Comments name keys too, but only code asks for them.
                const std::size_t comment = line.find("//");
                if (comment != std::string::npos && line.find('"') > comment)
                    line.erase(comment);
                const std::string from = file + ":" + std::to_string(number);
                const bool help = speaksOfHelp(line);
                for (const std::string &quoted : quotedTexts(line)) {
                    if ((isKeyShaped(quoted, true) && !isNoTopic(quoted))
                        || (help && isKeyShaped(quoted, false)))
                        addKey(keys, quoted, from);
                }
            }
        }
    }
    return keys;
}

CPMRHelpTopicDisplayer loadedMap()
{
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction answering(ui);
    CPMRHelpTopicDisplayer help;
    EXPECT_TRUE(help.LoadTopicMap(kHelpData + "/Data/_help_map.xml", "pmrhelp.chm",
                                  kHelpData + "/Docs/pmrhelp.chm"));
    EXPECT_TRUE(ui.messages.empty());
    return help;
}

bool pageExists(const std::string &pagePath)
{
    const std::string page = pagePath.substr(0, pagePath.find('#'));
    return !page.empty() && fs::is_regular_file(kHelpData + "/Docs/help" + page);
}

TEST(HelpTopics, TheCollectionFindsTheKeysOfEveryKind)
{
    const KeySources tables = tableKeys();
    const KeySources sources = sourceKeys();
    // One key of each way of naming it, so that a change of the code that
    // hides the keys from this test shows here.
    for (const char *key :
         {"PREFERENCES_BUILD", "BEFORE_INSTALLING", "STATIC_TEXT_PROPERTIES", "SCREEN_EVENTS",
          "CUSTOM_STYLE", "THEME_PROPERTIES", "CUSTOM_BUTTON_PROPERTIES"})
        EXPECT_TRUE(tables.count(key)) << key;
    for (const char *key :
         {"PROJ_WIZ_THEME", "FILE_PROP_GENERAL", "ADVANCED", "CONSTANTS", "WINDOWS_VISTA",
          "COLUMNS_ARCHIVE", "CALCULATE_FILE_CRC", "BUTTON_PROPERTIES"})
        EXPECT_TRUE(sources.count(key)) << key;
    for (const char *name :
         {"IDS_CTRL_BUTTON_NEXT", "PMR7_CB_FILES", "SCR_MGR", "EXCEPTION_BREAKPOINT"})
        EXPECT_FALSE(sources.count(name)) << name;
}

// A key asked for without a page leaves the author with "No help is available
// for this topic.": every key the program can ask for has a mapped page that is
// there.
TEST(HelpTopics, EveryKeyTheProgramCanAskForHasAPage)
{
    const CPMRHelpTopicDisplayer help = loadedMap();
    KeySources keys = tableKeys();
    keys.merge(sourceKeys());
    std::size_t missing = 0;
    for (const auto &[key, from] : keys) {
        const CPMRHelpTopicID *topic = help.FindTopic(key);
        if (!topic) {
            ++missing;
            ADD_FAILURE() << key << " (" << from << ") is not in the help map";
            continue;
        }
        EXPECT_TRUE(pageExists(topic->m_Path)) << key << " (" << from << ") -> " << topic->m_Path;
    }
    EXPECT_EQ(missing, 0u);
}

TEST(HelpTopics, EveryMappedPageIsThereAndReachedFromTheContents)
{
    const CPMRHelpTopicDisplayer help = loadedMap();
    // The pages the contents page links to, and the pages they link to.
    std::set<std::string> reached{"/index.htm"};
    std::vector<std::string> queue{"/index.htm"};
    while (!queue.empty()) {
        const std::string page = queue.back();
        queue.pop_back();
        std::string text;
        if (!pm::readWholeFile(pm::HostPath::fromNative(kHelpData + "/Docs/help" + page), text, pm::kTextFileLimit).ok())
            continue;
        const fs::path folder = fs::path(page).parent_path();
        const std::string attribute = "href=\"";
        for (std::size_t at = text.find(attribute); at != std::string::npos;
             at = text.find(attribute, at + 1)) {
            const std::size_t from = at + attribute.size();
            const std::string href = text.substr(from, text.find('"', from) - from);
            const std::string file = href.substr(0, href.find('#'));
            // Other sites, and places inside the page itself.
            if (file.empty() || href.find(':') != std::string::npos)
                continue;
            const std::string target = (folder / file).lexically_normal().generic_string();
            EXPECT_TRUE(fs::is_regular_file(kHelpData + "/Docs/help" + target))
                << page << " links to " << target;
            if (reached.insert(target).second)
                queue.push_back(target);
        }
    }
    for (const CPMRHelpTopicID &topic : help.m_Topics) {
        EXPECT_TRUE(pageExists(topic.m_Path)) << topic.m_ID << " -> " << topic.m_Path;
        EXPECT_TRUE(reached.count(topic.m_Path.substr(0, topic.m_Path.find('#'))))
            << topic.m_Path << " is not reached from the contents";
    }
}

// A closing tag that lost its "<" shows on the page as text (the author reads
// "grid./p>"): every closing tag of every page is whole.
TEST(HelpTopics, EveryClosingTagOfAPageIsWhole)
{
    const std::regex brokenClosingTag("(^|[^<])(/[A-Za-z][A-Za-z0-9]*>)");
    std::size_t pages = 0;
    for (const fs::directory_entry &entry :
         fs::recursive_directory_iterator(kHelpData + "/Docs/help")) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(name.ends_with(".htm") || name.ends_with(".html")))
            continue;
        ++pages;
        std::string text;
        ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(entry.path().string()), text,
                                      pm::kTextFileLimit)
                        .ok())
            << entry.path();
        for (auto at = std::sregex_iterator(text.begin(), text.end(), brokenClosingTag);
             at != std::sregex_iterator(); ++at)
            ADD_FAILURE() << entry.path().string() << ": \"" << (*at)[0].str() << "\"";
    }
    EXPECT_GT(pages, 0u) << "the help pages are in the build's data folder";
}

TEST(HelpTopics, EveryActionHasItsPageAndTheContentsListsThem)
{
    CActionTemplateManager actions;
    ASSERT_TRUE(actions.LoadFolder(kHelpData + "/Data/Actions"));
    std::string list;
    ASSERT_TRUE(
        pm::readWholeFile(pm::HostPath::fromNative(kHelpData + "/Docs/help/Program_Reference/Actions/index.htm"), list, pm::kTextFileLimit).ok());
    for (const auto &action : actions.GetTemplates()) {
        const std::string page = pm::actionHelpPagePath(action->m_Name);
        EXPECT_TRUE(pageExists(page)) << action->m_Name;
        const std::string file = page.substr(page.rfind('/') + 1);
        EXPECT_NE(list.find("href=\"" + file + "\""), std::string::npos) << action->m_Name;
    }
}

} // namespace
