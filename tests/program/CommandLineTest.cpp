/*
 * Feeds argument lists to the command line parser and checks the fields it fills, what applying
 * them does to an application object, the texts for usage and unknown options, and the exit status
 * made from a result. The path tests use the real working folder, and the last one builds a folder
 * tree with a link, because its answers depend on what the file system holds.
 */
#include "program/CommandLine.h"
#include "project/shell/DesignApplication.h"
#include "platform/HostFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(CommandLine, ExitStatusIsLowByteButNeverZeroForFailure)
{
    // The status is the low byte of the result, except that a nonzero result whose low byte is 0
    // becomes 1. So -3 gives 256 - 3 = 253 and 1000 gives 1000 - 3 * 256 = 232, while 256 and -256
    // would look like success and give 1.
    const struct
    {
        int result;
        int status;
    } rows[] = {
        {0, 0}, {-3, 253}, {-4, 252}, {-5, 251}, {1000, 232}, {256, 1}, {-256, 1}, {2001, 209},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::exitStatusFor(row.result), row.status) << "result " << row.result;
}

TEST(CommandLine, BuildSwitchesAreReadOnlyInUnattendedMode)
{
    const auto cl = pm::parseCommandLine(
        {"p.pmr", "/build", "/CONFIG:Release", "/STDOUT", "/LOG:out.txt", "/CONST:c.xml"});
    EXPECT_TRUE(cl.build);
    EXPECT_EQ(cl.projectFile.native(), "p.pmr");
    EXPECT_EQ(cl.configName, "Release");
    EXPECT_TRUE(cl.toStdout);
    EXPECT_EQ(cl.logFile.native(), "out.txt");
    EXPECT_EQ(cl.constantsFile.native(), "c.xml");

    pm::HeadlessApplication app;
    pm::applyCommandLine(cl, app);
    EXPECT_TRUE(app.m_unattended);
    EXPECT_TRUE(app.m_standardOutput);
    EXPECT_TRUE(app.IsLogging());
    EXPECT_EQ(app.m_logFile.native(), "out.txt");
    EXPECT_EQ(app.m_constantsFile.native(), "c.xml");
    EXPECT_EQ(app.m_configName, "Release");

    const auto interactive = pm::parseCommandLine({"p.pmr", "/CONFIG:Release", "/STDOUT"});
    // Uses the application that the unattended run has already set up, so this also shows that
    // applying an interactive command line clears the flags and the logging left from before.
    pm::applyCommandLine(interactive, app);
    EXPECT_FALSE(app.m_unattended);
    EXPECT_FALSE(app.m_standardOutput);
    EXPECT_FALSE(app.IsLogging());
    EXPECT_FALSE(interactive.build);
    EXPECT_TRUE(interactive.configName.empty());
    EXPECT_FALSE(interactive.toStdout);
}

TEST(CommandLine, StdoutSwitchIsExactAndRegistryInitAnywhere)
{
    EXPECT_TRUE(pm::parseCommandLine({"p.pmr", "/BUILD", "/stdout"}).toStdout);
    // The switch is found behind a project path and another switch, so it needn't come first.
    EXPECT_TRUE(pm::parseCommandLine({"p.pmr", "/BUILD", "/RegistryInit"}).registryInit);
}

TEST(CommandLine, SwitchesAndProjectPaths)
{
    struct Row
    {
        std::vector<std::string> args;
        std::string project;
        bool build;
        bool toStdout;
        std::string log, config, constants;
        const char *why;
    };
    // Only a whole word or a known prefix with a colon makes a switch, so other words that begin
    // with a slash are taken as paths. For a repeated switch the first one decides even when its
    // value is empty: "/LOG:" followed by "/LOG:b.txt" leaves no log. The registry row drops
    // "/BUILD" and "/STDOUT" though they stand on either side of it, but still takes the project.
    const Row rows[] = {
        {{"/home/u/p.pmr", "/BUILD"}, "/home/u/p.pmr", true, false, "", "", "",
         "an absolute path is a project, not a switch"},
        {{"/BUILDX", "/BUILD"}, "/BUILDX", true, false, "", "", "", "a longer word is a path"},
        {{"p.pmr", "/stdout", "/Build"}, "p.pmr", true, true, "", "", "", "switches ignore case"},
        {{"p.pmr", "/BUILD", "/LOG:a.txt", "/LOG:b.txt"}, "p.pmr", true, false, "a.txt", "", "",
         "the first log switch wins"},
        {{"p.pmr", "/BUILD", "/LOG:", "/LOG:b.txt"}, "p.pmr", true, false, "", "", "",
         "a first log switch without a value means no log"},
        {{"p.pmr", "/BUILD", "/config:Beta Two", "/CONST:/c/k.ini"}, "p.pmr", true, false, "",
         "Beta Two", "/c/k.ini", "values are verbatim"},
        {{"/BUILD", "/REGISTRYINIT", "/STDOUT", "p.pmr"}, "p.pmr", false, false, "", "", "",
         "an initialisation run reads no build switch"},
        {{"a.pmr", "b.pmr", "/BUILD"}, "a.pmr", true, false, "", "", "", "the first path is the project"},
        {{"--version", "-build", "/BUILD"}, "", true, false, "", "", "",
         "a dash is no switch, and an option is no project"},
    };
    for (const Row &row : rows) {
        const pm::CommandLine cl = pm::parseCommandLine(row.args);
        EXPECT_EQ(cl.projectFile.native(), row.project) << row.why;
        EXPECT_EQ(cl.build, row.build) << row.why;
        EXPECT_EQ(cl.toStdout, row.toStdout) << row.why;
        EXPECT_EQ(cl.logFile.native(), row.log) << row.why;
        EXPECT_EQ(cl.configName, row.config) << row.why;
        EXPECT_EQ(cl.constantsFile.native(), row.constants) << row.why;
    }
}

// An argument that begins with a dash is an option: the ones the usage lists,
// or an unknown one that stops the run; either way it is never the project.
TEST(CommandLine, DashOptionsAreKnownOrUnknownButNeverAProject)
{
    struct Row
    {
        std::vector<std::string> args;
        bool help, version;
        std::string unknown, project;
        const char *why;
    };
    // Options don't end the reading, and one result can carry several answers: "--HELP" with
    // "--help" sets both the unknown option and the help flag, and "-h" leaves the project in
    // place. Choosing between them is left to the caller. Only the first unknown option is kept.
    const Row rows[] = {
        {{"--help"}, true, false, "", "", "the long help option"},
        {{"-h", "p.pmr"}, true, false, "", "p.pmr", "the short help option beside a project"},
        {{"/?"}, true, false, "", "", "the slash form of help"},
        {{"--version"}, false, true, "", "", "the version option"},
        {{"--frobnicate"}, false, false, "--frobnicate", "", "an unknown option is no project"},
        {{"p.pmr", "/BUILD", "-build", "--x"}, false, false, "-build", "p.pmr",
         "the first unknown option is the one told"},
        {{"--HELP", "--help"}, true, false, "--HELP", "", "options are exact, case and all"},
        {{"-"}, false, false, "-", "", "a dash alone is no project"},
        {{"./-p.pmr"}, false, false, "", "./-p.pmr", "a path names a file that begins with a dash"},
    };
    for (const Row &row : rows) {
        const pm::CommandLine cl = pm::parseCommandLine(row.args);
        EXPECT_EQ(cl.showHelp, row.help) << row.why;
        EXPECT_EQ(cl.showVersion, row.version) << row.why;
        EXPECT_EQ(cl.unknownOption, row.unknown) << row.why;
        EXPECT_EQ(cl.projectFile.native(), row.project) << row.why;
    }
}

TEST(CommandLine, UsageListsEveryOptionAndAnUnknownOneIsNamed)
{
    const std::string usage = pm::usageText();
    // The version line is matched only up to "show ", so the words after it may change.
    for (const char *line : {"       pellmoor /? | --help | -h\n", "       pellmoor --version\n",
                             "  /?, --help, -h  show this text", "  --version       show "})
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\n" << usage;
    EXPECT_EQ(pm::unknownOptionText("--frobnicate"),
              "pellmoor: unknown option \"--frobnicate\"; \"pellmoor --help\" shows the "
              "options.\n");
    EXPECT_NE(pm::kUsageExitStatus, 0);
}

TEST(CommandLine, RelativeArgumentsAreShownFromTheWorkingFolder)
{
    std::string folder;
    ASSERT_TRUE(pm::currentFolder(folder));
    auto absolute = [](const char *path) {
        return pm::absoluteArgumentPath(pm::HostPath::fromNative(path)).native();
    };
    EXPECT_EQ(absolute("/x/p.pmr"), "/x/p.pmr");
    // The ".." stays here: this function only puts the folder in front, unlike
    // projectArgumentPath() in the next test.
    EXPECT_EQ(absolute("sub/../p.pmr"), folder + "/sub/../p.pmr");
    EXPECT_EQ(absolute("a\\b\\p.pmr"), folder + "/a\\b\\p.pmr") << "a \"\\\" is part of a name";
}

// The project a command line names is taken without "." and "..", so its
// folder (where its files are found, and what the setup records) is named
// one way wherever the run starts. A ".." after a link leads where the
// system takes it; a path whose folder is not there stays as given.
TEST(CommandLine, TheProjectPathIsTakenWithoutDotsAsTheSystemFindsIt)
{
    namespace fs = std::filesystem;
    pm::test::TempDir dir;
    fs::create_directories(dir.file("work/sub/inner"));
    fs::create_directory_symlink(dir.file("work/sub/inner"), dir.file("work/link"));
    // Declared after dir and so destroyed before it: the temporary folder outlives the object that
    // made it the working folder.
    const pm::test::ScopedWorkingDirectory there(dir.file("work"));
    std::string folder;
    // Asked for after the change of folder, so the expected paths use the system's own spelling of
    // it.
    ASSERT_TRUE(pm::currentFolder(folder));
    // The link leads to work/sub/inner, so "link/.." is work/sub and the project is sub/p.pmr;
    // striking out "link/.." as text would wrongly give p.pmr in work itself. "gone" doesn't
    // exist, so its path keeps the dots. In the backslash row the dots are part of one file name
    // and not a step upwards.
    const struct
    {
        std::string given;
        std::string taken;
    } rows[] = {
        {"p.pmr", folder + "/p.pmr"},
        {"sub/../p.pmr", folder + "/p.pmr"},
        {"./sub/./p.pmr", folder + "/sub/p.pmr"},
        {"../work/p.pmr", folder + "/p.pmr"},
        {folder + "//sub/../p.pmr", folder + "/p.pmr"},
        {"link/../p.pmr", folder + "/sub/p.pmr"},
        {"a\\..\\p.pmr", folder + "/a\\..\\p.pmr"},
        {"gone/../p.pmr", folder + "/gone/../p.pmr"},
        {"/x/p.pmr", "/x/p.pmr"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::projectArgumentPath(pm::HostPath::fromNative(row.given)).native(), row.taken)
            << row.given;
}
