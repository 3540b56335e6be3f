/*
 * Runs the interactive build command against a real document while fake windows and scripted
 * answers record what the user would see. In most tests a lambda takes the place of the build, so
 * the questions, the choice of a configuration, the building flag and the final output can be
 * checked without producing a setup. Two tests call the command without a lambda, and there the
 * real build runs as far as its pre-build program. The fixture ties document, answers and windows
 * together, and a test changes them before it starts the run. The last test leaves the command
 * aside and checks the path of the output file.
 */
#include "support/ScriptedAnswers.h"
#include "document/DocumentFixture.h"

#include "program/BuildInputs.h"
#include "program/InteractiveBuild.h"
#include "builder/pipeline/BuildWindows.h"
#include "builder/pipeline/CSetupBuilderGUI.h"
#include "project/build/CBuildConfig.h"
#include "document/CDesignDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using pm::test::DocumentFixture;
using pm::test::ScriptedAnswers;

// Each line is copied into an owned string, because a string_view does not keep its text alive and
// the tests read the lines after the build has returned.
class FakeLog : public pm::BuildLogWindow
{
public:
    bool Exists() const override { return true; }
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// Records the calls the command makes on its windows. Live lines end up in log, while text set in
// one piece ends up in outputText, so a test can tell by which of the two ways the output arrived.
class FakeWindows : public pm::BuildCommandWindows
{
public:
    void ShowOutputPane() override { ++shown; }
    pm::BuildLogWindow *OutputLog() override { return &log; }
    void ClearOutput() override { cleared = true; }
    void SetOutputText(std::string_view text) override { outputText = text; }
    CBuildConfig *SelectBuildConfiguration(CBuildConfigManager &configurations,
                                           std::string_view lastName) override
    {
        offeredLastName = lastName;
        // A negative choice plays the user cancelling the selection. Other values index the list
        // unchecked, so they must stay below the number of configurations. The manager keeps
        // ownership of the object returned.
        return choice < 0 ? nullptr : configurations.GetConfigs()[choice].get();
    }

    FakeLog log;
    int shown = 0;
    bool cleared = false;
    // Starts with a text no build writes, so that a pane never set differs from a pane set to an
    // empty text.
    std::string outputText = "previous text";
    int choice = 0;
    std::string offeredLastName;
};

// A document whose one configuration writes into the test's folder, with a
// build that writes two lines and answers with a chosen result.
struct BuildFixture
{
    BuildFixture()
    {
        // The new document must exist first: config() takes the front of a list that needs at
        // least one configuration.
        doc->OnNewDocument();
        // The folder ends in two slashes, and the tests expect them gone again: out// is opened as
        // out, and the setup file is out/setup.exe.
        config().m_OutputFolder = f.file("out") + "//";
        config().m_Filename = "setup.exe";
        std::filesystem::create_directories(f.file("out"));
    }
    // Calling this on an empty list is undefined, so a test that deletes the configurations must
    // not use it afterwards.
    CBuildConfig &config() { return *doc->m_Content.m_BuildConfigs.GetConfigs().front(); }
    int run()
    {
        // The lambda runs inside the command, between its questions and its clean-up. It notes
        // what it was handed, writes two lines through the builder and returns result, which the
        // command passes on to the caller.
        return pm::runInteractiveBuild(*doc, windows, [this](CSetupBuilderGUI &builder,
                                                             CPMR7BuildSettings &settings) {
            ++builds;
            builtConfig = settings.m_pBuildConfig;
            // Read here because the flag is back at 0 by the time the command returns.
            flagDuringBuild = doc->IsBuilding();
            builder.AddLine("> building");
            builder.AddLine("Done - 0 Error(s), 0 Warning(s)");
            // An empty std::function throws when called, and most tests leave it empty.
            if (duringBuild)
                duringBuild();
            return result;
        });
    }

    DocumentFixture f;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    ScriptedAnswers ui;
    // Declared after ui and therefore destroyed before it, so the scope never outlasts the object
    // it refers to.
    pm::ScopedUserInteraction scope{ui};
    FakeWindows windows;
    // Stays 0 when the command ends before it reaches the build.
    int builds = 0;
    int result = 0;
    int flagDuringBuild = 0;
    CBuildConfig *builtConfig = nullptr;
    std::function<void()> duringBuild;
};

TEST(InteractiveBuild, BuildsTheOnlyConfigurationWithTheOutputPane)
{
    BuildFixture b;
    EXPECT_EQ(b.run(), 0);
    EXPECT_EQ(b.builds, 1);
    // Compares addresses: the build must be handed the document's own object, not an equal copy.
    EXPECT_EQ(b.builtConfig, &b.config());
    EXPECT_EQ(b.flagDuringBuild, 1);
    EXPECT_EQ(b.doc->IsBuilding(), 0) << "the flag is cleared afterwards";
    EXPECT_EQ(b.windows.shown, 1);
    EXPECT_TRUE(b.windows.cleared);
    EXPECT_EQ(b.windows.log.lines,
              (std::vector<std::string>{"> building", "Done - 0 Error(s), 0 Warning(s)"}));
    EXPECT_EQ(b.windows.outputText, "previous text") << "lines went to the pane as they came";
    // No answer was scripted, yet the build ran, so an unscripted question counts as a Yes.
    ASSERT_EQ(b.ui.questions.size(), 1u);
    EXPECT_EQ(b.ui.questions[0].text, "Are you sure you want to start the build process?");
    EXPECT_EQ(b.ui.questions[0].caption, "Confirm");
    EXPECT_EQ(b.ui.openedDocuments, std::vector<std::string>{b.f.file("out")})
        << "the output folder opens after a successful build";
}

TEST(InteractiveBuild, EveryWayOutClearsTheBuildingFlag)
{
    const struct
    {
        const char *why;
        // Used up in the order the questions come: {true, false} confirms the build and then
        // refuses the second question.
        std::deque<bool> answers;
        int configurations; // 0 none, 2 two to choose from
        int choice;
        bool existingSetup;
        // In bytes. 2147483648 brings up the warning and one byte less does not; 4294967296 passes
        // without it once segment mode 4 is set.
        std::uint64_t projectSize;
        int segmentMode;
        bool builds;
        const char *lastQuestionCaption;
    } rows[] = {
        {"No to the confirmation", {false}, 1, 0, false, 0, 0, false, "Confirm"},
        {"no configuration", {}, 0, 0, false, 0, 0, false, "Confirm"},
        {"a cancelled choice", {}, 2, -1, false, 0, 0, false, "Confirm"},
        {"No to overwriting", {true, false}, 1, 0, true, 0, 0, false, "Output File Exists"},
        {"Yes to overwriting", {true, true}, 1, 0, true, 0, 0, true, "Output File Exists"},
        {"No to a 2 GB project", {true, false}, 1, 0, false, 2147483648ULL, 0, false, "Warning"},
        {"just under 2 GB", {true}, 1, 0, false, 2147483647ULL, 0, true, "Confirm"},
        {"2 GB in segments", {true}, 1, 0, false, 4294967296ULL, 4, true, "Confirm"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A new fixture for each row, so that no file, flag or question of one row reaches the
        // next.
        BuildFixture b;
        b.ui.answers = row.answers;
        if (row.configurations == 0)
            b.doc->m_Content.m_BuildConfigs.DeleteAllConfigs();
        if (row.configurations == 2) {
            auto second = std::make_unique<CBuildConfig>(b.doc.get());
            second->m_Name = "Release";
            b.doc->m_Content.m_BuildConfigs.GetConfigs().push_back(std::move(second));
        }
        b.windows.choice = row.choice;
        if (row.existingSetup)
            pm::test::writeBytes(b.f.file("out/setup.exe"), "the previous setup");
        if (row.projectSize > 0) {
            // The entry gets a size but no file on disk, so a project of 2 GB costs the test
            // nothing.
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_Size = row.projectSize;
            b.doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
        // config() needs at least one configuration, and the row with 0 has just deleted them.
        if (row.configurations != 0)
            b.config().m_SegmentSizeMode = row.segmentMode;

        // -1 means the command ended before the build; 0 is the result the lambda returned.
        EXPECT_EQ(b.run(), row.builds ? 0 : -1);
        EXPECT_EQ(b.builds, row.builds ? 1 : 0);
        EXPECT_EQ(b.doc->IsBuilding(), 0);
        // back() on an empty vector is undefined, hence the fatal check first.
        ASSERT_FALSE(b.ui.questions.empty());
        // The last caption also shows how far the command came: "Confirm" means that neither the
        // overwrite question nor the size warning followed.
        EXPECT_EQ(b.ui.questions.back().caption, row.lastQuestionCaption);
        if (row.existingSetup) {
            EXPECT_EQ(b.ui.questions.back().text,
                      "The file:\n\n" + b.f.file("out/setup.exe")
                          + "\n\nalready exists.  Do you want to overwrite it?");
            // The lambda writes no setup, so even after a Yes the old file must still hold its
            // bytes: the command itself may not delete it.
            EXPECT_EQ(pm::test::readBytes(b.f.file("out/setup.exe")), "the previous setup")
                << "the previous setup stays until a new one is complete";
        }
        if (row.configurations == 0) {
            ASSERT_EQ(b.ui.messages.size(), 1u);
            EXPECT_EQ(b.ui.messages[0].text, "Invalid project - no build configurations");
            EXPECT_EQ(b.ui.messages[0].caption, "Error");
        } else {
            EXPECT_TRUE(b.ui.messages.empty()) << "a No or a cancelled choice says nothing more";
        }
    }
}

TEST(InteractiveBuild, ChoosesAmongConfigurationsAndRemembersTheChoice)
{
    BuildFixture b;
    auto second = std::make_unique<CBuildConfig>(b.doc.get());
    second->m_Name = "Release";
    second->m_OutputFolder = b.f.file("out");
    b.doc->m_Content.m_BuildConfigs.GetConfigs().push_back(std::move(second));
    // Written in lower case on purpose of comparison: the windows are offered this text as it
    // stands, and after the choice the configuration's own spelling, Release, replaces it.
    b.doc->Workspace().m_CurrentBuildConfig = "release";
    b.windows.choice = 1;

    EXPECT_EQ(b.run(), 0);
    EXPECT_EQ(b.windows.offeredLastName, "release");
    EXPECT_EQ(b.builtConfig, b.doc->m_Content.m_BuildConfigs.GetConfigs()[1].get());
    EXPECT_EQ(b.doc->Workspace().m_CurrentBuildConfig, "Release");

    const struct
    {
        const char *name;
        int row;
    } preselect[] = {{"release", 1}, {"DEFAULT", 0}, {"missing", 0}, {"", 0}};
    // Names match without regard to case, so release finds row 1. A missing or empty name falls
    // back to row 0.
    for (const auto &p : preselect)
        EXPECT_EQ(pm::preselectedConfiguration(b.doc->m_Content.m_BuildConfigs, p.name), p.row) << p.name;
    // Now both rows are called Release, and RELEASE matches 0 and 1.
    b.doc->m_Content.m_BuildConfigs.GetConfigs()[0]->m_Name = "Release";
    EXPECT_EQ(pm::preselectedConfiguration(b.doc->m_Content.m_BuildConfigs, "RELEASE"), 1)
        << "of two equal names the last wins";
}

// Stop Build sets the running build's own flag; the document is not asked.
TEST(InteractiveBuild, StopBuildReachesTheRunningBuildsOwnFlag)
{
    BuildFixture b;
    EXPECT_FALSE(pm::stopRunningBuild()) << "no build runs";
    // Both start at the opposite of what is expected, so the test also fails if the lambda never
    // runs.
    bool before = true;
    bool after = false;
    pm::runInteractiveBuild(*b.doc, b.windows, [&](CSetupBuilderGUI &builder,
                                                  CPMR7BuildSettings &) {
        before = builder.IsCancelled();
        EXPECT_TRUE(pm::stopRunningBuild());
        after = builder.IsCancelled();
        EXPECT_EQ(b.doc->IsBuilding(), 1) << "the document's flag is the windows' matter";
        return 1000;
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_FALSE(pm::stopRunningBuild()) << "the build has ended";
}

// Stop Build, chosen while the build waits for its program before the build,
// ends that program with its process group: the build ends stopped at once,
// the program does not run to its end.
TEST(InteractiveBuild, StopBuildEndsTheProgramTheBuildWaitsFor)
{
    namespace fs = std::filesystem;
    BuildFixture b;
    // The script leaves a sleeping child in the background, so ending the shell alone would not
    // empty the process group. It writes its process id before it creates started, which makes the
    // id readable as soon as that file exists. The file finished appears only if the script
    // outlives its own sleep.
    const std::string program = b.f.file("before.sh");
    // Left alone, the program ends by itself after a minute.
    pm::test::writeBytes(program, "#!/bin/sh\n"
                                  "(sleep 60) &\n"
                                  "echo $$ > '" + b.f.file("before.pid") + "'\n"
                                  ": > '" + b.f.file("started") + "'\n"
                                  "sleep 60\n"
                                  ": > '" + b.f.file("finished") + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    b.config().m_PreBuildProg = program;
    b.config().m_PreBuildWait = 1;
    // The window's pump delivers the command once the program runs.
    bool stopped = false;
    // Called again and again while the build waits. It does nothing until started exists, and
    // after a successful stop the flag keeps it from sending another.
    b.ui.onResponsive = [&] {
        if (!stopped && fs::exists(b.f.file("started")))
            stopped = pm::stopRunningBuild();
    };
    // Without a build function the real build runs, and 1000 is its result for a cancelled build.
    EXPECT_EQ(pm::runInteractiveBuild(*b.doc, b.windows), 1000);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(fs::exists(b.f.file("finished"))) << "the build waited for its program";
    // The shell's process id serves as the group's id, which holds if the program was started as
    // leader of its own group. atoi gives 0 for text that is no number, and the next check stops
    // there.
    const int group = std::atoi(pm::test::readBytes(b.f.file("before.pid")).c_str());
    ASSERT_GT(group, 0);
    EXPECT_TRUE(pm::test::processGroupEnds(group));
    const auto &lines = b.windows.log.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error 1000: Build cancelled by user"),
              lines.end());
}

// What the program before the build writes shows in the Output pane among
// the build's other lines, right after the line that names the program.
TEST(InteractiveBuild, TheProgramBeforeTheBuildWritesIntoTheOutputPane)
{
    namespace fs = std::filesystem;
    BuildFixture b;
    const std::string program = b.f.file("before.sh");
    // One line goes to standard output and one to standard error, and both must reach the pane.
    pm::test::writeBytes(program, "#!/bin/sh\necho 'sources prepared'\necho 'one warning' >&2\n");
    fs::permissions(program, fs::perms::owner_all);
    b.config().m_PreBuildProg = program;
    b.config().m_PreBuildWait = 1;
    (void)pm::runInteractiveBuild(*b.doc, b.windows);
    const auto &lines = b.windows.log.lines;
    const auto ran = std::find(lines.begin(), lines.end(), "Running pre-build program: " + program);
    // Counts the naming line and the two lines after it. If the naming line is missing, ran equals
    // end() and the distance is 0, so the test stops before it forms ran + 1.
    ASSERT_GE(std::distance(ran, lines.end()), 3) << ::testing::PrintToString(lines);
    std::vector<std::string> written(ran + 1, ran + 3);
    // The two streams may arrive in either order, so the lines are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"one warning", "sources prepared"}));
}

// The build works on its own copy of the configuration (the pipeline's tests
// show the project's stays as it was); nothing is restored afterwards.
TEST(InteractiveBuild, TheCollectedLogIsShownAndASecondBuildReturnsAtOnce)
{
    BuildFixture b;
    // With this preference off the lines are collected and set as one text at the end, each closed
    // by a carriage return and line feed, and the log stays empty.
    b.doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 0;
    // Switched on so that a folder left unopened can be put down to the failed result and not to
    // the preference.
    b.doc->Workspace().m_Preferences.m_OpenFolderAfterBuild = 1;
    b.result = 2050;
    b.duringBuild = [&b] {
        // A second Build command from the pump returns at once.
        EXPECT_EQ(pm::runInteractiveBuild(*b.doc, b.windows), -1);
    };
    EXPECT_EQ(b.run(), 2050);
    EXPECT_EQ(b.builds, 1);
    EXPECT_EQ(b.builtConfig, &b.config()) << "the build is handed the chosen configuration";
    EXPECT_TRUE(b.windows.log.lines.empty());
    EXPECT_EQ(b.windows.outputText, "> building\r\nDone - 0 Error(s), 0 Warning(s)\r\n");
    EXPECT_TRUE(b.ui.openedDocuments.empty()) << "a failed build opens no folder";

    BuildFixture many;
    many.doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 0;
    pm::runInteractiveBuild(*many.doc, many.windows, [](CSetupBuilderGUI &builder,
                                                       CPMR7BuildSettings &) {
        for (int i = 0; i < 250; ++i)
            builder.AddLine("> line");
        return 0;
    });
    EXPECT_EQ(many.ui.responsiveCalls, 151) << "collected lines pump from the 100th on";

    BuildFixture refused;
    refused.doc->Workspace().m_Preferences.m_ReportStatusDuringBuild = 0;
    refused.ui.answers = {false};
    refused.run();
    // The user refused, so no line was collected, and the empty text still replaced "previous
    // text".
    EXPECT_EQ(refused.windows.outputText, "") << "the pane's text is replaced also without a build";
}

} // namespace

TEST(InteractiveBuild, TheOutputFileIsLookedForWhereTheBuildWritesIt)
{
    // The build takes a relative output folder below the project's folder
    // (never the folder the program was started in) and keeps the project's
    // folder whole whatever its name holds; the question before overwriting
    // must name that very file.
    BuildFixture b;
    // On this platform a backslash is an ordinary character in a file name, so My\Project is one
    // folder and must come through unsplit.
    const std::string project = b.f.file("My\\Project") + "/setup.pmr";
    b.doc->SetPathName(pm::HostPath::fromNative(project));
    struct Row
    {
        std::string folder;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"rel\\out\\", b.f.file("My\\Project") + "/rel/out/setup.exe"},
        {"rel/out", b.f.file("My\\Project") + "/rel/out/setup.exe"},
        // A Windows drive is no folder here, wherever the program started.
        {"C:\\Output\\", "/C:\\Output\\setup.exe"},
        {b.f.file("out") + "//", b.f.file("out/setup.exe")},
        {b.f.file("My\\Project") + "\\Output", b.f.file("My\\Project") + "/Output/setup.exe"},
    };
    for (const Row &row : rows) {
        b.config().m_OutputFolder = row.folder;
        EXPECT_EQ(pm::interactiveOutputPath(*b.doc, b.config()).native(), row.expected) << row.folder;
    }
}
