/*
 * Checks the rules behind the settings lists of modules, primer files, scripts and plug-ins, with
 * no window involved. Plain records, strings and row counts go into free functions of `pm`, and
 * the returned texts, row numbers or flags are compared, often from a table of cases. The
 * clipboard tests go both ways: text written from records is read back into new lists, and damaged
 * text must leave the list empty. The tests share no state, so their order does not matter.
 */
#include "desktop/settings/core/resources/ResourceListRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceListRules, CellsShowTheRecordsFieldsUnderTheirHeadings)
{
    CSetupDependency module;
    module.m_Name = "Runtime";
    module.m_Description = "The runtime";
    module.m_BuildConfigs = {"Release", "Debug"};
    CPrimerFile file;
    file.m_SourcePath = "C:\\in\\setup.dll";
    file.m_BuildConfigs = {"All"};
    // Headings are matched exactly: "name" in lower case finds no column and gives an empty text,
    // as does "Size" for a primer file. The two flags are not set above, so "True" and "False"
    // here pin the defaults of a new CPrimerFile.
    const struct
    {
        std::string text;
        const char *expected;
    } cases[] = {
        {pm::dependencyCellText(module, "Name"), "Runtime"},
        {pm::dependencyCellText(module, "Description"), "The runtime"},
        {pm::dependencyCellText(module, "Build Configurations"), "Release,Debug"},
        {pm::dependencyCellText(module, "name"), ""},
        {pm::primerFileCellText(file, "Filename"), "C:\\in\\setup.dll"},
        {pm::primerFileCellText(file, "Build Configurations"), "All"},
        {pm::primerFileCellText(file, "Delete On Exit"), "True"},
        {pm::primerFileCellText(file, "Used By Uninstall"), "False"},
        {pm::primerFileCellText(file, "Size"), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(pm::dependencyModuleColumns().widths, (std::vector<int>{181, 227, 110}));
    EXPECT_STREQ(pm::primerFileColumns().section, "PrimerFilesList");
    EXPECT_STREQ(pm::scriptFileColumns().section, "LuaIncludesList");
    EXPECT_STREQ(pm::pluginColumns().section, "PluginsList");
}

TEST(ResourceListRules, PrimerFileNamesAreThePartAfterTheLastSeparator)
{
    EXPECT_EQ(pm::primerFileName("C:\\a\\b.dll"), "b.dll");
    EXPECT_EQ(pm::primerFileName("/home/a/b.dll"), "b.dll");
    EXPECT_EQ(pm::primerFileName("plain.txt"), "plain.txt");
    // A path that ends in a separator has nothing after it, so the result is empty and not the
    // folder's name.
    EXPECT_EQ(pm::primerFileName("C:\\folder\\"), "");
}

TEST(ResourceListRules, TheFirstRepeatedNameAndItsRepeatsAreTheRowsToCorrect)
{
    // Names match whatever their case. In the second case row 2 is the first repeat met when
    // reading down, but "a.dll" in row 0 is the earliest name that has a repeat, so 0, 3 and 4 are
    // reported and the pair in rows 1 and 2 is left out.
    const struct
    {
        std::vector<std::string> keys;
        std::vector<int> rows;
    } cases[] = {
        {{"a.dll", "b.dll", "c.dll"}, {}},
        {{"a.dll", "B.DLL", "b.dll", "A.dll", "a.DLL"}, {0, 3, 4}},
        {{"x", "setup.dll", "SETUP.dll"}, {1, 2}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm::firstDuplicateRows(c.keys), c.rows);
    // With 1 as the last argument the equal key in row 1 does not count: the first list still has
    // a match in row 2, the second has none and gives -1.
    EXPECT_EQ(pm::findSameKey({"a", "B", "b"}, "b", 1), 2);
    EXPECT_EQ(pm::findSameKey({"a", "B"}, "b", 1), -1);
}

TEST(ResourceListRules, CommandsOpenByRowsSelectionAndTheCurrentRow)
{
    // Remove needs a selection, Properties exactly one selected row. Moving also needs one
    // selected row and room: of three rows, row 0 can go down and row 2 up. Select All stays open
    // while some row is unselected, so one row of one closes it.
    const struct
    {
        int rows, selected, current;
        bool remove, properties, up, down, all, none;
    } cases[] = {
        {0, 0, -1, false, false, false, false, false, false},
        {3, 0, -1, false, false, false, false, true, false},
        {3, 1, 0, true, true, false, true, true, true},
        {3, 1, 2, true, true, true, false, true, true},
        {3, 2, 1, true, false, false, false, true, true},
        {1, 1, 0, true, true, false, false, false, true},
    };
    for (const auto &c : cases) {
        const pm::ListCommandStates s = pm::listCommandStates(c.rows, c.selected, c.current);
        EXPECT_EQ(s.remove, c.remove);
        EXPECT_EQ(s.properties, c.properties);
        EXPECT_EQ(s.moveUp, c.up);
        EXPECT_EQ(s.moveDown, c.down);
        EXPECT_EQ(s.selectAll, c.all);
        EXPECT_EQ(s.selectNone, c.none);
    }
}

TEST(ResourceListRules, CopiedModulesAndPrimerFilesPasteBackInOrder)
{
    CSetupDependency a;
    a.m_Name = "Alpha";
    // Quotes and angle brackets would break the XML if they were written unescaped, so this script
    // shows that the round trip keeps them.
    a.m_DetectScript = "return \"<x>\" and 1 < 2";
    CSetupDependency b;
    b.m_Name = "Beta";
    b.m_BuildConfigs = {"Release"};
    const std::string text = pm::writeClipboardDependencies({&a, &b});
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("<PMR7_CB_DEPENDENCY_MODULES>", 0), 0u) << text;
    CSetupDependencyList modules;
    ASSERT_TRUE(pm::readClipboardDependencies(text, modules).ok());
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->m_Name, "Alpha");
    EXPECT_EQ(modules[0]->m_DetectScript, a.m_DetectScript);
    EXPECT_EQ(modules[1]->m_BuildConfigs, b.m_BuildConfigs);

    CPrimerFile f;
    f.m_SourcePath = "C:\\x\\y.dll";
    f.m_NeededByUninstall = 1;
    CPrimerFileList files;
    // The same record is passed twice and must come back as two entries; repeated names are not
    // merged here.
    ASSERT_TRUE(pm::readClipboardPrimerFiles(pm::writeClipboardPrimerFiles({&f, &f}), files).ok());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1]->m_SourcePath, f.m_SourcePath);
    EXPECT_EQ(files[1]->m_NeededByUninstall, 1);
    EXPECT_EQ(pm::writeClipboardPrimerFiles({}), "") << "nothing written, nothing copied";
}

TEST(ResourceListRules, ClipboardTextOfAnotherKindOrDamagedPastesNothing)
{
    // In order: no text, text that is not XML, the right root left unclosed, and well-formed XML
    // whose root belongs to another kind.
    const char *texts[] = {
        "",
        "not xml",
        "<PMR7_CB_PRIMER_FILES><PrimerFile>",
        "<PMR7_CB_PACKAGES><PrimerFile><SourcePath>a</SourcePath></PrimerFile></PMR7_CB_PACKAGES>",
    };
    for (const char *text : texts) {
        CPrimerFileList files;
        EXPECT_FALSE(pm::readClipboardPrimerFiles(text, files).ok()) << text;
        EXPECT_TRUE(files.empty());
    }
    // Unlike a wrong root, an unknown element under the right root is no failure: the read
    // succeeds with no modules.
    CSetupDependencyList modules;
    EXPECT_TRUE(pm::readClipboardDependencies(
                    "<PMR7_CB_DEPENDENCY_MODULES><Other/></PMR7_CB_DEPENDENCY_MODULES>", modules)
                    .ok());
    EXPECT_TRUE(modules.empty()) << "an element of another kind is skipped";
}

TEST(ResourceListRules, TheScriptEditorGetsEachFileAsAnArgumentOfItsOwn)
{
    // The blank, the semicolon and the quotes must reach the result unchanged, each name as one
    // element.
    const std::vector<std::string> files = {"/p/a b.lua", "/p/c;rm -rf x.lua", "\"q\".lua"};
    EXPECT_EQ(pm::scriptEditorCommand("", files), std::vector<std::string>{});
    EXPECT_EQ(pm::scriptEditorCommand("  ", files), std::vector<std::string>{});
    EXPECT_EQ(pm::scriptEditorCommand("editor", {}), std::vector<std::string>{});
    const std::vector<std::string> expected = {"/usr/bin/my editor", "--new", "/p/a b.lua",
                                               "/p/c;rm -rf x.lua", "\"q\".lua"};
    // Quotes in the command keep a path with a blank together and are dropped from the argument;
    // the files follow the command's own arguments.
    EXPECT_EQ(pm::scriptEditorCommand("\"/usr/bin/my editor\" --new", files), expected);
}

TEST(ResourceListRules, MessagesTakeTheNameInPlaceOfTheirMarker)
{
    EXPECT_EQ(pm::formatWith(pm::kPrimerDuplicate, "a.dll"),
              "There is more than one file named 'a.dll' in this list.\r\n\r\nPlease correct "
              "the selected items.");
    EXPECT_EQ(pm::formatWith("no marker", "x"), "no marker");
}

} // namespace
