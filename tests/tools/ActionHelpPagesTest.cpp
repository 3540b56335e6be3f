// The reference pages that pellmoor_make_data writes from the action
// definitions: F1 on an action in the script editor opens one of them.

#include "builder/BuildTestSupport.h"
#include "platform/HostFile.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Checks the action reference pages from two sides. The first test reads the pages already
// standing in the build tree's data folder; the others write small definition files into a
// temporary folder, run the tool on it through makeData and look at its exit code, its messages
// and the pages it left. Pages are read through readText, which reports a failed read as a test
// failure but lets the test go on. Each test that runs the tool has its own folder, so the tests
// can run in any order.
std::string readText(const std::string &path)
{
    std::string text;
    EXPECT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(path), text, pm::kTextFileLimit).ok()) << path;
    return text;
}

// Runs the tool; its exit code and what it wrote.
int makeData(const std::vector<std::string> &arguments, std::string *output = nullptr)
{
    return pm::test::runProgram(PELLMOOR_MAKE_DATA, arguments, output);
}

TEST(ActionHelpPages, EveryActionOfTheBuildsDataFolderHasItsPage)
{
    const std::string data = std::string(PELLMOOR_BINARY_DIR) + "/data";
    CActionTemplateManager actions;
    ASSERT_TRUE(actions.LoadFolder(data + "/Data/Actions"));
    // With an empty list the loop below would pass without having looked at a single page.
    ASSERT_FALSE(actions.GetTemplates().empty());
    for (const auto &action : actions.GetTemplates()) {
        // The path is joined to the help folder without a separator, so actionHelpPagePath has to
        // begin its result with a slash.
        const std::string page = readText(data + "/Docs/help" + pm::actionHelpPagePath(action->m_Name));
        EXPECT_NE(page.find("<h1>" + action->m_Name + "</h1>"), std::string::npos) << action->m_Name;
        for (const auto &argument : action->m_Arguments)
            EXPECT_NE(page.find("<td>" + argument->m_Name + "</td>"), std::string::npos) << action->m_Name;
    }
    // This page's file name has an underscore, while Demo.Run in the next test keeps its dot: take
    // a page's path from actionHelpPagePath, not from the action's name plus ".htm".
    const std::string tree = data + "/Docs/help/Program_Reference/Actions/";
    EXPECT_TRUE(std::filesystem::exists(tree + "Tree_CollapseNode.htm"));
    EXPECT_FALSE(std::filesystem::exists(tree + "Tree.CollapseNode.htm"));
}

TEST(ActionHelpPages, PagesShowTheDefinitionAsText)
{
    pm::test::TempDir data;
    std::filesystem::create_directories(data.file("Data/Actions"));
    // The description holds a bare ampersand and an escaped less-than sign. The page must show
    // both escaped exactly once, so the text is decoded on reading and encoded again on writing.
    // Demo.Stop leaves out arguments and return type to cover the empty sections.
    pm::test::writeBytes(
        data.file("Data/Actions/demo.xml"),
        "<ActionTemplates><Action><Name>Demo.Run</Name>"
        "<Description>Runs a & b when x &lt; 3.</Description><ReturnValueType>boolean</ReturnValueType>"
        "<Arguments>"
        "<Arg><Name>Path</Name><Description>The program.</Description><Type>string</Type>"
        "<Required>1</Required></Arg>"
        "<Arg><Name>Wait</Name><Description>Waits for it.</Description><Type>boolean</Type>"
        "<Default>false</Default><Required>0</Required></Arg>"
        "</Arguments></Action>"
        "<Action><Name>Demo.Stop</Name><Description>Stops.</Description></Action></ActionTemplates>");
    std::string errors;
    ASSERT_EQ(makeData({"--action-help", data.path()}, &errors), 0) << errors;
    const std::string folder = data.file("Docs/help/Program_Reference/Actions/");
    // The whole page is compared, so a change to the generator's layout has to be made here too.
    // Wait has Required 0 and the default false, which gives "boolean Wait = false" in the
    // signature and the "optional" note in the table; Path has neither.
    EXPECT_EQ(readText(folder + "Demo.Run.htm"),
              "<html><head><meta charset=\"utf-8\"><title>Demo.Run</title></head><body>\n"
              "<h1>Demo.Run</h1>\n"
              "<pre>boolean Demo.Run(string Path, boolean Wait = false)</pre>\n"
              "<p>Runs a &amp; b when x &lt; 3.</p>\n"
              "<h2>Arguments</h2>\n"
              "<table border=\"1\" cellpadding=\"3\">\n"
              "<tr><th>Name</th><th>Type</th><th>Description</th></tr>\n"
              "<tr><td>Path</td><td>string</td><td>The program.</td></tr>\n"
              "<tr><td>Wait</td><td>boolean</td><td>Waits for it. (optional; false when left out)</td></tr>\n"
              "</table>\n"
              "<h2>Returns</h2>\n<p>boolean</p>\n</body></html>\n");
    const std::string stop = readText(folder + "Demo.Stop.htm");
    EXPECT_NE(stop.find("<h2>Arguments</h2>\n<p>None.</p>"), std::string::npos);
    EXPECT_NE(stop.find("<h2>Returns</h2>\n<p>Nothing.</p>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data.file("Themes"))) << "the action pages only";
}

TEST(ActionHelpPages, ADataFolderWhoseNameHoldsABackslashIsWrittenAsItStands)
{
    pm::test::TempDir top;
    // The C++ escape stands for one backslash, so the folder is named a\b. Taken for a separator,
    // it would send the pages to a folder b inside a.
    const std::string data = top.file("a\\b");
    std::filesystem::create_directories(data + "/Data/Actions");
    pm::test::writeBytes(data + "/Data/Actions/demo.xml",
                         "<ActionTemplates><Action><Name>Demo.Stop</Name>"
                         "<Description>Stops.</Description></Action></ActionTemplates>");
    std::string errors;
    ASSERT_EQ(makeData({"--action-help", data}, &errors), 0) << errors;
    EXPECT_NE(readText(data + "/Docs/help/Program_Reference/Actions/Demo.Stop.htm").find("<h1>Demo.Stop</h1>"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(top.file("a/b"))) << "no folder \"b\" inside \"a\"";
}

TEST(ActionHelpPages, ANameThatIsNoFileNameWritesNothing)
{
    pm::test::TempDir data;
    std::filesystem::create_directories(data.file("Data/Actions"));
    pm::test::writeBytes(data.file("Data/Actions/a.xml"),
                         "<ActionTemplates><Action><Name>../../Escape</Name></Action></ActionTemplates>");
    std::string errors;
    // One unusable name makes the whole run fail with exit code 1, and the message quotes the name
    // as the definition gives it.
    EXPECT_EQ(makeData({"--action-help", data.path()}, &errors), 1);
    EXPECT_EQ(errors, "pellmoor_make_data: the action name \"../../Escape\" cannot name a help page\n");
    EXPECT_FALSE(std::filesystem::exists(data.file("Docs/Escape.htm")));

    EXPECT_EQ(makeData({"--action-help", data.file("none")}, &errors), 1) << "no definitions";
    // An unknown option has an exit code of its own, 2, apart from the 1 for definitions that are
    // missing or cannot be used.
    EXPECT_EQ(makeData({"--nothing", data.path()}), 2);
}

} // namespace
