/*
 * Checks how action definitions are read from XML files and from plugins, and what is derived from
 * them: value checks, prototypes, call skeletons, reports and help pages. Several cases write
 * small XML files into a temporary folder, load them into a CActionTemplateManager and compare the
 * outcome with a table of rows. The plugin cases scan a folder of fixture plugins first and then
 * add the actions of those a project refers to, while a recorder catches the messages. The last
 * cases run over the data folder itself, where a small Lua scanner collects the calls whose names
 * must be defined.
 */
#include "PluginFixtures.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/UserInteraction.h"
#include "project/actions/CPMRAction.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "project/shell/HelpViewer.h"
#include "scripting/scripts/LuaSyntaxCheck.h"
#include "scripting/assist/CodeScan.h"
#include "platform/HostFile.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace {

using pm::test::placePlugin;
using pm::test::placeText;

// Keeps the manager's order and its duplicates, so a comparison also covers the loading order.
std::vector<std::string> namesOf(const CActionTemplateManager &manager)
{
    std::vector<std::string> names;
    for (const auto &definition : manager.GetTemplates())
        names.push_back(definition->m_Name);
    return names;
}

// The smallest definition that loads. The name goes into the XML as it is, so it must not hold
// characters that need escaping.
std::string action(const std::string &name)
{
    return "<Action><Name>" + name + "</Name></Action>";
}

// Loading works file by file and does not roll back: the return value tells whether the folder was
// read to its end, and the definitions read before a damaged file remain in the manager.
TEST(ActionDefinitions, FolderLoadingStopsAtTheFirstDamagedFile)
{
    // Two usable actions with a nameless one and a foreign element between them, so a loader that
    // stopped at either would miss A.Two.
    const std::string good = "<ActionTemplates>" + action("A.One") +
                             "<Action><Description>no name</Description></Action>" +
                             "<Other/>" + action("A.Two") + "</ActionTemplates>";
    struct Row
    {
        // File name to content; a name with a folder part, such as "sub/z.xml", lands in a
        // subfolder.
        std::map<std::string, std::string> files;
        bool loaded;
        // Checked for failed loads too, where it lists what was read before the damaged file.
        std::vector<std::string> names;
        const char *why;
    };
    const Row rows[] = {
        {{{"a.xml", good}, {"b.xml", "<ActionTemplates>" + action("B.One") + "</ActionTemplates>"}},
         true,
         {"A.One", "A.Two", "B.One"},
         "files in name order; an Action without Name and other children are skipped"},
        {{{"a.xml", good}, {"b.xml", "<ActionTemplates><Action>"}, {"c.xml", good}},
         false,
         {"A.One", "A.Two"},
         "a file that does not parse ends the loading; what was read stays"},
        {{{"a.xml", "<Templates>" + action("X") + "</Templates>"}, {"b.xml", good}},
         false,
         {},
         "a file without the root ends the loading"},
        {{{"a.xml", good}, {"sub/z.xml", "<ActionTemplates>" + action("Z") + "</ActionTemplates>"},
          {"notes.txt", "not read"}},
         true,
         {"A.One", "A.Two"},
         "only the folder's own .xml files"},
        {{{"a.xml", good}, {"b.xml", "<ActionTemplates>" + action("A.One") + "</ActionTemplates>"}},
         true,
         {"A.One", "A.Two", "A.One"},
         "no duplicate check: the first one is found"},
    };
    for (const Row &row : rows) {
        // A new folder and a new manager for each row, so nothing from the row before can be
        // counted.
        pm::test::TempDir dir;
        for (const auto &[name, text] : row.files)
            placeText(dir.path(), name, text);
        CActionTemplateManager manager;
        EXPECT_EQ(manager.LoadFolder(dir.path()), row.loaded) << row.why;
        EXPECT_EQ(namesOf(manager), row.names) << row.why;
    }
    // A folder that does not exist counts as a failed load, unlike files in it that are merely
    // skipped.
    CActionTemplateManager manager;
    EXPECT_FALSE(manager.LoadFolder(pm::test::sandboxRoot() + "/no such folder"));
}

// The EasyMode children are looked for in the order Default, DataType, Constraints, and the search
// does not go back. An element placed too early is therefore passed over and its field keeps the
// default: empty, "string" or "none".
TEST(ActionDefinitions, ArgumentsReadTheirEasyModeInOrder)
{
    struct Row
    {
        const char *arg;
        const char *name;
        const char *easyDefault;
        const char *dataType;
        const char *constraints;
        // An argument is required unless the XML says otherwise, so a row without the element
        // expects 1.
        int required;
        const char *why;
    };
    const Row rows[] = {
        {"<Arg><Name>X</Name><Required>0</Required><EasyMode><Default>1</Default><DataType>number</DataType>"
         "<Constraints>0,5</Constraints></EasyMode></Arg>",
         "X", "1", "number", "0,5", 0, "all three in order"},
        {"<Arg><Name>X</Name><EasyMode><Constraints>0,5</Constraints><DataType>number</DataType></EasyMode></Arg>",
         "X", "", "number", "none", 1, "Constraints before DataType keeps none"},
        {"<Arg><Name>X</Name><EasyMode><DataType>combo</DataType><Default>A</Default></EasyMode></Arg>",
         "X", "A", "string", "none", 1, "DataType before Default keeps string"},
        {"<Arg><EasyMode/><Required>abc</Required><Name>Y</Name></Arg>", "Y", "", "string", "none", 0,
         "Name anywhere; a Required without a number is 0"},
    };
    for (const Row &row : rows) {
        // The row's Arg is followed by one that has only a Description, which must not add a
        // second argument.
        CXmlDocument doc(std::string("<ActionTemplates><Action><Name>T</Name><Arguments>") + row.arg +
                         "<Arg><Description>skipped</Description></Arg></Arguments></Action></ActionTemplates>");
        // LoadXml reads from the document's current element, so the search has to stand on the
        // Action before it is called.
        ASSERT_TRUE(doc.FindNextElement("ActionTemplates"));
        ASSERT_TRUE(doc.FindNextChildElement("Action"));
        CActionTemplate definition;
        ASSERT_TRUE(definition.LoadXml(doc)) << row.why;
        ASSERT_EQ(definition.m_Arguments.size(), 1u) << "an Arg without Name is skipped";
        const CActionArgument &argument = *definition.m_Arguments[0];
        EXPECT_EQ(argument.m_Name, row.name) << row.why;
        EXPECT_EQ(argument.m_EasyModeDefault, row.easyDefault) << row.why;
        EXPECT_EQ(argument.m_EasyModeDataType, row.dataType) << row.why;
        EXPECT_EQ(argument.m_EasyModeConstraints, row.constraints) << row.why;
        EXPECT_EQ(argument.m_Required, row.required) << row.why;
    }
}

// Constraints are a lower and an upper bound, where "*" leaves one side open and "none", in either
// case of letters, switches the check off. For text the bounds apply to the length, for numbers to
// the value.
TEST(ActionDefinitions, ValueChecksByDataType)
{
    struct Row
    {
        const char *dataType;
        const char *constraints;
        const char *value;
        bool ok;
        const char *message;
    };
    // Both bounds are inclusive: with "0,10.5" the value 10.5 passes and 10.6 fails. Text that is
    // not a plain number skips the range check, which is why "3." and "5-" pass under "0,1"
    // although 3 and 5 exceed 1. A constraint without two filled parts is refused with its own
    // message, and a combo accepts a value outside its list.
    const Row rows[] = {
        {"string", "none", "", true, ""},
        {"string", "NONE", "anything", true, ""},
        {"string", "1,*", "", false, "String must be at least 1 characters in length"},
        {"string", "1,*", "a much longer text", true, ""},
        {"multiline", "0,3", "abcd", false, "String must not exceed 3 characters in length"},
        {"string", "0,3", "äöü", true, ""}, // three characters, six bytes
        {"string", "4,*", "äöü", false, "String must be at least 4 characters in length"},
        {"string", "*,2", "", true, ""},
        {"string", "5", "x", false, "Invalid constraint specified."},
        {"string", "5,", "x", false, "Invalid constraint specified."},
        {"string", ",5", "x", false, "Invalid constraint specified."},
        {"string", "1,2,3", "x", false, "Invalid constraint specified."},
        {"number", "0,10.5", "10.2", true, ""},
        {"number", "0,10.5", "10.6", false, "Number must be less than 10.500000."},
        {"number", "0,10.5", "10.5", true, ""},
        {"number", "1.5,*", "1.4", false, "Number must be greater than 1.500000."},
        {"number", "-10,10", "-5", true, ""},
        {"number", "0,10", "-5", false, "Number must be greater than 0.000000."},
        {"number", "0,10", "3.5", true, ""},
        {"number", "0,1", "3.", true, ""},
        {"number", "0,1", "1.2.3", true, ""},
        {"number", "0,1", "5-", true, ""},
        {"number", "0,1", "abc", true, ""},
        {"number", "0,1", "", true, ""},
        {"number", "0", "5", false, "Invalid constraint specified."},
        {"combo", "A,B", "C", true, ""},
    };
    for (const Row &row : rows) {
        CActionArgument argument;
        argument.m_EasyModeDataType = row.dataType;
        argument.m_EasyModeConstraints = row.constraints;
        // Starts empty for each row, so an accepted value is also shown to leave no message
        // behind.
        std::string message;
        EXPECT_EQ(argument.ValidateValue(row.value, message), row.ok)
            << row.dataType << " " << row.constraints << " '" << row.value << "'";
        EXPECT_EQ(message, row.message) << row.dataType << " " << row.constraints << " '" << row.value << "'";
    }
}

// Letters are those of Windows-1252, so "Œ" and "ž" are accepted and "Ω" is not. The error
// position counts characters from 1, not UTF-8 bytes: in "äb c" the space is character 3 although
// it is the fourth byte.
TEST(ActionDefinitions, VariableNamesFollowWindows1252Letters)
{
    const std::string position = "Only alphanumeric characters and the following characters (. _ [ ]) are "
                                 "valid in variables.  The character at position ";
    struct Row
    {
        const char *name;
        bool ok;
        std::string message;
    };
    // The first character has stricter rules: a digit there gets a message of its own, and the
    // superscript two counts as a digit in that place but is accepted later in the name. An empty
    // name passes, which allows a call without a result variable.
    const Row rows[] = {
        {"", true, ""},
        {"result", true, ""},
        {"result[1]", true, ""},
        {"_private.field", true, ""},
        {"Größe", true, ""},
        {"ŒŸž", true, ""},
        {"1result", false, "The first character in a variable cannot be numeric."},
        {"²x", false, "The first character in a variable cannot be numeric."},
        {"x²", true, ""},
        {"my-var", false, position + "3 is in error."},
        {".x", false, position + "1 is in error."},
        {"äb c", false, position + "3 is in error."},
        {"x×y", false, position + "2 is in error."},
        {"Ωmega", false, position + "1 is in error."},
    };
    for (const Row &row : rows) {
        std::string message;
        EXPECT_EQ(ValidateVariableName(row.name, message), row.ok) << row.name;
        EXPECT_EQ(message, row.message) << row.name;
    }
}

TEST(ActionDefinitions, PrototypesSkeletonsAndCallLines)
{
    // Each action covers a different gap: Dialog.Message has arguments without Type or Default,
    // Screen.Next has no ReturnValueType element, and Quiet has an empty one.
    CXmlDocument doc(
        "<ActionTemplates>"
        "<Action><Name>Dialog.Message</Name><ReturnValueType>number</ReturnValueType><Arguments>"
        "<Arg><Name>Title</Name></Arg><Arg><Name>Text</Name><Default>\"&lt;hi&gt;\"</Default></Arg>"
        "<Arg><Name>Icon</Name><Type>number</Type></Arg></Arguments></Action>"
        "<Action><Name>Screen.Next</Name></Action>"
        "<Action><Name>Quiet</Name><ReturnValueType></ReturnValueType></Action>"
        "</ActionTemplates>");
    pm::test::TempDir dir;
    placeText(dir.path(), "a.xml", doc.GetDocument());
    CActionTemplateManager manager;
    ASSERT_TRUE(manager.LoadFolder(dir.path()));

    // An argument without a Type is shown as string, and a Default appears after an equals sign
    // with its entities resolved.
    EXPECT_EQ(manager.FindTemplate("Dialog.Message")->GetPrototype(),
              "number Dialog.Message(string Title, string Text = \"<hi>\", number Icon)");
    // A missing ReturnValueType reads as nil, whereas an empty one leaves the type out of the
    // prototype altogether.
    EXPECT_EQ(manager.FindTemplate("Screen.Next")->GetPrototype(), "nil Screen.Next()");
    EXPECT_EQ(manager.FindTemplate("Quiet")->GetPrototype(), "Quiet()");
    EXPECT_EQ(manager.FindTemplate("dialog.message"), nullptr) << "names are found exactly";

    // The return type stands where the result variable would go; an action returning nil gets no
    // assignment. A name that is not defined gives the text "Unknown" rather than an empty string.
    EXPECT_EQ(manager.GetCallSkeleton("Dialog.Message"), "number = Dialog.Message (\"\", \"\")");
    EXPECT_EQ(manager.GetCallSkeleton("Screen.Next"), "Screen.Next ()");
    EXPECT_EQ(manager.GetCallSkeleton("Nothing"), "Unknown");

    struct Row
    {
        const char *line;
        bool found;
        const char *name;
    };
    // A line is recognised by a defined name with a parenthesis after it, blanks between them
    // allowed. The name alone is not enough, and text of two lines is refused even if both hold
    // the same call.
    const Row rows[] = {
        {"Screen.Next();", true, "Screen.Next"},
        {"result = Dialog.Message(\"a\", \"b\");", true, "Dialog.Message"},
        {"  Screen.Next ( )", true, "Screen.Next"},
        {"Screen.Next", false, ""},
        {"Unknown.Action()", false, ""},
        {"Screen.Next()\r\nScreen.Next()", false, ""},
    };
    for (const Row &row : rows) {
        std::string name;
        EXPECT_EQ(manager.GetActionNameOfLine(row.line, name), row.found) << row.line;
        // For a line that is not recognised the name must still be empty.
        EXPECT_EQ(name, row.name) << row.line;
    }

    // One name a line in loading order, then two blank lines and the total.
    EXPECT_EQ(manager.GetNameList(), "Dialog.Message\r\nScreen.Next\r\nQuiet\r\n\r\n\r\nTOTAL: 3\r\n");
    const std::string html = manager.GetHtmlReport();
    // The same default is checked in both reports: the HTML one must escape the quotes and angle
    // brackets, the text one further down must show them as they are.
    EXPECT_NE(html.find("string <b>Text </b> (Required):  (* Default=&quot;&lt;hi&gt;&quot;)<br>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<hi>"), std::string::npos) << "definition texts are escaped";
    const std::string text = manager.GetTextReport();
    EXPECT_NE(text.find("string Text (Required):  (* Default=\"<hi>\")\r\n"), std::string::npos) << text;
}

// Actions of plugins are added to the built-in ones by way of the project's reference list.
// Plugins that cannot be used lead to warnings but not to a failed return value.
TEST(ActionDefinitions, PluginActionsFollowTheProjectsReferences)
{
    pm::test::TempDir dir;
    const std::string plugins = dir.file("Plugins");
    placePlugin(FAKE_GOOD_PATH, plugins, "Good.lmd");
    placePlugin(FAKE_SECOND_PATH, plugins, "Tools/Second.lmd");
    placePlugin(FAKE_BADXML_PATH, plugins, "BadXml.lmd");
    placePlugin(FAKE_NOROOT_PATH, plugins, "NoRoot.lmd");
    placePlugin(FAKE_OLD_PATH, plugins, "Old.lmd");
    CActionPluginManager installed(2, plugins);
    // The scan has to come before LoadPluginActions, which looks the references up among the
    // installed plugins.
    installed.ScanPluginFolder();

    placeText(dir.path(), "Actions/a.xml", "<ActionTemplates>" + action("Dialog.Message") + "</ActionTemplates>");
    CActionTemplateManager manager;
    ASSERT_TRUE(manager.LoadFolder(dir.file("Actions")));

    CActionPluginList references;
    // Covers a repeated reference, one differing in case from the file on disk, a missing file,
    // three unusable plugins and a path out of the plugin folder. That last path leads to a file
    // that exists, yet it is reported as not found.
    for (const char *path : {"Good.lmd", "Good.lmd", "tools/second.lmd", "Gone.lmd", "BadXml.lmd", "NoRoot.lmd",
                             "Old.lmd", "..\\Actions\\a.xml"}) {
        references.push_back(std::make_unique<CActionPluginInfo>());
        references.back()->m_RelativePath = path;
    }
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    // The second run must not add the plugin actions again, but it does repeat the warnings: three
    // for each run make the six expected below.
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(manager.LoadPluginActions(references, installed)) << "loading again replaces, run " << run;

    EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"Dialog.Message", "Fake.Hello", "Other.Action"}))
        << "a name already defined is dropped; a plugin named twice is read once";
    const CActionTemplate *hello = manager.FindTemplate("Fake.Hello");
    EXPECT_EQ(hello->m_kind, CActionTemplate::PlugIn);
    EXPECT_EQ(hello->m_plugin, "Good.lmd");
    // The definition keeps the path as the reference spells it, not as the file is named on disk.
    EXPECT_EQ(manager.FindTemplate("Other.Action")->m_plugin, "tools/second.lmd");
    EXPECT_EQ(manager.FindTemplate("Dialog.Message")->m_kind, CActionTemplate::BuiltIn);

    // Ends the test on a wrong count, since the loop below pairs message i with expected text i %
    // 3.
    ASSERT_EQ(interaction.messages.size(), 6u);
    // Unreadable XML and a missing root each get a message of their own, while plugins that could
    // not be loaded are gathered into one, in reference order and each with its reason.
    const std::vector<std::string> expected = {
        "Failed to read XML from plugin: Bad XML Plugin\n",
        "Failed to find main XML tag from plugin: No Root Plugin\n",
        "The following action plugins are referenced by\r\nthis project but could not be loaded. Please\r\n"
        "re-install or address the issues for the plugins\r\nreferenced below:\r\n\r\n"
        "Gone.lmd  (file not found)\r\nOld.lmd  (unsupported plugin version)\r\n"
        "..\\Actions\\a.xml  (file not found)\r\n",
    };
    for (std::size_t i = 0; i < interaction.messages.size(); ++i) {
        EXPECT_EQ(interaction.messages[i].text, expected[i % 3]);
        EXPECT_EQ(interaction.messages[i].caption, "Error Reading Plugin Actions");
        EXPECT_EQ(interaction.messages[i].icon, pm::MessageIcon::Warning);
    }
}

// The help window as the action help reaches it.
struct PageRecorder : pm::HelpViewer
{
    // Returning true reports the page as shown, so no error message should follow; only the page
    // path is kept for comparison.
    bool ShowHelpPage(std::string_view, std::string_view page) override
    {
        pages.emplace_back(page);
        return true;
    }
    std::vector<std::string> pages;
};

// Three outcomes are told apart: a built-in action opens a page in the viewer, a plugin action is
// shown by its plugin, and an unknown name ends in a message and false.
TEST(ActionDefinitions, ActionHelpShowsBuiltInPagesAndAsksPlugins)
{
    pm::test::TempDir dir;
    const std::string plugins = dir.file("Plugins");
    placePlugin(FAKE_GOOD_PATH, plugins, "Good.lmd");
    CActionPluginManager installed(2, plugins);
    installed.ScanPluginFolder();
    placeText(dir.path(), "Actions/a.xml", "<ActionTemplates>" + action("Dialog.Message")
                                               + action("Tree.CollapseNode") + "</ActionTemplates>");
    CActionTemplateManager manager;
    ASSERT_TRUE(manager.LoadFolder(dir.file("Actions")));
    CActionPluginList references;
    references.push_back(std::make_unique<CActionPluginInfo>());
    references.back()->m_RelativePath = "Good.lmd";
    // Without this step Fake.Hello would not be among the definitions, and its help could not be
    // traced to Good.lmd.
    ASSERT_TRUE(manager.LoadPluginActions(references, installed));

    PageRecorder viewer;
    // The viewer and the interaction are replaced for the length of the test, so no window opens
    // and both can be inspected.
    pm::ScopedHelpViewer viewerScope(viewer);
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    CPMRHelpTopicDisplayer help;
    EXPECT_TRUE(pm::ShowActionHelp(help, manager, installed, "Dialog.Message"));
    EXPECT_TRUE(pm::ShowActionHelp(help, manager, installed, "Tree.CollapseNode"));
    // The page name need not equal the action name: Tree.CollapseNode is found under an
    // underscore, Dialog.Message keeps its dot.
    EXPECT_EQ(viewer.pages, (std::vector<std::string>{"/Program_Reference/Actions/Dialog.Message.htm",
                                                      "/Program_Reference/Actions/Tree_CollapseNode.htm"}));
    EXPECT_TRUE(pm::ShowActionHelp(help, manager, installed, "Fake.Hello")) << "the plugin shows it";
    // Still the two built-in pages, so the plugin's help did not pass through the viewer.
    EXPECT_EQ(viewer.pages.size(), 2u);
    EXPECT_TRUE(interaction.messages.empty());

    EXPECT_FALSE(pm::ShowActionHelp(help, manager, installed, "No.Such"));
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "The action \"No.Such\" does not have a help topic");
    EXPECT_EQ(interaction.messages[0].caption, "Error");
}

// The data folder's own definitions: each loads, and the action a new
// record makes of it with its EasyMode defaults passes its own checks and
// compiles as Lua.
TEST(ActionDefinitions, ShippedDefinitionsMakeValidCalls)
{
    CActionTemplateManager manager;
    ASSERT_TRUE(manager.LoadFolder(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/Actions"));
    // Named one by one because the loop below checks just what was loaded and would not notice a
    // definition that is gone.
    for (const char *name : {"Dialog.Message", "Dialog.Input", "Application.Exit", "Screen.Next", "Screen.Back",
                             "SessionVar.Expand", "Registry.CreateKey", "Registry.SetValue", "Tree.CollapseNode",
                             "File.DoesExist", "File.GetVersionInfo", "File.Run", "String.CompareFileVersions"})
        EXPECT_NE(manager.FindTemplate(name), nullptr) << name;
    for (const auto &owned : manager.GetTemplates()) {
        const CActionTemplate *definition = owned.get();
        const std::string &name = definition->m_Name;
        EXPECT_FALSE(definition->m_Description.empty()) << name;
        EXPECT_FALSE(definition->m_ReturnValueType.empty()) << name;
        for (const auto &argument : definition->m_Arguments) {
            std::string message;
            // A default outside its own constraints would give a new record a value that the check
            // then refuses.
            EXPECT_TRUE(argument->ValidateValue(argument->m_EasyModeDefault, message))
                << name << " " << argument->m_Name << ": " << message;
        }
        const pm::ActionSignature signature = definition->GetSignature();
        CPMRAction record;
        // Fills the record's arguments from the signature; the assignment to m_arguments[0] below
        // depends on that entry being there.
        record.InitFromTemplate(&signature);
        if (definition->m_Name == "Tree.CollapseNode")
            record.m_arguments[0] = "CTRL_TREE_01"; // the grid picks the control
        // The semicolon makes the call a complete statement, as it would stand in a script.
        const std::string call = record.GetScriptText(&signature) + ";";
        const pm::LuaSyntaxResult result = pm::checkLuaSyntax(call);
        EXPECT_TRUE(result.passed()) << call << ": " << result.message;
    }
}

// The actions a Lua text calls: "Namespace.Name(" outside strings and
// comments, where the namespace starts with a capital (Lua's own libraries,
// string, table, math, ..., do not).
std::vector<std::string> actionCallsIn(std::string_view text)
{
    std::vector<std::string> calls;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i < size) {
        // Returns i itself when no string or comment begins there, otherwise the position behind
        // it, so a changed value means there was something to skip.
        const int skipped = pm::code::skipStringOrComment(text, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if (!pm::code::isWordChar(c)) {
            ++i;
            continue;
        }
        const auto at = [&text](int index) { return text[static_cast<std::size_t>(index)]; };
        // The dot counts as a word character here, so "File.DoesExist" is gathered as one word and
        // its parts are looked at afterwards.
        int end = i + 1;
        while (end < size && pm::code::isWordChar(static_cast<unsigned char>(at(end))))
            ++end;
        const std::string word(
            text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(end - i)));
        // Lua allows blanks between a name and its parenthesis, so they are passed over before the
        // test for "(".
        int next = end;
        while (next < size && (at(next) == ' ' || at(next) == '\t'))
            ++next;
        // Exactly one dot with text on both sides. "Foo.Bar.Baz" has its first dot at 3 and
        // another at 7, so it is rejected.
        const std::size_t dot = word.find('.');
        const bool oneDot = dot != std::string::npos && dot > 0 && dot + 1 < word.size()
                            && word.find('.', dot + 1) == std::string::npos;
        if (next < size && at(next) == '(' && oneDot
            && std::isupper(static_cast<unsigned char>(word[0])))
            calls.push_back(word);
        // Continues right behind the word, not behind the parenthesis, so calls nested in the
        // arguments are found as well. Since end is at least i + 1, the loop moves on.
        i = end;
    }
    return calls;
}

// "&amp;" is replaced last: "&amp;lt;" stands for the text "&lt;", and resolving the ampersand
// first would turn it into "<".
std::string xmlUnescaped(std::string text)
{
    for (const auto &[entity, character] : std::initializer_list<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        // The search goes on one character behind the replacement, so an ampersand just produced
        // is not read as the start of another entity: "&amp;amp;" becomes "&amp;" and stays so.
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    }
    return text;
}

// Each decoy fails for a different reason: a line comment, a quoted string, a lower-case
// namespace, a field without a parenthesis, a name with two dots and a long-bracket string.
TEST(ActionDefinitions, CallScanFindsActionsOutsideStringsAndComments)
{
    EXPECT_EQ(actionCallsIn("if File.DoesExist(p) then -- Screen.Next()\n"
                            "  Dialog.Message(\"Tree.CollapseNode()\", string.format(\"%d\", 1));\n"
                            "  local v = info.FileVersion; x = Foo.Bar.Baz(1); [[Application.Exit()]] end"),
              (std::vector<std::string>{"File.DoesExist", "Dialog.Message"}));
}

// Every action the data folder's scripts, templates and global functions call
// is one the action definitions know, so completion, the wizard and the call
// syntax know it too.
TEST(ActionDefinitions, ShippedScriptsCallOnlyDefinedActions)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(PELLMOOR_SOURCE_DIR) / "data";
    CActionTemplateManager manager;
    ASSERT_TRUE(manager.LoadFolder((data / "Data/Actions").string()));
    std::size_t files = 0;
    // Collected across the files for the check at the end, which shows that the scanner does find
    // calls.
    std::set<std::string> called;
    for (const auto &entry : fs::recursive_directory_iterator(data)) {
        const std::string extension = entry.path().extension().string();
        const bool lua = extension == ".lua";
        // Files ending in .dat are treated as XML, so their entities are resolved before the scan.
        const bool xml = extension == ".xml" || extension == ".dat";
        if (!entry.is_regular_file() || !(lua || xml))
            continue;
        // The definitions themselves only describe actions.
        if (entry.path().parent_path().filename() == "Actions")
            continue;
        std::string text;
        ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(entry.path().string()), text, pm::kTextFileLimit).ok()) << entry.path();
        // Must come before the scan: with "&quot;" left in place the scanner would not see where a
        // string starts and would take names inside it for calls.
        if (xml)
            text = xmlUnescaped(std::move(text));
        ++files;
        for (const std::string &call : actionCallsIn(text)) {
            called.insert(call);
            // A failed check does not stop the walk, so one run names every undefined call
            // together with its file.
            EXPECT_NE(manager.FindTemplate(call), nullptr)
                << fs::relative(entry.path(), data).string() << " calls " << call
                << ", which no action definition describes";
        }
    }
    // A walk that met no scripts would pass the checks above without testing anything; the count
    // and the four names below rule that out.
    EXPECT_GT(files, 3u);
    for (const char *call : {"File.DoesExist", "File.GetVersionInfo", "String.CompareFileVersions", "Screen.Next"})
        EXPECT_TRUE(called.count(call)) << call << " is called by a shipped script";
}

} // namespace
