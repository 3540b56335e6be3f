/*
 * Exercises the rules behind the project settings dialogs as plain function calls, with no window
 * open. The naming and path rules answer with a text: an empty string means the input is accepted,
 * anything else is the exact message, so the tests compare whole sentences. Where a rule depends
 * on the project's state, a test first fills a small variable or configuration manager, or passes
 * a folder lister of its own, and then asks the rule. The file facts are the part that touches the
 * disk, inside the sandbox folder.
 */
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "project/build/CBuildConfigManager.h"
#include "project/variables/CSessionVariableManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Stores each name with the same value "v", on which no expectation here depends. The number is
// the variable's type: the tests below use 10 for custom variables, and 1 and 2 for kinds that are
// not custom.
void addVariables(CSessionVariableManager &variables,
                  std::initializer_list<std::pair<const char *, int>> list)
{
    for (const auto &[name, type] : list)
        variables.SetVariable(name, "v", type);
}

TEST(SessionVariableNames, NewNameTakesTheFirstFreeCounter)
{
    struct Case
    {
        std::initializer_list<std::pair<const char *, int>> taken;
        const char *expected;
    };
    // The plain name is tried before the numbered ones, and the lowest gap wins, not the highest
    // number plus one: with the plain name, _1 and _3 taken, the answer is _2. Variables of types
    // 1 and 2 block a name just as custom ones do.
    const Case cases[] = {
        {{}, "%CustomVar%"},
        {{{"%CustomVar_1%", 10}}, "%CustomVar%"},
        {{{"%CustomVar%", 10}}, "%CustomVar_1%"},
        {{{"%CustomVar%", 10}, {"%CustomVar_1%", 10}}, "%CustomVar_2%"},
        {{{"%CustomVar%", 1}, {"%CustomVar_1%", 2}, {"%CustomVar_3%", 10}}, "%CustomVar_2%"},
        // Names compare exactly: another case is another name.
        {{{"%customvar%", 10}}, "%CustomVar%"},
    };
    for (const Case &c : cases) {
        // A fresh manager for each row, so that the names taken in one row do not count in the
        // next.
        CSessionVariableManager variables;
        addVariables(variables, c.taken);
        EXPECT_EQ(pm::newCustomVariableName(variables), c.expected);
    }
}

TEST(SessionVariableNames, NamesAreTrimmedBeforeTheyAreChecked)
{
    CSessionVariableManager variables;
    addVariables(variables, {{"%ProductName%", 1}, {"%Mine%", 10}, {"%Other%", 10}});
    // A new variable and a renamed one are refused with different texts for the same clash: this
    // longer one belongs to the new variable, while a rename gets its first sentence alone.
    const std::string exists =
        "That session variable already exists. Choose a different variable name.";
    const std::string empty = "The session variable name cannot be empty.";
    // New variables.
    EXPECT_EQ(pm::newSessionVariableProblem(variables, "%New%"), "");
    EXPECT_EQ(pm::newSessionVariableProblem(variables, "%Mine%"), exists);
    // The blanks and the tab fall away before the comparison, so this is "%Mine%" again. Three
    // spaces likewise shrink to nothing and count as an empty name.
    EXPECT_EQ(pm::newSessionVariableProblem(variables, "  %Mine%\t"), exists);
    EXPECT_EQ(pm::newSessionVariableProblem(variables, ""), empty);
    EXPECT_EQ(pm::newSessionVariableProblem(variables, "   "), empty);
    // Constants: only an empty name is refused.
    EXPECT_EQ(pm::newConstantProblem("%Mine%"), "");
    EXPECT_EQ(pm::newConstantProblem(" \t"), "The constant name cannot be empty.");
    // Rename.
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", "%Mine%"), "");
    // A variable does not clash with itself: its own name, also with blanks around it, is accepted
    // as a rename. The name of another variable is refused, be that one custom or not.
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", " %Mine% "), "");
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", "%Renamed%"), "");
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", " %Other% "),
              "That session variable already exists.");
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", "%ProductName%"),
              "That session variable already exists.");
    EXPECT_EQ(pm::renameSessionVariableProblem(variables, "%Mine%", "  "), empty);
    // Both ends lose blanks, tabs and line ends, while the blank between the letters stays.
    EXPECT_EQ(pm::trimBlanks(" \t a b \r\n"), "a b");
}

TEST(SessionVariableNames, CategoriesAndWhatMayBeRemoved)
{
    // Types map to category positions: 1 to 0, 2 to 1 and 10 to 2. A type outside these, such as 0
    // or 3, gives -1 and so belongs to no category.
    EXPECT_EQ(pm::sessionVariableCategory(1), 0);
    EXPECT_EQ(pm::sessionVariableCategory(2), 1);
    EXPECT_EQ(pm::sessionVariableCategory(10), 2);
    EXPECT_EQ(pm::sessionVariableCategory(0), -1);
    EXPECT_EQ(pm::sessionVariableCategory(3), -1);
    EXPECT_STREQ(pm::sessionVariableCategoryCaption(1), "Folder Defaults");

    CSessionVariableManager variables;
    addVariables(variables, {{"%ProductName%", 1}, {"%M%", 10}});
    EXPECT_TRUE(pm::canRemoveOrRenameVariable(variables, "%M%"));
    EXPECT_FALSE(pm::canRemoveOrRenameVariable(variables, "%ProductName%"));
    EXPECT_FALSE(pm::canRemoveOrRenameVariable(variables, "Custom"));
    // "Custom" was not added as a variable, and it is answered as a category. The last argument
    // picks the wording: false speaks of removing, true of renaming.
    EXPECT_EQ(pm::removeOrRenameProblem(variables, "Custom", false),
              "Categories cannot be removed.");
    EXPECT_EQ(pm::removeOrRenameProblem(variables, "Custom", true),
              "Categories cannot be renamed.");
    EXPECT_EQ(pm::removeOrRenameProblem(variables, "%ProductName%", false),
              "Only custom session variables can be removed.");
    EXPECT_EQ(pm::removeOrRenameProblem(variables, "%ProductName%", true),
              "Only custom session variables can be renamed.");
    EXPECT_EQ(pm::removeOrRenameProblem(variables, "%M%", true), "");
}

TEST(AdvancedOptions, IconPathChecks)
{
    const std::string slash = "Icon path cannot end in a slash (\"\\\").";
    const std::string shortPath = "Icon path must be at least three characters.";
    // The drive root "C:\" ends in a slash and is still accepted at exactly three characters,
    // while "C:\Icons\" is refused for its slash. "C:" and the empty path fall under the length
    // rule. "setup.ico" is long enough and has no slash at its end, but names no folder, which
    // leaves the general message.
    const struct
    {
        const char *path;
        std::string expected;
    } cases[] = {
        {"C:\\", ""},
        {"C:\\Icons\\", slash},
        {"C:", shortPath},
        {"", shortPath},
        {"%AppFolder%\\setup.ico", ""},
        {"C:\\Icons\\setup.ico", ""},
        {"setup.ico", "Invalid path."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm::iconPathProblem(c.path), c.expected) << c.path;
    EXPECT_TRUE(pm::privilegeLevelNeedsWarning(0));
    EXPECT_TRUE(pm::privilegeLevelNeedsWarning(1));
    EXPECT_FALSE(pm::privilegeLevelNeedsWarning(2));
    EXPECT_TRUE(pm::startSilentlyEnabled(true));
    EXPECT_FALSE(pm::customIconFieldsEnabled(false));
}

TEST(LogFiles, TheNameMustHoldAFolderWhileLoggingIsOn)
{
    const std::string refused =
        "Your log file name must specify a full path, such as %AppFolder%\\logfile.txt.";
    // While logging is on, a bare file name is refused, and so is an empty one. With logging off
    // the same empty name passes.
    EXPECT_EQ(pm::logFileNameProblem(true, "logfile.txt"), refused);
    EXPECT_EQ(pm::logFileNameProblem(true, ""), refused);
    EXPECT_EQ(pm::logFileNameProblem(true, "%AppFolder%\\logfile.txt"), "");
    EXPECT_EQ(pm::logFileNameProblem(false, ""), "");
    EXPECT_TRUE(pm::logFieldsEnabled(true));
    EXPECT_FALSE(pm::logFieldsEnabled(false));
}

TEST(ProjectFileFacts, UnsavedMissingAndLargeFiles)
{
    // An empty path stands for a project that was not saved yet, and the same words then fill the
    // name, the size and the date.
    const pm::ProjectFileFacts unsaved = pm::projectFileFacts("");
    EXPECT_EQ(unsaved.fileName, "Unsaved Document");
    EXPECT_EQ(unsaved.size, "Unsaved Document");
    EXPECT_EQ(unsaved.lastAccessed, "Unsaved Document");

    // Nothing is created at this path. The name is still given in full, while the size reads "0"
    // and the dates "Unknown".
    const std::string missing = pm::test::sandboxRoot() + "/gone.pmr";
    const pm::ProjectFileFacts gone = pm::projectFileFacts(missing);
    EXPECT_EQ(gone.fileName, missing);
    EXPECT_EQ(gone.size, "0");
    EXPECT_EQ(gone.created, "Unknown");
    EXPECT_EQ(gone.lastWritten, "Unknown");

    // A project file of 5 GB (sparse) shows its whole size.
    pm::test::ScopedEnv tz("TZ", "UTC");
    const std::string large = pm::test::sandboxRoot() + "/large.pmr";
    const int fd = ::open(large.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data, so the test needs hardly any disk space. The
    // length lies above 4294967295, the largest unsigned 32-bit number: a size cut to 32 bits
    // would read 705032704 here.
    ASSERT_EQ(::ftruncate(fd, 5000000000LL), 0);
    ::close(fd);
    // utimes takes the access time first and the modification time second. 366 days after the
    // start of 1970, a year of 365 days, is 2 January 1971; 3723 seconds are 1 hour, 2 minutes and
    // 3 seconds. The zone is fixed to UTC above, so the texts do not depend on the machine's own
    // zone.
    const struct timeval times[2] = {{86400 * 366, 0}, {3723, 0}};
    ASSERT_EQ(::utimes(large.c_str(), times), 0);
    const pm::ProjectFileFacts facts = pm::projectFileFacts(large);
    EXPECT_EQ(facts.size, "5000000000");
    EXPECT_EQ(facts.lastWritten, "Thursday, January 01, 1970 - 01:02:03");
    EXPECT_EQ(facts.lastAccessed, "Saturday, January 02, 1971 - 00:00:00");
    ::unlink(large.c_str());
}

TEST(NamingRules, BuildConfigurationsAndDependencyModules)
{
    CBuildConfigManager configs;
    configs.AddConfig("Release");
    configs.AddConfig("Übung");
    EXPECT_EQ(pm::newBuildConfigProblem(configs, ""), "Build configuration name cannot be empty.");
    EXPECT_EQ(pm::newBuildConfigProblem(configs, "release"),
              "That build configuration name is already used. Pick a unique name.");
    // Letter case as the program's one case rule takes it, accents too.
    EXPECT_EQ(pm::newBuildConfigProblem(configs, "übung"),
              "That build configuration name is already used. Pick a unique name.");
    EXPECT_EQ(pm::newBuildConfigProblem(configs, "Debug"), "");

    EXPECT_EQ(pm::newDependencyModuleProblem(""), "Dependency module name cannot be empty.");
    // A name of blanks alone counts as empty, while a leading dot and a blank inside a name are
    // accepted.
    EXPECT_EQ(pm::newDependencyModuleProblem("  "), "Dependency module name cannot be empty.");
    EXPECT_EQ(pm::newDependencyModuleProblem(".NET 4.8"), "");
}

// A new theme's name is taken when a themes folder holds what Windows takes
// for the same name: the folders are listed, and each name they hold is
// compared as Windows compares a folder's name with the one asked for.
TEST(NamingRules, ANewThemeNameIsTakenAsWindowsTakesAFoldersName)
{
    // The folders and what they hold, keyed by paths without a separator at the end. Files count
    // like folders, which "notes.txt" shows.
    const std::map<std::string, std::vector<std::string>> held = {
        {"/p/Themes", {"Blue", "Blåbær", "Default"}},
        {"/c/Themes", {"Green", "a:b", "notes.txt"}},
        {"/u/Themes", {"Mine"}},
    };
    // Answers by exact key and gives an empty list for a folder it does not know. A path that
    // still carries its separator finds nothing here, so the rule has to strip it first, or "Blue"
    // and "Green" would pass as free.
    const auto names = [&](const std::string &folder) {
        const auto found = held.find(folder);
        return found == held.end() ? std::vector<std::string>{} : found->second;
    };
    // The paths end in a slash, a backslash and no separator, and each form is covered by a name
    // that one folder alone holds.
    const std::vector<std::string> folders = {"/p/Themes/", "/c/Themes\\", "/u/Themes"};
    const std::string taken = "A theme with that name already exists. Choose a unique theme name.";
    const std::string none;
    const std::string characters = "Theme name cannot contain characters: \\/:*?\"<>|";
    // The problem member is a reference, so the strings it names are declared before the table and
    // outlive it. "Default. ." loses its dots and spaces at the end and becomes "Default", whereas
    // " Default" keeps its leading space and is a new name. "a:b" is held by a folder and so is
    // taken; "x:y" is held by none and reaches the character test.
    const struct
    {
        const char *name;
        const std::string &problem;
        const char *why;
    } cases[] = {
        {"Blue", taken, "the program's themes"},
        {"Green", taken, "the common themes"},
        {"Mine", taken, "the author's own themes"},
        {"notes.txt", taken, "a file of that name"},
        {"default", taken, "another letter case"},
        {"DEFAULT", taken, "another letter case"},
        {"BLÅBÆR", taken, "accented letters in another case"},
        {"Default.", taken, "a dot at the end, which Windows leaves off"},
        {"Default ", taken, "a space at the end, which Windows leaves off"},
        {"Default. .", taken, "dots and spaces at the end"},
        {"   ", taken, "nothing but spaces: the themes folder itself"},
        {"...", taken, "nothing but dots: the themes folder itself"},
        {"a:b", taken, "the existence test comes before the character test"},
        {"x:y", characters, "a character Windows refuses in a name"},
        {"Red", none, "a name no folder holds"},
        {"Corporate Blue", none, "a name with a space, like a real theme's"},
        {"Acme Inc", none, "a company's name"},
        {"Übersee Grün", none, "letters beyond ASCII"},
        {" Default", none, "spaces before a name are part of it"},
        {"Defaults", none, "a longer name"},
    };
    for (const auto &c : cases) {
        // The quotes make spaces at either end of a name visible in a failure's trace.
        SCOPED_TRACE(std::string("\"") + c.name + "\": " + c.why);
        EXPECT_EQ(pm::newThemeNameProblem(c.name, folders, names), c.problem);
    }
    EXPECT_EQ(pm::newThemeNameProblem("", folders, names), "Theme name cannot be empty.");
    // An empty entry means that there is no such folder. "Mine" is held by /u/Themes alone, so
    // without that folder it becomes free.
    EXPECT_EQ(pm::newThemeNameProblem("Mine", {"/p/Themes", "/c/Themes", ""}, names), "")
        << "without the author's folder";
    // The caption is picked from the problem's text: a name already taken has its own title, the
    // other two problems share "Notice".
    EXPECT_EQ(pm::newThemeNameCaption(taken), "Theme Already Exists");
    EXPECT_EQ(pm::newThemeNameCaption(characters), "Notice");
    EXPECT_EQ(pm::newThemeNameCaption("Theme name cannot be empty."), "Notice");
}

} // namespace
