/*
 * Checks the Lua side of a project's data: code templates, globally included script files and the
 * scripts of the shipped dependency modules. Small inputs are written to temporary folders, while
 * shipped data is read from under PELLMOOR_SOURCE_DIR. Template files pass through load(), which
 * flattens them into plain values that compare as whole lists. Include lists are filled, sent
 * through the project XML and through an archive, and compared with the original entry by entry.
 * The directory manager is shared between tests, so the test that redirects the data folder drops
 * the instance on both sides of its change.
 */
#include "foundation/files/CDirectoryManager.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/settings/CDependencyModuleTemplateManager.h"
#include "project/variables/CSessionVariableManager.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/scripts/CCodeTemplateManager.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "scripting/scripts/LuaSyntaxCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Holds copies of the strings, so the result outlives the manager that load() creates and
// destroys.
struct TemplateView
{
    std::string name;
    bool wrap;
    std::string top;
    std::string bottom;
    bool propertyTable;

    // Memberwise equality lets two vectors compare in one step, covering the number of templates,
    // their order and each field.
    bool operator==(const TemplateView &) const = default;
};

// Uses a new manager for each call, so no templates carry over from an earlier file. What Load()
// reports is not looked at; a missing or malformed file shows only as an empty list.
std::vector<TemplateView> load(const std::string &path)
{
    CCodeTemplateManager manager;
    manager.Load(path);
    std::vector<TemplateView> views;
    for (const auto &t : manager.GetTemplates())
        views.push_back({t->m_name, t->m_wrap, t->m_top, t->m_bottom, t->m_propertyTable});
    return views;
}

TEST(CodeTemplates, FileGivesItsTemplatesInOrder)
{
    struct Row
    {
        const char *why;
        std::string text;
        std::vector<TemplateView> templates;
    };
    // The first row expects "\r\n" to survive, although XML parsers normally turn it into "\n".
    // Its second template has no Type and no Bottom, which gives wrap false and an empty bottom.
    // Values match by case: "yes" sets propertyTable, while "Yes" in the second row leaves it
    // false, just as "Wrap" does for wrap.
    const Row rows[] = {
        {"plain and wrap templates with their line breaks",
         "<BWCodeTemplates>"
         "<Template><Name>If</Name><Type>wrap</Type><Top>if x then\r\n</Top><Bottom>end\r\n</Bottom></Template>"
         "<Other/>"
         "<Template PropertyTable=\"yes\"><Top>t = {}</Top><Name>Table</Name></Template>"
         "</BWCodeTemplates>",
         {{"If", true, "if x then\r\n", "end\r\n", false}, {"Table", false, "t = {}", "", true}}},
        {"Wrap with a capital is a plain template; a wrap without Bottom has an empty one",
         "<BWCodeTemplates>"
         "<Template PropertyTable=\"Yes\"><Name>A</Name><Type>Wrap</Type><Top>a</Top><Bottom>b</Bottom></Template>"
         "<Template><Name>B</Name><Type>wrap</Type><Top>b</Top></Template>"
         "</BWCodeTemplates>",
         {{"A", false, "a", "b", false}, {"B", true, "b", "", false}}},
        {"a template without Top or Name is skipped, the others load",
         "<BWCodeTemplates><Template><Name>1</Name><Top>1</Top></Template>"
         "<Template><Name>2</Name><Bottom>x</Bottom></Template>"
         "<Template><Top>no name</Top></Template>"
         "<Template><Name>3</Name><Top>3</Top></Template></BWCodeTemplates>",
         {{"1", false, "1", "", false}, {"3", false, "3", "", false}}},
        {"another root gives nothing",
         "<CodeTemplates><Template><Name>1</Name><Top>1</Top></Template></CodeTemplates>", {}},
        {"a malformed file gives nothing", "<BWCodeTemplates><Template><Name>1</Name>", {}},
    };
    for (const Row &row : rows) {
        pm::test::TempDir dir;
        pm::test::writeBytes(dir.file("_code_templates.xml"), row.text);
        EXPECT_EQ(load(dir.file("_code_templates.xml")), row.templates) << row.why;
    }
    // A path with no file behind it gives an empty list, the same as a malformed file.
    EXPECT_TRUE(load(pm::test::sandboxRoot() + "/missing.xml").empty());
}

TEST(CodeTemplates, ShippedTemplatesMakeValidLua)
{
    const auto templates = load(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/_code_templates.xml");
    // An empty list would let the syntax loop at the end pass without checking a single template.
    ASSERT_FALSE(templates.empty());

    // The folder manager leads to the same files.
    {
        // The override lasts until the end of this block. The old instance is dropped after the
        // variable is set, so the next use of the directory manager builds one that sees the new
        // folder.
        const pm::test::ScopedEnv data("PELLMOOR_DATA",
                                       std::string(PELLMOOR_SOURCE_DIR) + "/data");
        CDirectoryManager::DeleteInstance();
        CCodeTemplateManager byIndex;
        byIndex.LoadDataFile();
        EXPECT_EQ(byIndex.GetTemplates().size(), templates.size());
        CActionTemplateManager actions;
        EXPECT_TRUE(actions.LoadDataFolder());
        EXPECT_NE(actions.FindTemplate("Tree.CollapseNode"), nullptr);
    }
    // Dropped again once the variable has its former value, so that later tests do not inherit an
    // instance made for this data folder.
    CDirectoryManager::DeleteInstance();

    for (const TemplateView &t : templates) {
        // The halves of a wrap template are not valid Lua alone, so a statement goes between them:
        // "if x then\r\n" + "x = 1\n" + "end\r\n" parses. Top has to end in its own line break or
        // blank; without one, "then" and "x" would run together as "thenx" and the check would
        // fail.
        const std::string code = t.wrap ? t.top + "x = 1\n" + t.bottom : t.top;
        const pm::LuaSyntaxResult result = pm::checkLuaSyntax(code);
        EXPECT_TRUE(result.passed()) << t.name << ": " << result.message;
    }
}

TEST(GlobalScriptFiles, NewProjectIncludesTheGlobalFunctionsFileWhateverTheCurrentFolder)
{
    pm::test::TempDir dir;
    // A decoy in the folder that is current while the list is filled. The entry must still name
    // the file through #PMRDIR#, not through this copy.
    pm::test::writeBytes(dir.file("_PMR70_Global_Functions.lua"), "-- a file of that name here\n");
    CGlobalIncludeLuaFileList list;
    {
        const pm::test::ScopedWorkingDirectory inside(dir.path());
        list.AddAutomaticIncludes();
    }

    // Stops here on a wrong count, since the next line takes element 0 without a check.
    ASSERT_EQ(list.GetFiles().size(), 1u);
    const CGlobalIncludeLuaFile &file = *list.GetFiles()[0];
    EXPECT_EQ(file.m_Filename, "#PMRDIR#\\Includes\\Scripts\\_PMR70_Global_Functions.lua");
    EXPECT_EQ(file.m_BWReq, 1);
    EXPECT_EQ(file.m_BuildConfigs, std::vector<std::string>{"All"});

    // The placeholder the data folder ships under that name defines what the
    // default scripts call.
    std::string placeholder = pm::test::readBytes(std::string(PELLMOOR_SOURCE_DIR) +
                                                  "/data/Includes/Scripts/_PMR70_Global_Functions.lua");
    EXPECT_TRUE(pm::checkLuaSyntax(placeholder).passed());
    // A plain text search, so the spelling must match exactly, down to the empty parentheses.
    for (const char *name : {"function g_HandleSystemReboot()", "function g_ConfirmSetupAbort()"})
        EXPECT_NE(placeholder.find(name), std::string::npos) << name;
}

TEST(GlobalScriptFiles, ProjectFileEntriesReadEveryForm)
{
    struct Row
    {
        const char *element;
        bool read;
        const char *filename;
        int bwReq;
        std::vector<std::string> configurations;
        const char *why;
    };
    // The last two rows differ in what happens to the default {"All"}. An entry that is read but
    // has no BuildConfigs ends with an empty list, while a failed read leaves the defaults of a
    // new object in place: no filename, 0 and {"All"}.
    const Row rows[] = {
        {"<GlobalIncludeScriptFile><BuildConfigs><Cfg>A</Cfg><Cfg>B</Cfg></BuildConfigs><BWReq>1</BWReq>"
         "<Filename>C:\\x.lua</Filename></GlobalIncludeScriptFile>",
         true, "C:\\x.lua", 1, {"A", "B"}, "any order"},
        {"<GlobalIncludeScriptFile><Filename>y.lua</Filename></GlobalIncludeScriptFile>", true, "y.lua", 0, {},
         "without BuildConfigs no configuration; without BWReq not automatic"},
        {"<Other/>", false, "", 0, {"All"}, "no entry element at hand"},
    };
    for (const Row &row : rows) {
        CXmlDocument doc(std::string("<GlobalScriptIncludes>") + row.element + "</GlobalScriptIncludes>");
        // Moves the document to the parent element first, because LoadXml() looks for its entry
        // from the current position.
        ASSERT_TRUE(doc.FindNextElement("GlobalScriptIncludes"));
        CGlobalIncludeLuaFile file;
        EXPECT_EQ(file.LoadXml(doc), row.read) << row.why;
        EXPECT_EQ(file.m_Filename, row.filename) << row.why;
        EXPECT_EQ(file.m_BWReq, row.bwReq) << row.why;
        EXPECT_EQ(file.m_BuildConfigs, row.configurations) << row.why;
    }
}

TEST(GlobalScriptFiles, ListsRoundTripThroughTheProjectFileAndTheArchive)
{
    CGlobalIncludeLuaFileList list;
    list.AddAutomaticIncludes();
    // Entry 0 is the automatic one; these become 1 and 2. The second name holds "&" and "<", which
    // must be escaped in XML and come back unchanged.
    for (const char *name : {"%MyFolder%\\b.lua", "a & <c>.lua"}) {
        auto file = std::make_unique<CGlobalIncludeLuaFile>();
        file->m_Filename = name;
        file->m_scriptText = "function f() end";
        list.GetFiles().push_back(std::move(file));
    }
    // Two configurations on one entry show that the whole list travels, in order, and not just the
    // default.
    list.GetFiles()[2]->m_BuildConfigs = {"Debug", "Release"};

    CXmlDocument doc("<ProjectData/>");
    ASSERT_TRUE(doc.FindNextElement("ProjectData"));
    ASSERT_TRUE(WriteGlobalScriptIncludesSection(doc, list));
    // Parses the written text afresh, so the comparison covers what would stand in a file and not
    // the state of the writing document.
    CXmlDocument reread(doc.GetDocument());
    ASSERT_TRUE(reread.FindNextElement("ProjectData"));
    CGlobalIncludeLuaFileList fromXml;
    ASSERT_TRUE(ReadGlobalScriptIncludesSection(reread, fromXml));

    // Storing and loading share this memory. The storing archive ends with its block, and the
    // position goes back to the start before the loading archive reads.
    pm::MemoryFile memory;
    {
        pm::Archive out(memory, pm::Archive::Store);
        list.Serialize(out);
        ASSERT_TRUE(out.ok());
    }
    memory.seekToBegin();
    pm::Archive in(memory, pm::Archive::Load);
    CGlobalIncludeLuaFileList fromArchive;
    fromArchive.AddAutomaticIncludes(); // loading replaces what was there
    fromArchive.Serialize(in);
    ASSERT_TRUE(in.ok()) << in.status().message();

    ASSERT_EQ(fromXml.GetFiles().size(), 3u);
    ASSERT_EQ(fromArchive.GetFiles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CGlobalIncludeLuaFile &original = *list.GetFiles()[i];
        // Both copies are held against the same original. The pointers are borrowed from the
        // lists, which outlive the loop.
        for (const CGlobalIncludeLuaFile *copy : {fromXml.GetFiles()[i].get(), fromArchive.GetFiles()[i].get()}) {
            EXPECT_EQ(copy->m_Filename, original.m_Filename) << i;
            EXPECT_EQ(copy->m_BWReq, original.m_BWReq) << i;
            EXPECT_EQ(copy->m_BuildConfigs, original.m_BuildConfigs) << i;
        }
        EXPECT_EQ(fromArchive.GetFiles()[i]->m_scriptText, original.m_scriptText) << "the archive carries the text";
        EXPECT_EQ(fromXml.GetFiles()[i]->m_scriptText, "") << "the project file does not";
    }
}

TEST(GlobalScriptFiles, FileNamesExpandAndTheBrowseFolderFollowsTheProgram)
{
    CSessionVariableManager variables;
    // %MyFolder% refers to %Base% before that is set, so the inner name has to be resolved when
    // the filename is expanded: "%MyFolder%\b.lua" becomes "%Base%\lib\b.lua" and then
    // "C:\Scripts\lib\b.lua".
    variables.SetVariable("%MyFolder%", "%Base%\\lib", 10);
    variables.SetVariable("%Base%", "C:\\Scripts", 10);
    CGlobalIncludeLuaFile file;
    file.m_Filename = "%MyFolder%\\b.lua";
    file.ExpandFilename(variables);
    EXPECT_EQ(file.m_Filename, "C:\\Scripts\\lib\\b.lua");

    pm::test::TempDir dir;
    CGlobalIncludeLuaFileList list;
    // With no scripts folder set, the callback supplies the program folder. It ends in "/" here,
    // and the result must not double it.
    EXPECT_EQ(list.GetBrowseFolder([&] { return dir.path() + "/"; }), dir.path() + "/Includes/Scripts")
        << "given whether it exists or not";
    std::filesystem::create_directories(dir.file("mine"));
    // The folder is set with two trailing slashes and comes back with none. The callback's
    // "/unused" must not appear once a folder that exists is set.
    list.SetScriptsFolder(dir.file("mine") + "//");
    EXPECT_EQ(list.GetBrowseFolder([] { return std::string("/unused"); }), dir.file("mine"));
    // On POSIX systems a backslash is an ordinary character in a name, so this makes one folder
    // and not two nested ones.
    std::filesystem::create_directories(dir.file("a\\b"));
    list.SetScriptsFolder(dir.file("a\\b"));
    EXPECT_EQ(list.GetBrowseFolder([] { return std::string("/unused"); }), dir.file("a\\b"))
        << "a \"\\\" in the folder's name is part of it";
}

TEST(ShippedDependencyModules, HaveScriptsThatCompile)
{
    CDependencyModuleTemplateManager templates;
    templates.LoadTemplatesFrom(PELLMOOR_SOURCE_DIR "/data/Dependencies");
    ASSERT_FALSE(templates.Templates().empty());
    // Both scripts must parse, and the detection script must contain its function's definition.
    // The "(" in the searched text keeps a longer name from matching: looking for "function Find("
    // does not accept "function FindAll(".
    for (const auto &module : templates.Templates()) {
        for (const std::string *script : {&module->m_DetectScript, &module->m_InstallScript}) {
            const pm::LuaSyntaxResult result = pm::checkLuaSyntax(*script);
            EXPECT_TRUE(result.passed()) << module->m_Name << ": " << result.message;
        }
        // The detection script defines the function the setup calls.
        EXPECT_NE(module->m_DetectScript.find("function " + module->m_DetectFunction + "("),
                  std::string::npos)
            << module->m_Name;
    }
}

} // namespace
