#include "builder/pipeline/CSetupBuilderBase.h"
#include "builder/executable/CSetupBuilderReceiver.h"
#include "builder/pipeline/SetupBuilderUnattended.h"
#include "builder/steps/CBuildTimeFolderRefExpander.h"
#include "builder/steps/SetupImageConverter.h"
#include "tests/support/RecordingBuilder.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "fixtures/ImageFixtures.h"
#include "foundation/images/ImageFiles.h"
#include "platform/HostFile.h"
#include "platform/PrivateFolder.h"

#include "document/CDesignDoc.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "../document/DocumentFixture.h"
#include "tests/builder/DocumentBuild.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build's own step table with every step recorded: a test acts inside
// a step with a hook; the steps the test runs for real (`perform`) are those
// a test never stands in for, and those a derived recorder adds.
class StepRecorder : public pm::test::RecordingBuilder
{
public:
    using Hook = std::function<int()>;
    std::vector<std::string> steps;
    std::map<std::string, Hook> hooks;

    StepRecorder()
    {
        for (const pm::BuildStep &real : pm::buildSteps())
            table.push_back({real.name, &StepRecorder::recorded, real.timed});
        SetSteps(table);
    }

    int step(const std::string &name)
    {
        steps.push_back(name);
        auto hook = hooks.find(name);
        return hook == hooks.end() ? perform(name) : hook->second();
    }
    // What the step does here: the build's own for the build programs, the
    // progress range, the configuration and error checks and the commit;
    // nothing for the others.
    virtual int perform(const std::string &name)
    {
        static const std::set<std::string> alwaysReal = {
            "run the before-build program", "set the progress range",
            "check the configuration",      "stop after error lines",
            "commit the setup",             "run the after-build program"};
        return alwaysReal.contains(name) ? runReal(name) : 0;
    }
    // The build's own step of that name.
    int runReal(const std::string &name)
    {
        for (const pm::BuildStep &real : pm::buildSteps())
            if (name == real.name)
                return real.run(Context(), *this);
        ADD_FAILURE() << "no step " << name;
        return 0;
    }
    bool cancelCheck(int &result) { return pm::CancelCheck(*this, result); }
    const CSetupFileDataList &archiveFiles() const { return Context().project.m_ArchiveFiles; }

private:
    static int recorded(pm::BuildContext &, pm::BuildReporter &reporter)
    {
        auto &recorder = static_cast<StepRecorder &>(reporter);
        return recorder.step(recorder.RunningStep());
    }
    std::vector<pm::BuildStep> table;
};

class BuildPipeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc = fixture.makeDocument();
        doc->OnNewDocument();
        ASSERT_FALSE(doc->m_Content.m_BuildConfigs.GetConfigs().empty());
        config = doc->m_Content.m_BuildConfigs.GetConfigs().front().get();
        config->m_OutputFolder = fixture.file("out");
        fs::create_directories(config->m_OutputFolder);
        doc->Workspace().m_Preferences.m_TempFilesFolder = fixture.file("temp");
        settings.m_pBuildConfig = config;
        builder.SetClock(clock);
    }

    // Builds the project with `recorder`, which stops before the archive:
    // the temporary build folder the build took.
    std::string temporaryBuildFolder(StepRecorder &recorder)
    {
        std::string used;
        recorder.hooks["initialise the archive"] = [&] {
            used = recorder.GetTempBuildFolder();
            return 0;
        };
        EXPECT_EQ(pm::test::buildDocument(recorder, *doc, &settings), 0)
            << recorder.lines.back();
        return used;
    }

    std::vector<std::string> tail(std::size_t count) const
    {
        const auto &lines = builder.lines;
        return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())),
                lines.end()};
    }

    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc;
    CBuildConfig *config = nullptr;
    CPMR7BuildSettings settings;
    pm::FixedClock clock{1700000000}; // 14 November 2023, 22:13:20 UTC
    StepRecorder builder;
};

TEST_F(BuildPipeline, RunsTheStepsInTheirFixedOrderAndWritesTheTimeLines)
{
    config->m_CodeSignSetups = 1;
    builder.hooks["generate the setup executable"] = [this] {
        clock.advance(3725);
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    const std::vector<std::string> expectedSteps = {
        "read the unattended constants",
        "locate the configuration",
        "exclude files of other configurations",
        "exclude dependency modules of other configurations",
        "run the before-build program",
        "pre-build checks",
        "verify the archive files",
        "verify the external files",
        "order the archive files",
        "order the external files",
        "expand folder references",
        "set the progress range",
        "calculate package sizes",
        "calculate external files' CRCs",
        "exclude global scripts of other configurations",
        "include global script files",
        "initialise the archive",
        "gather primer files",
        "include action plugins",
        "collect fonts",
        "build image files",
        "process language modules",
        "check the configuration",
        "compress the archive files",
        "process the While Installing screens",
        "write bwsetup.dat",
        "create the archive",
        "write the archive header",
        "generate the setup executable",
        "sign the setup",
        "stop after error lines",
        "commit the setup",
        "run the after-build program"};
    EXPECT_EQ(builder.steps, expectedSteps);
    const std::vector<std::string> head(builder.lines.begin(), builder.lines.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"Starting build...", "14-Nov-23  10:13:20 PM",
                                              "Project file: Unsaved Document", ""}));
    EXPECT_EQ(tail(4), (std::vector<std::string>{"Setup files created:",
                                                 "Total build time: 01:02:05", "",
                                                 "Build completed successfully - 0 Error(s), 0 Warning(s)"}));
}

// A reproducible build fixes the clock of its time lines; how long it took
// is measured with a clock that moves all the same.
TEST_F(BuildPipeline, TheTotalTimeIsMeasuredWithTheElapsedClockWhenOneIsGiven)
{
    pm::FixedClock stopwatch{50};
    builder.SetElapsedClock(stopwatch);
    builder.hooks["generate the setup executable"] = [&] {
        stopwatch.advance(3725);
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    EXPECT_EQ(builder.lines.at(1), "14-Nov-23  10:13:20 PM");
    EXPECT_NE(std::find(builder.lines.begin(), builder.lines.end(), "Total build time: 01:02:05"),
              builder.lines.end())
        << ::testing::PrintToString(builder.lines);
}

TEST_F(BuildPipeline, TheStepThatFailsIsNamedAndNoLaterStepRuns)
{
    // From the preparation to the writing of the setup and after it.
    const std::pair<const char *, int> failures[] = {{"calculate package sizes", 2044},
                                                     {"write the archive header", 3012},
                                                     {"commit the setup", 3020},
                                                     {"run the after-build program", 2002}};
    for (const auto &[name, code] : failures) {
        SCOPED_TRACE(name);
        builder.hooks.clear();
        builder.steps.clear();
        builder.hooks[name] = [code] { return code; };
        EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), code);
        ASSERT_NE(builder.FailedStep(), nullptr);
        EXPECT_STREQ(builder.FailedStep(), name);
        EXPECT_EQ(builder.steps.back(), name);
    }

    builder.hooks.clear();
    builder.steps.clear();
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    EXPECT_EQ(builder.FailedStep(), nullptr) << "a build that runs through names none";
}

TEST_F(BuildPipeline, CancellingEndsTheBuildWithOneErrorAndNoLaterStep)
{
    struct Case
    {
        const char *why;
        bool cancelledFromStart;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"cancelled before the build copy", true, {}},
        {"the exclusion step notices the cancel", false,
         {"read the unattended constants", "locate the configuration",
          "exclude files of other configurations"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StepRecorder cancelling;
        cancelling.SetClock(clock);
        cancelling.cancelled = c.cancelledFromStart;
        cancelling.hooks["exclude files of other configurations"] = [&cancelling] {
            cancelling.cancelled = true;
            int result = 0;
            cancelling.cancelCheck(result);
            return result;
        };
        config->m_PreBuildProg = fixture.file("never-run");
        EXPECT_EQ(pm::test::buildDocument(cancelling, *doc, &settings), 1000);
        EXPECT_EQ(cancelling.steps, c.steps);
        const auto &lines = cancelling.lines;
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], "Error 1000: Build cancelled by user");
        EXPECT_EQ(lines.back(), "Build failed - 1 Error(s), 0 Warning(s)")
            << "a stopped build ends as every build that did not complete";
        for (const std::string &line : lines)
            EXPECT_EQ(line.find("Running pre-build program"), std::string::npos) << line;
    }
}

TEST_F(BuildPipeline, AnErrorLineFailsTheBuildEvenWhenEveryStepAnswersZero)
{
    builder.hooks["build image files"] = [this] {
        builder.Error("File not found.", 2057);
        builder.Error("Could not read image.", 2053);
        return 0;
    };
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 2057);
    // The remaining steps still run, so every missing image is reported; the
    // setup is never put in place.
    ASSERT_GE(builder.steps.size(), 2u);
    EXPECT_EQ(builder.steps[builder.steps.size() - 2], "sign the setup");
    EXPECT_EQ(builder.steps.back(), "stop after error lines");
    EXPECT_STREQ(builder.FailedStep(), "stop after error lines");
    EXPECT_EQ(builder.lines.back(), "Build failed - 2 Error(s), 0 Warning(s)");
    for (const std::string &line : builder.lines)
        EXPECT_EQ(line.find("Build Summary"), std::string::npos);
}

// Runs the file-list steps themselves and keeps what they left in the build
// copy, which the build clears at its end.
class FileListBuilder : public StepRecorder
{
public:
    int perform(const std::string &name) override
    {
        if (name == "verify the archive files" || name == "verify the external files" ||
            name == "order the archive files" || name == "order the external files")
            return runReal(name);
        if (name != "calculate package sizes")
            return StepRecorder::perform(name);
        const int result = runReal(name);
        for (const auto &entry : Context().project.m_ArchiveFiles)
            archive.push_back(entry->m_FullName);
        for (const auto &package : Context().project.m_Packages)
            packageSizes.push_back(package->m_Size);
        return result;
    }
    std::vector<std::string> archive;
    std::vector<std::int64_t> packageSizes;
};

TEST_F(BuildPipeline, TheFileListStepsWorkOnTheBuildCopy)
{
    FileListBuilder steps;
    steps.SetClock(clock);
    fs::create_directories(fixture.file("src"));
    std::ofstream(fixture.file("src/late.txt")) << "late file";
    std::ofstream(fixture.file("src/early.txt")) << "early";
    for (const auto &[name, order] : {std::pair{"late.txt", 9}, std::pair{"early.txt", 1}}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = fixture.file("src/") + name;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        entry->m_InstallOrder = order;
        entry->m_Packages = {"Core"};
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }
    doc->m_Content.m_Packages.push_back(std::make_unique<CPMRPackage>());
    doc->m_Content.m_Packages.back()->m_ID = "Core";
    doc->m_Content.m_Packages.back()->m_AddSpace = 1;

    EXPECT_EQ(pm::test::buildDocument(steps, *doc, &settings), 0);
    EXPECT_EQ(steps.archive, (std::vector<std::string>{fixture.file("src/early.txt"),
                                                       fixture.file("src/late.txt")}));
    EXPECT_EQ(steps.packageSizes, std::vector<std::int64_t>{1024 + 5 + 9})
        << "sizes come from the files the build verified";
    EXPECT_EQ(doc->m_Content.m_ArchiveFiles.front()->m_FullName, fixture.file("src/late.txt"))
        << "the project keeps its own order";

    // A missing file ends the build after every file was checked.
    doc->m_Content.m_ArchiveFiles.front()->m_FullName = fixture.file("src/gone.txt");
    FileListBuilder missing;
    missing.SetClock(clock);
    EXPECT_EQ(pm::test::buildDocument(missing, *doc, &settings), 2051);
    EXPECT_NE(std::find(missing.lines.begin(), missing.lines.end(),
                        "Error 2051: File missing: " + fixture.file("src/gone.txt")),
              missing.lines.end());
}

TEST_F(BuildPipeline, TheBuildWorksOnACopyOfTheProject)
{
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FullName = "/data/readme.txt";
    entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
    doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    builder.hooks["pre-build checks"] = [this] {
        EXPECT_EQ(builder.archiveFiles().size(), 1u);
        if (!builder.archiveFiles().empty()) {
            EXPECT_EQ(builder.archiveFiles().front()->m_FullName, "/data/readme.txt");
        }
        return 0;
    };
    doc->SetPathName(pm::HostPath::fromNative(fixture.file("Project.pmr")));
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    EXPECT_EQ(builder.steps.size() > 6 ? builder.steps[5] : "", "pre-build checks");
    EXPECT_EQ(builder.lines[2], "Project file: " + fixture.file("Project.pmr"));
}

// The build reads only the input made before it: what the document does
// afterwards, its end included, reaches no build.
TEST_F(BuildPipeline, TheBuildReadsOnlyTheInputMadeBeforeIt)
{
    const auto add = [this](const char *path) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = path;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    };
    add("/data/before.txt");
    builder.SetInput(pm::makeBuildInput(*doc, config));
    add("/data/after.txt");
    config->m_OutputFolder = fixture.file("elsewhere");
    doc->Workspace().m_Preferences.m_TempFilesFolder = fixture.file("elsewhere");
    doc.reset();

    std::vector<std::string> files;
    std::string outputFolder;
    builder.hooks["pre-build checks"] = [&] {
        for (const auto &entry : builder.archiveFiles())
            files.push_back(entry->m_FullName);
        outputFolder = builder.Context().config->m_OutputFolder;
        EXPECT_EQ(builder.Context().environment.tempFilesFolder, fixture.file("temp"));
        return 0;
    };
    EXPECT_EQ(builder.Build(nullptr), 0) << ::testing::PrintToString(builder.lines);
    EXPECT_EQ(files, std::vector<std::string>{"/data/before.txt"});
    EXPECT_EQ(outputFolder, fixture.file("out"));
}

// The build copy's screens take the project's theme; the document's screens
// stay as the author left them.
TEST_F(BuildPipeline, TheBuildCopysScreensTakeTheProjectsTheme)
{
    const CPMRThemeData *theme = doc->Workspace().m_Themes.ProjectTheme();
    ASSERT_NE(theme, nullptr);
    ASSERT_GE(doc->m_Content.m_BeforeScreens.size(), 2u);
    CPMRScreenBase &own = *doc->m_Content.m_BeforeScreens[0];
    CPMRScreenBase &themed = *doc->m_Content.m_BeforeScreens[1];
    for (CPMRScreenBase *screen : {&own, &themed}) {
        CStyleData style = screen->GetStyle();
        style.m_ScreenW = theme->m_style.m_ScreenW + 17;
        screen->SetStyle(style);
    }
    own.SetOverrideProjTheme(1);
    themed.SetOverrideProjTheme(0);
    std::vector<int> widths;
    builder.hooks["pre-build checks"] = [&] {
        for (const auto &screen : builder.Context().project.m_BeforeScreens)
            widths.push_back(screen->GetStyle().m_ScreenW);
        return 0;
    };
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[0], theme->m_style.m_ScreenW + 17) << "a screen overriding the theme";
    EXPECT_EQ(widths[1], theme->m_style.m_ScreenW);
    EXPECT_EQ(themed.GetStyle().m_ScreenW, theme->m_style.m_ScreenW + 17)
        << "the document's screen is not the build's";
}

// A program that cannot start ends the build; one that ends with another
// code than 0 is a warning of its own (no other warning of the build shares
// its code), and the build goes on.
TEST_F(BuildPipeline, BuildProgramsThatFailOrEndNonZero)
{
    struct Case
    {
        const char *why;
        std::string pre, preArgs, post, postArgs;
        int result;
        std::string line;
    };
    const std::string missing = fixture.file("no-such-tool");
    const Case cases[] = {
        {"a pre-build program that cannot start", missing, "", "", "", 2001,
         "Error 2001: Run before build program \"" + missing +
             "\" could not be started (No such file or directory)."},
        {"a post-build program that cannot start", "", "", missing, "", 2002,
         "Error 2002: Run after build program \"" + missing +
             "\" could not be started (No such file or directory)."},
        {"a waited-for program ending non-zero only warns", "/bin/sh", "-c \"exit 3\"", "", "", 0,
         "Warning 7700: Run before build program \"/bin/sh\" ended with exit code 3."},
        {"a waited-for post-build program ending non-zero only warns", "", "", "/bin/sh",
         "-c \"exit 4\"", 0,
         "Warning 7701: Run after build program \"/bin/sh\" ended with exit code 4."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StepRecorder run;
        run.SetClock(clock);
        config->m_PreBuildProg = c.pre;
        config->m_PreBuildCmdLine = c.preArgs;
        config->m_PreBuildWait = 1;
        config->m_PostBuildProg = c.post;
        config->m_PostBuildCmdLine = c.postArgs;
        config->m_PostBuildWait = 1;
        EXPECT_EQ(pm::test::buildDocument(run, *doc, &settings), c.result);
        EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), c.line), run.lines.end())
            << ::testing::PrintToString(run.lines);
    }
}

// What a program the build waits for writes is part of the build's lines,
// right after the line that names the program: a line for each of its lines
// (a CR LF end as a LF one), standard output and standard error alike, and
// what follows its last line end.
TEST_F(BuildPipeline, TheOutputOfAProgramWaitedForIsPartOfTheBuildsLines)
{
    config->m_PreBuildProg = "/bin/sh";
    config->m_PreBuildCmdLine = "-c \"printf 'one\\r\\ntwo\\n\\nfour'\"";
    config->m_PreBuildWait = 1;
    config->m_PostBuildProg = "/bin/sh";
    config->m_PostBuildCmdLine = "-c \"echo complaint >&2\"";
    config->m_PostBuildWait = 1;
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    const auto &lines = builder.lines;
    const auto before = std::find(lines.begin(), lines.end(), "Running pre-build program: /bin/sh");
    ASSERT_GE(std::distance(before, lines.end()), 5) << ::testing::PrintToString(lines);
    EXPECT_EQ(std::vector<std::string>(before + 1, before + 5),
              (std::vector<std::string>{"one", "two", "", "four"}));
    const auto after = std::find(lines.begin(), lines.end(), "Running post-build program: /bin/sh");
    ASSERT_GE(std::distance(after, lines.end()), 2) << ::testing::PrintToString(lines);
    EXPECT_EQ(*(after + 1), "complaint");
}

TEST_F(BuildPipeline, TheSummaryListsEachCreatedFileWithItsSize)
{
    struct Row
    {
        const char *name;
        std::uint64_t size;
        std::string line;
    };
    const Row rows[] = {
        {"a.exe", 1023, "> a.exe  - 1023 bytes"},
        {"b.exe", 1024, "> b.exe - 1 KB (1024 bytes)"},
        {"c.exe", 1048576, "> c.exe - 1.00 MB (1048576 bytes)"},
        {"d.exe", 2147483648ULL, "> d.exe - 2048.00 MB (2147483648 bytes)"},
        {"e.exe", 2147483649ULL, "> e.exe - 2048.00 MB (2147483649 bytes)"},
        {"f.exe", 5368709120ULL, "> f.exe - 5120.00 MB (5368709120 bytes)"},
        {"missing.exe", 0, "> missing.exe  - 0 bytes"},
    };
    builder.hooks["generate the setup executable"] = [&] {
        for (const Row &row : rows) {
            if (row.size > 0) {
                // Sparse files: no data is written.
                std::ofstream(config->m_OutputFolder + "/" + row.name).close();
                fs::resize_file(config->m_OutputFolder + "/" + row.name, row.size);
            }
            builder.AddSegmentCreated(row.name);
        }
        return 0;
    };
    config->m_OutputFolder += "/";
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0);
    std::vector<std::string> expected = {"\r\nBuild Summary:",
                                         "Output folder: " + fixture.file("out"),
                                         "Setup files created:"};
    const std::string warning =
        "Warning 7300: Your setup is over 2GB in size. For maximum compatibility  it is highly "
        "recommended that you split your executable up into 2GB segments.";
    for (const Row &row : rows) {
        expected.push_back(row.line);
        if (row.size > 2147483648ULL)
            expected.push_back(warning);
    }
    expected.push_back("Total build time: 00:00:00");
    auto first = std::find(builder.lines.begin(), builder.lines.end(), "\r\nBuild Summary:");
    ASSERT_NE(first, builder.lines.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(builder.lines.back(), "Build completed successfully - 0 Error(s), 2 Warning(s)");
}

TEST_F(BuildPipeline, TheTemporaryBuildFolderTakesTheFirstFreeNumberAndIsCleanedUp)
{
    const std::string base = fixture.file("temp");
    fs::create_directories(base);
    // A taken name, whether by a running build's folder or a file, moves on
    // to the next number.
    fs::create_directory(base + "/_bw_pm_build_0");
    const int held = ::open((base + "/_bw_pm_build_0").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::ofstream(base + "/_bw_pm_build_1") << "taken";
    // Something outside the build folder that a link inside points to.
    const std::string outside = fixture.file("keep.txt");
    std::ofstream(outside) << "keep";
    std::string used;
    {
        StepRecorder scoped;
        scoped.hooks["initialise the archive"] = [&] {
            used = scoped.GetTempBuildFolder();
            struct stat info{};
            EXPECT_EQ(::stat(used.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            fs::create_symlink(outside, used + "/link");
            fs::create_directory_symlink(fixture.file("out"), used + "/folderlink");
            return 0;
        };
        ASSERT_EQ(pm::test::buildDocument(scoped, *doc, &settings), 0);
        EXPECT_EQ(used, base + "/_bw_pm_build_2");
        EXPECT_TRUE(fs::exists(fs::symlink_status(used)));
    }
    ::close(held);
    // The builder's end removes its folder and the links in it, not their targets.
    EXPECT_FALSE(fs::exists(fs::symlink_status(used)));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(fixture.file("out")));
}

// A build holds its temporary folder locked while it runs, from the moment
// it makes it under a claim name until it is removed: the folders no running
// build holds, numbered or still under their claim name, were left by builds
// that were killed, and the next build removes them before it takes its
// number, so that it takes the number a build into a clean folder takes. The
// folders a build makes for its temporary files are its user's alone (0700),
// the levels above its own included.
TEST_F(BuildPipeline, TemporaryFoldersNoBuildHoldsAreRemovedAndNewOnesArePrivate)
{
    const std::string base = fixture.file("made/for/builds");
    doc->Workspace().m_Preferences.m_TempFilesFolder = base;
    fs::create_directories(base + "/_bw_pm_build_0");
    std::ofstream(base + "/_bw_pm_build_0/BWDATA.DAT") << "left by a killed build";
    fs::create_directories(base + "/_bw_pm_build_1");
    fs::create_directories(base + "/_bw_pm_build_claim-Ab3xYz");
    std::ofstream(base + "/_bw_pm_build_claim-Ab3xYz/BWDATA.DAT") << "killed before its number";
    fs::create_directories(base + "/_bw_pm_build_claim-HeLd01");
    fs::create_directories(base + "/_bw_pm_build_x");
    fs::create_directories(base + "/_bw_pm_build_claim-x");
    fs::create_directories(fixture.file("elsewhere"));
    std::ofstream(fixture.file("elsewhere/keep.txt")) << "keep";
    fs::create_directory_symlink(fixture.file("elsewhere"), base + "/_bw_pm_build_7");
    fs::create_directory_symlink(fixture.file("elsewhere"), base + "/_bw_pm_build_claim-LiNk01");
    // Running builds hold their folders, one numbered, one not yet.
    std::vector<int> held;
    for (const char *name : {"/_bw_pm_build_1", "/_bw_pm_build_claim-HeLd01"}) {
        held.push_back(::open((base + name).c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(held.back(), 0) << name;
        ASSERT_EQ(::flock(held.back(), LOCK_EX), 0) << name;
    }

    std::string used;
    builder.hooks["initialise the archive"] = [&] {
        used = builder.GetTempBuildFolder();
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << builder.lines.back();
    for (const int fd : held)
        ::close(fd);
    EXPECT_EQ(used, base + "/_bw_pm_build_0") << "the stale folders went first";
    for (const char *name : {"/_bw_pm_build_0", "/_bw_pm_build_claim-Ab3xYz"}) {
        EXPECT_TRUE(std::find(builder.lines.begin(), builder.lines.end(),
                              "> Removed the temporary folder of an unfinished build: " + base +
                                  name) != builder.lines.end())
            << name << ::testing::PrintToString(builder.lines);
        EXPECT_FALSE(fs::exists(base + name + "/BWDATA.DAT")) << name;
    }
    EXPECT_FALSE(fs::exists(base + "/_bw_pm_build_claim-Ab3xYz"));
    EXPECT_TRUE(fs::exists(base + "/_bw_pm_build_1")) << "held by its build";
    EXPECT_TRUE(fs::exists(base + "/_bw_pm_build_claim-HeLd01")) << "held by its build";
    EXPECT_TRUE(fs::exists(base + "/_bw_pm_build_x")) << "no build's name";
    EXPECT_TRUE(fs::exists(base + "/_bw_pm_build_claim-x")) << "no build's name";
    EXPECT_TRUE(fs::is_symlink(base + "/_bw_pm_build_7")) << "a link is never a build's folder";
    EXPECT_TRUE(fs::is_symlink(base + "/_bw_pm_build_claim-LiNk01"));
    EXPECT_TRUE(fs::exists(fixture.file("elsewhere/keep.txt")));

    // A temporary-files folder that is not there (deleted since) is made
    // again, as private as the build's own folder.
    doc->Workspace().m_Preferences.m_TempFilesFolder = fixture.file("new/levels");
    used.clear();
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << builder.lines.back();
    EXPECT_EQ(used, fixture.file("new/levels/_bw_pm_build_0"));
    for (const char *level : {"new", "new/levels"}) {
        struct stat info{};
        ASSERT_EQ(::stat(fixture.file(level).c_str(), &info), 0) << level;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
}

// A starting build takes the lock of a folder whose build has just ended:
// that build removed it meanwhile, and a new build claimed the same number.
// The folder at the name now is the new build's, and stays with its files.
TEST(BuildTempFolder, AStaleFolderReplacedByANewBuildsWhileLockedIsLeftToThatBuild)
{
    pm::test::TempDir dir;
    const std::string base = dir.path();
    fs::create_directories(base + "/_bw_pm_build_0");
    pm::test::writeBytes(base + "/_bw_pm_build_0/BWDATA.DAT", "the ended build's");
    std::string claimed;
    int newLock = -1;
    const std::vector<std::string> removed = CSetupBuilderBase::RemoveUnheldFolders(
        base, "_bw_pm_build", "", [&](const std::string &path) {
            fs::remove_all(path);
            claimed = CSetupBuilderBase::ClaimNumberedFolder(base, "_bw_pm_build", newLock);
            pm::test::writeBytes(claimed + "/BWDATA.DAT", "the new build's");
        });
    ASSERT_EQ(claimed, base + "/_bw_pm_build_0");
    EXPECT_EQ(removed, std::vector<std::string>{});
    EXPECT_EQ(pm::test::readBytes(base + "/_bw_pm_build_0/BWDATA.DAT"), "the new build's");
    ::close(newLock);

    // No build holds it any more: the next start removes it.
    EXPECT_EQ(CSetupBuilderBase::RemoveUnheldFolders(base, "_bw_pm_build", ""),
              std::vector<std::string>{base + "/_bw_pm_build_0"});
    EXPECT_FALSE(fs::exists(base + "/_bw_pm_build_0"));
}

// A build whose folder was left empty removes it as it ends; when it is
// destroyed later, the folder under that name is another build's.
TEST_F(BuildPipeline, ABuildRemovesOnlyTheFolderItHolds)
{
    const std::string base = fixture.file("temp");
    std::string used;
    int newLock = -1;
    {
        StepRecorder ended;
        ended.hooks["initialise the archive"] = [&] {
            used = ended.GetTempBuildFolder();
            return 0;
        };
        ASSERT_EQ(pm::test::buildDocument(ended, *doc, &settings), 0);
        ASSERT_EQ(used, base + "/_bw_pm_build_0");
        ASSERT_FALSE(fs::exists(used)) << "an empty folder goes as the build ends";
        EXPECT_EQ(CSetupBuilderBase::ClaimNumberedFolder(base, "_bw_pm_build", newLock), used);
        pm::test::writeBytes(used + "/BWDATA.DAT", "the new build's");
    }
    EXPECT_EQ(pm::test::readBytes(used + "/BWDATA.DAT"), "the new build's");
    ::close(newLock);
}

// Where a folder cannot be given its number by a rename, it is made under
// its number and locked: it is the build's, held against every other start.
TEST(BuildTempFolder, AFolderMadeUnderItsNumberIsHeldOnceLocked)
{
    pm::test::TempDir dir;
    fs::create_directories(dir.file("_bw_pm_build_0"));
    int lock = -1;
    const std::string made =
        CSetupBuilderBase::MakeAndLockNumberedFolder(dir.path(), "_bw_pm_build", lock);
    ASSERT_EQ(made, dir.file("_bw_pm_build_1"));
    ASSERT_GE(lock, 0);
    EXPECT_EQ(CSetupBuilderBase::RemoveUnheldFolders(dir.path(), "_bw_pm_build", ""),
              std::vector<std::string>{dir.file("_bw_pm_build_0")});
    EXPECT_TRUE(fs::is_directory(made)) << "held by its build";
    ::close(lock);
}

// A temporary-files folder that other users could rename things in is not
// used: the build says which and why, and takes the system's temporary
// folder, or, when that is no better, the user's own folder in the cache
// folder. With no such folder to be had the build ends before it starts,
// naming the folder and why.
TEST_F(BuildPipeline, ATemporaryFilesFolderOthersCouldRenameInIsToldAndNotUsed)
{
    const std::string shared = fixture.file("shared");
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    doc->Workspace().m_Preferences.m_TempFilesFolder = shared;
    const std::string notUsed = "Temporary folder not used: " + shared +
                                ": other users could rename it or what it holds (" + shared +
                                " is writable by every user, without the sticky bit).";
    std::string used;
    builder.hooks["initialise the archive"] = [&] {
        used = builder.GetTempBuildFolder();
        return 0;
    };
    const std::string system = pm::systemTempFolder();
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << builder.lines.back();
    EXPECT_EQ(used, system + "/_bw_pm_build_0");
    const std::vector<std::string> start(builder.lines.begin(), builder.lines.begin() + 4);
    EXPECT_EQ(start[3], "> " + notUsed + " Using " + system + " instead.")
        << ::testing::PrintToString(builder.lines);
    EXPECT_TRUE(fs::is_empty(shared));

    // The system's temporary folder is shared the same way.
    const pm::test::ScopedEnv tmp("TMPDIR", shared);
    const pm::test::ScopedEnv cache("XDG_CACHE_HOME", fixture.file("cache"));
    const std::string own = fixture.file("cache/Brackwater/Pellmoor/9.0/Temp");
    builder.lines.clear();
    ASSERT_EQ(pm::test::buildDocument(builder, *doc, &settings), 0) << builder.lines.back();
    EXPECT_EQ(used, own + "/_bw_pm_build_0");
    EXPECT_EQ(builder.lines[3], "> " + notUsed + " Using " + own + " instead.");
    EXPECT_TRUE(fs::is_empty(shared));

    // And so is the cache folder.
    ASSERT_EQ(::chmod(fixture.file("cache").c_str(), 0777), 0);
    builder.lines.clear();
    used.clear();
    EXPECT_EQ(pm::test::buildDocument(builder, *doc, &settings), 1001);
    EXPECT_EQ(pm::test::warningsAndErrors(builder.lines),
              std::vector<std::string>{
                  "Error 1001: Failed to create the temporary build folder in " + own +
                  " (other users could rename it or what it holds: " + fixture.file("cache") +
                  " is writable by every user, without the sticky bit)"});
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(fs::is_empty(shared));
}

// A temporary-files folder that is not there is made only where no other
// user could rename it away: the folder it goes into is looked at first,
// all the way from the root, and it is made through that folder held. In a
// folder every user may write (with the sticky bit or without), or below
// another user's link, nothing is made: the build says so and takes the
// system's temporary folder.
TEST_F(BuildPipeline, AMissingTemporaryFilesFolderIsMadeOnlyWhereNoOtherUserCanRenameIt)
{
    const std::string system = pm::systemTempFolder();
    struct Row
    {
        const char *why;
        std::function<bool(std::string &notMade, std::string &keptEmpty, std::string &why)> plant;
        std::string reason; // after the folder's path, in the notice
    };
    const Row rows[] = {
        {"in a folder every user may write",
         [&](std::string &notMade, std::string &keptEmpty, std::string &) {
             keptEmpty = fixture.file("shared");
             fs::create_directories(keptEmpty);
             ::chmod(keptEmpty.c_str(), 0777);
             notMade = keptEmpty + "/mine/temp";
             return true;
         },
         " is writable by every user, without the sticky bit"},
        {"in a sticky folder of another user",
         [&](std::string &notMade, std::string &keptEmpty, std::string &why) {
             keptEmpty = fixture.file("sticky");
             pm::test::makeSharedFolder(keptEmpty);
             notMade = keptEmpty + "/mine";
             return pm::test::giveToAnotherUser(keptEmpty, why);
         },
         " belongs to another user"},
        {"below another user's link",
         [&](std::string &notMade, std::string &keptEmpty, std::string &why) {
             keptEmpty = fixture.file("theirs");
             fs::create_directories(keptEmpty);
             notMade = fixture.file("link/mine");
             return pm::test::makeOthersLink(keptEmpty, fixture.file("link"), why);
         },
         " is a link that belongs to another user"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        std::string notMade;
        std::string keptEmpty;
        std::string why;
        if (!row.plant(notMade, keptEmpty, why)) {
            std::printf("skipped %s: %s\n", row.why, why.c_str());
            continue;
        }
        doc->Workspace().m_Preferences.m_TempFilesFolder = notMade;
        StepRecorder recorder;
        EXPECT_EQ(temporaryBuildFolder(recorder), system + "/_bw_pm_build_0");
        EXPECT_TRUE(fs::is_empty(keptEmpty)) << "a folder was made there";
        const std::string start = "> Temporary folder not used: " + notMade +
                                  ": it is not made: other users could rename it or what it "
                                  "holds (" +
                                  (std::string(row.why) == "below another user's link"
                                       ? fixture.file("link")
                                       : keptEmpty) +
                                  row.reason;
        const auto told = std::find_if(recorder.lines.begin(), recorder.lines.end(),
                                       [&](const std::string &line) {
                                           return line.starts_with(start);
                                       });
        if (told == recorder.lines.end()) {
            ADD_FAILURE() << "not told: " << ::testing::PrintToString(recorder.lines);
            continue;
        }
        EXPECT_TRUE(told->ends_with("). Using " + system + " instead.")) << *told;
    }
}

// The system's temporary folder itself (TMPDIR, which the temporary-files
// folder is by default) not there, in a folder every user may write: it is
// not made, the build takes the user's own folder, and the notice says once
// why TMPDIR is not used.
TEST_F(BuildPipeline, AMissingSystemTemporaryFolderThatIsNotMadeIsToldOnce)
{
    const std::string shared = fixture.file("shared");
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const std::string notMade = shared + "/tmp";
    const pm::test::ScopedEnv tmp("TMPDIR", notMade);
    const pm::test::ScopedEnv cache("XDG_CACHE_HOME", fixture.file("cache"));
    const std::string own = fixture.file("cache/Brackwater/Pellmoor/9.0/Temp");
    doc->Workspace().m_Preferences.m_TempFilesFolder = notMade;
    StepRecorder recorder;
    EXPECT_EQ(temporaryBuildFolder(recorder), own + "/_bw_pm_build_0");
    EXPECT_TRUE(fs::is_empty(shared)) << "nothing was made there";
    std::vector<std::string> told;
    for (const std::string &line : recorder.lines)
        if (line.find("Temporary folder not used") != std::string::npos)
            told.push_back(line);
    EXPECT_EQ(told, std::vector<std::string>{
                        "> Temporary folder not used: " + notMade +
                        ": it is not made: other users could rename it or what it holds (" +
                        shared + " is writable by every user, without the sticky bit). Using " +
                        own + " instead."});
}

TEST(BuildTempFolder, FallsBackToTheSystemFolderWhenThePreferredOneCannotBeMade)
{
    EXPECT_EQ(CSetupBuilderBase::CreateUniqueNumberedFolder("/nonexistent-folder/x", "_bw"), "");
}

TEST(BuildTimeSpan, HoursWithinADay)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86400 + 61, "00:01:01"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(CSetupBuilderBase::FormatTimeSpan(seconds), text) << seconds;
}

TEST_F(BuildPipeline, UnattendedBuildEchoesAndAppendsToItsLog)
{
    SetupBuilderUnattended unattended;
    const std::string echoPath = fixture.file("stdout.txt");
    std::FILE *echo = std::fopen(echoPath.c_str(), "wb");
    ASSERT_NE(echo, nullptr);
    unattended.m_Echo = 1;
    unattended.m_Output = echo;
    unattended.m_LogOn = 1;
    unattended.m_LogPath = fixture.file("build.log");
    std::ofstream(unattended.m_LogPath) << "earlier run\r\n";
    unattended.AddLine("100% done %s %d");
    unattended.Warning("Check it.", 7500);
    std::fclose(echo);
    std::ifstream echoed(echoPath, std::ios::binary);
    const std::string echoedText((std::istreambuf_iterator<char>(echoed)), {});
    EXPECT_EQ(echoedText, "100% done %s %d\r\nWarning 7500: Check it.\r\n");
    std::ifstream log(unattended.m_LogPath, std::ios::binary);
    const std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logText, "earlier run\r\n100% done %s %d\r\nWarning 7500: Check it.\r\n");
    EXPECT_EQ(unattended.GetLogText(), "");

    // A log that cannot be opened is dropped silently; the echo goes on.
    SetupBuilderUnattended noLog;
    noLog.m_LogOn = 1;
    noLog.m_LogPath = fixture.file("out"); // a folder
    noLog.AddLine("line");
    EXPECT_EQ(noLog.m_LogOn, 0);

    // The switches of the command line set it up.
    fixture.m_app.m_standardOutput = true;
    fixture.m_app.m_logFile = pm::HostPath::fromNative(fixture.file("run.log"));
    noLog.Configure(fixture.m_app);
    EXPECT_EQ(noLog.m_Echo, 1);
    EXPECT_EQ(noLog.m_LogOn, 1);
    EXPECT_EQ(noLog.m_LogPath, fixture.file("run.log"));
    noLog.m_Echo = 0;

    // The unattended build is cancelled once a stop is asked for, whatever
    // the document's building flag says.
    doc->SetBuilding(0);
    EXPECT_FALSE(noLog.IsCancelled());
    noLog.RequestStop();
    EXPECT_TRUE(noLog.IsCancelled());
}

// The log is walked and opened once, at its first line, and held: a log
// moved aside while the build runs (rotated) keeps getting the build's
// lines, and the file put at its name meanwhile gets none of them.
TEST_F(BuildPipeline, TheLogIsOpenedOnceAndKeepsTheFileFirstOpened)
{
    const std::string log = fixture.file("build.log");
    const std::string moved = fixture.file("build.log.1");
    pm::test::writeBytes(log, "earlier run\r\n");
    SetupBuilderUnattended unattended;
    unattended.m_LogOn = 1;
    unattended.m_LogPath = log;
    unattended.AddLine("Starting build...");
    ASSERT_EQ(::rename(log.c_str(), moved.c_str()), 0);
    pm::test::writeBytes(log, "put at its name\r\n");
    unattended.AddLine("> Adding file: readme.txt");
    unattended.AddLine("Result: 0");
    EXPECT_EQ(unattended.m_LogOn, 1);
    EXPECT_EQ(pm::test::readBytes(moved),
              "earlier run\r\nStarting build...\r\n> Adding file: readme.txt\r\nResult: 0\r\n");
    EXPECT_EQ(pm::test::readBytes(log), "put at its name\r\n");
}

// Holds files written by this process to `bytes` until it ends; a write past
// that fails (EFBIG, for root too) instead of ending the process.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_signal);
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        struct rlimit lower = m_limit;
        lower.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        ::sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool set() const { return m_set; }

private:
    struct rlimit m_limit{};
    struct sigaction m_signal{};
    bool m_set = false;
};

// A log that opens but takes no line (a file whose writes fail, a full disk)
// is told once, with the file and the reason, on standard error and in the
// echo; the build's lines go on to the echo.
TEST_F(BuildPipeline, ALogWhoseWritesFailIsToldOnceAndTheEchoGoesOn)
{
    // A log at the most this process may write to a file: standard error,
    // caught in a file by the test, stays far below it.
    const std::string full = fixture.file("full.log");
    const std::string earlier(65536, ';');
    pm::test::writeBytes(full, earlier);
    const struct
    {
        const char *why;
        std::string path;
        int error;
        rlim_t limit; // 0: none
    } rows[] = {
        {"every write fails", "/proc/version", EIO, 0},
        {"no room for one more byte", full, EFBIG, 65536},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        if (row.limit == 0) {
            const int probe = ::open(row.path.c_str(), O_WRONLY | O_APPEND);
            if (probe < 0) {
                std::printf("[ SKIPPED  ] %s: %s cannot be opened for writing here\n", row.why,
                            row.path.c_str());
                continue;
            }
            ::close(probe);
        }
        char *echoed = nullptr;
        std::size_t echoedSize = 0;
        std::FILE *echo = ::open_memstream(&echoed, &echoedSize);
        ASSERT_NE(echo, nullptr);
        SetupBuilderUnattended unattended;
        unattended.m_Echo = 1;
        unattended.m_Output = echo;
        unattended.m_LogOn = 1;
        unattended.m_LogPath = row.path;
        ::testing::internal::CaptureStderr();
        {
            std::optional<ScopedFileSizeLimit> limit;
            if (row.limit != 0) {
                limit.emplace(row.limit);
                ASSERT_TRUE(limit->set());
            }
            unattended.AddLine("Starting build...");
            unattended.AddLine("Result: 0");
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        std::fclose(echo);
        const std::string out(echoed, echoedSize);
        std::free(echoed);
        const std::string told = "The build log is not written: " + row.path + " (" +
                                 pm::errorText(row.error) + ")";
        EXPECT_EQ(err, "pellmoor: " + told + "\n");
        EXPECT_EQ(out, "Starting build...\r\n> " + told + "\r\nResult: 0\r\n");
        EXPECT_EQ(unattended.m_LogOn, 0);
    }
    EXPECT_TRUE(pm::test::readBytes(full) == earlier);
}

TEST(BuildReceiver, EachLineOfAChunkIsALineUntilTheBuildIsCancelled)
{
    StepRecorder builder;
    CSetupBuilderReceiver receiver(&builder);
    EXPECT_TRUE(receiver.OnStdout("UPX 4.0 packed\nline two"));
    EXPECT_TRUE(receiver.OnStderr("warning: x\r\nsigned\n"));
    EXPECT_FALSE(receiver.IsCancelled());
    builder.cancelled = true;
    EXPECT_FALSE(receiver.OnStdout("more"));
    EXPECT_TRUE(receiver.IsCancelled());
    // A line for each of the chunk's lines: no line break is left in a line.
    EXPECT_EQ(builder.lines, (std::vector<std::string>{"UPX 4.0 packed", "line two",
                                                       "warning: x", "signed"}));
}

} // namespace

namespace {

// Runs the real configuration steps; the steps that need the archive writer
// stay recorded.
class ConfigBuilder : public StepRecorder
{
public:
    int perform(const std::string &name) override
    {
        if (name == "locate the configuration" || name == "exclude files of other configurations" ||
            name == "exclude dependency modules of other configurations" ||
            name == "exclude global scripts of other configurations" ||
            name == "include global script files")
            return runReal(name);
        if (name == "gather primer files") {
            pm::AddScrollingTextPrimerFiles(Context(), *this, screen, 0);
            return pm::CollectPrimerFiles(Context(), *this);
        }
        return StepRecorder::perform(name);
    }
    std::vector<std::string> globalScripts() const
    {
        std::vector<std::string> names;
        for (const auto &file : Context().project.m_GlobalIncludes.GetFiles())
            names.push_back(file->m_Filename + (file->m_scriptText.empty() ? "" : ": ") +
                            file->m_scriptText);
        return names;
    }
    // The files of the setup's header part besides its own, by their paths.
    std::vector<std::string> headerFiles() const
    {
        std::vector<std::string> sources;
        for (const pm::SetupHeaderFile &file : Context().outputs.names.HeaderFiles())
            sources.push_back(file.source);
        return sources;
    }
    std::vector<std::string> primerFiles() const
    {
        std::vector<std::string> paths;
        for (const auto &primer : Context().project.m_ProjectData.m_PrimerFiles)
            paths.push_back(primer->m_SourcePath);
        return paths;
    }
    const CSetupFileDataList &archiveFiles() const { return Context().project.m_ArchiveFiles; }
    const CSetupFileDataList &externalFiles() const { return Context().project.m_ExternalFiles; }
    CPMRScreenBase *screen = nullptr;
};

class ConfigSteps : public BuildPipeline
{
protected:
    void SetUp() override
    {
        BuildPipeline::SetUp();
        other = doc->m_Content.m_BuildConfigs.AddConfig("Other", config);
        configName = config->m_Name;
        builder2.SetClock(clock);
        builder2.SetFolders(fixture.m_folders);
        builder2.lines.clear();
        // The product's own functions file is not part of these fixtures.
        doc->m_Content.m_GlobalIncludes.RemoveAll();
        writeFile(fixture.m_dataFolder + "/Data/_constants.xml",
                  "<Constants><Constant><Name>MB_OK</Name><Value>0</Value></Constant>"
                  "<Constant><Name>NoValue</Name></Constant>"
                  "<Constant><Name>PRODUCT</Name><Value>\"Pellmoor\"</Value></Constant>"
                  "</Constants>");
        // The new project's screens name the heading text 300 by the file's
        // constant, as the product's file does.
        writeFile(fixture.m_dataFolder + "/Data/_ctrl_IDs.xml",
                  "<Constants><Constant><Name>CTRL_BUTTON_NEXT</Name><Value>100</Value>"
                  "</Constant><Constant><Name>CTRL_HEADINGTEXT_BODY</Name><Value>300</Value>"
                  "</Constant></Constants>");
    }
    static void writeFile(const std::string &path, const std::string &text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void addFile(CSetupFileDataList &list, const std::string &name,
                 std::vector<std::string> configs)
    {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_Source = "/src";
        entry->m_FileName = name;
        entry->m_FullName = "/src/" + name;
        entry->m_BuildConfigs = std::move(configs);
        list.push_back(std::move(entry));
    }
    bool hasLine(const std::string &line) const
    {
        return std::find(builder2.lines.begin(), builder2.lines.end(), line) !=
               builder2.lines.end();
    }

    CBuildConfig *other = nullptr;
    std::string configName;
    ConfigBuilder builder2;
};

TEST_F(ConfigSteps, ItemsOfOtherConfigurationsAreExcludedAndConstantsComeFirst)
{
    config->m_Platform = 1;
    config->m_OutputFolder = "#PROJECTFILEDIR#/out";
    doc->SetPathName(pm::HostPath::fromNative(fixture.file("proj/Project.pmr")));
    addFile(doc->m_Content.m_ArchiveFiles, "all.txt", {"All"});
    addFile(doc->m_Content.m_ArchiveFiles, "other.txt", {"Other"});
    addFile(doc->m_Content.m_ArchiveFiles, "none.txt", {});
    addFile(doc->m_Content.m_ArchiveFiles, "mine.txt", {configName});
    addFile(doc->m_Content.m_ExternalFiles, "ext.txt", {"Other"});
    auto module = std::make_unique<CSetupDependency>();
    module->m_Name = "Runtime X";
    module->m_BuildConfigs = {"Other"};
    doc->m_Content.m_ProjectData.m_DependencyModules.push_back(std::move(module));
    const std::string script = fixture.file("scripts/global.lua");
    writeFile(script, "function f() end");
    for (const auto &[name, configs] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {script, {"All"}}, {"skipped.lua", {"Other"}}}) {
        auto file = std::make_unique<CGlobalIncludeLuaFile>();
        file->m_Filename = name;
        file->m_BuildConfigs = configs;
        doc->m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(file));
    }
    // The build's own configuration takes the constants; the project's
    // stays as the author wrote it.
    builder2.hooks["pre-build checks"] = [this] {
        EXPECT_EQ(builder2.Context().config->m_OutputFolder, fixture.file("proj") + "/out");
        EXPECT_NE(builder2.Context().config, config);
        EXPECT_EQ(config->m_OutputFolder, "#PROJECTFILEDIR#/out");
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 0) << builder2.lines.back();
    EXPECT_EQ(config->m_OutputFolder, "#PROJECTFILEDIR#/out");
    for (const std::string &line : std::vector<std::string>{
             "Locating build configuration", "> Using build configuration: " + configName,
          std::string("> Target platform: 64-bit (x64)"), std::string("Expanding design time constants"),
          // The folder in host form, joined to the name with "\\".
          std::string("> Archive File Excluded: /src\\other.txt"),
          std::string("> Archive File Excluded: /src\\none.txt"),
          std::string("> External File Excluded: /src\\ext.txt"),
          std::string("> 3 files excluded from build"),
          std::string("> Dependency Module Excluded: Runtime X"),
          std::string("> Script File Excluded: skipped.lua"),
          "> Script file included: " + script})
        EXPECT_TRUE(hasLine(line)) << line;
}

TEST_F(ConfigSteps, ArchiveEntriesBecomeHostPathsOnceTheirConstantsAreExpanded)
{
    doc->SetPathName(pm::HostPath::fromNative(fixture.file("proj/Project.pmr")));
    const auto add = [](CSetupFileDataList &list, const std::string &fullName) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = fullName;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        entry->m_BuildConfigs = {"All"};
        list.push_back(std::move(entry));
    };
    add(doc->m_Content.m_ArchiveFiles, "#PROJECTFILEDIR#\\files\\readme.txt");
    add(doc->m_Content.m_ArchiveFiles, "/abs/already/host.txt");
    // An external file lives on the end user's machine: its path stays Windows form.
    add(doc->m_Content.m_ExternalFiles, "%SystemFolder%\\shell32.dll");
    std::vector<std::string> archive, external;
    builder2.hooks["pre-build checks"] = [&] {
        for (const auto &entry : builder2.archiveFiles())
            archive.push_back(entry->m_FullName);
        for (const auto &entry : builder2.externalFiles())
            external.push_back(entry->m_FullName);
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 0) << builder2.lines.back();
    EXPECT_EQ(archive, (std::vector<std::string>{fixture.file("proj") + "/files/readme.txt",
                                                  "/abs/already/host.txt"}));
    EXPECT_EQ(external, std::vector<std::string>{"%SystemFolder%\\shell32.dll"});
    // The project itself still names the file as it was written.
    EXPECT_EQ(doc->m_Content.m_ArchiveFiles.front()->m_FullName, "#PROJECTFILEDIR#\\files\\readme.txt");
}

// The project's folder is a host path: a "\\" in its name is part of the name,
// and the paths the project names through it lie below that very folder.
TEST_F(ConfigSteps, PathsBelowTheProjectFolderKeepABackslashInItsName)
{
    const std::string folder = fixture.file("a\\b/my\\proj");
    doc->SetPathName(pm::HostPath::fromNative(folder + "/Project.pmr"));
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FullName = "#PROJECTFILEDIR#\\files\\readme.txt";
    entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
    entry->m_BuildConfigs = {"All"};
    doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    config->m_OutputFolder = "#PROJECTFILEDIR#\\Output";
    std::vector<std::string> archive;
    std::string output;
    builder2.hooks["pre-build checks"] = [&] {
        for (const auto &e : builder2.archiveFiles())
            archive.push_back(e->m_FullName);
        output = pm::ExpandedOutputFolder(builder2.Context());
        return 0;
    };
    ASSERT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 0) << builder2.lines.back();
    EXPECT_EQ(archive, std::vector<std::string>{folder + "/files/readme.txt"});
    EXPECT_EQ(output, folder + "/Output");
    // Outside a build the name is taken apart as any other.
    EXPECT_EQ(pm::HostPath::fromStoredText(folder + "\\x").native(), fixture.file("a/b/my/proj/x"));
}

TEST_F(ConfigSteps, GlobalScriptsGetTheConstantDefinitionsFirst)
{
    auto file = std::make_unique<CGlobalIncludeLuaFile>();
    const std::string script = fixture.file("global.lua");
    writeFile(script, "x = 1");
    file->m_Filename = script;
    doc->m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(file));
    builder2.hooks["include action plugins"] = [this, script] {
        EXPECT_EQ(builder2.globalScripts(),
                  (std::vector<std::string>{
                      "Constant Definitions: MB_OK=0;\r\nPRODUCT=\"Pellmoor\";\r\n"
                      "CTRL_BUTTON_NEXT=100;\r\nCTRL_HEADINGTEXT_BODY=300;\r\n",
                      script + ": x = 1"}));
        return 0;
    };
    EXPECT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 0);
}

TEST_F(ConfigSteps, MissingDataAndScriptFilesEndTheBuild)
{
    struct Case
    {
        const char *why;
        const char *remove;
        std::string globalScript;
        int result;
        std::string error;
    };
    const std::string data = fixture.m_dataFolder + "/Data/";
    const std::string large = fixture.file("scripts/large.lua");
    const std::string pipe = fixture.file("scripts/pipe.lua");
    const Case cases[] = {
        {"no constants file", "_constants.xml", "", 1023,
         "Error 1023: Could not locate constants file: " + data + "_constants.xml"},
        {"no control identifiers, though the constants were read", "_ctrl_IDs.xml", "", 1023,
         "Error 1023: Could not locate constants file: " + data + "_ctrl_IDs.xml"},
        {"a global script file found nowhere", nullptr, "nowhere.lua", 1022,
         "Error 1022: Failed to load global include file: nowhere.lua"},
        // One that is there but cannot be read says why.
        {"a global script file one byte over the text limit", nullptr, large, 1022,
         "Error 1022: Failed to load global include file: " + large +
             " (File too large: 10485761 bytes, more than a text file may hold (10485760 "
             "bytes))"},
        {"a global script file that is a named pipe", nullptr, pipe, 1022,
         "Error 1022: Failed to load global include file: " + pipe +
             " (Not a regular file: a named pipe)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        if (c.remove != nullptr)
            fs::remove(data + c.remove);
        if (c.globalScript == large) {
            writeFile(large, "-- a script\n");
            fs::resize_file(large, 0xA00001);
        }
        if (c.globalScript == pipe && !fs::exists(pipe)) {
            fs::create_directories(fs::path(pipe).parent_path());
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        }
        if (!c.globalScript.empty()) {
            auto file = std::make_unique<CGlobalIncludeLuaFile>();
            file->m_Filename = c.globalScript;
            doc->m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(file));
        }
        EXPECT_EQ(pm::test::buildDocument(builder2, *doc, &settings), c.result);
        EXPECT_TRUE(hasLine(c.error));
    }
}

// A constants file that is there but cannot be read is not "missing": the
// error says what is wrong with it and where, as a project file's does.
TEST_F(ConfigSteps, ADamagedConstantsFileIsToldWithItsProblem)
{
    const std::string data = fixture.m_dataFolder + "/Data/";
    const struct
    {
        const char *text;
        std::string error;
    } rows[] = {
        {"<Constants><Constant>",
         "Error 1023: Could not read constants file: " + data +
             "_constants.xml (Invalid XML file: 21 bytes, Root element has sibling at offset "
             "11.)"},
        {"<Other/>", "Error 1023: Could not read constants file: " + data +
                         "_constants.xml (no \"Constants\" element)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        SetUp();
        writeFile(data + "_constants.xml", row.text);
        EXPECT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 1023);
        std::string errors;
        for (const std::string &line : builder2.lines)
            if (line.rfind("Error", 0) == 0)
                errors += line + "\n";
        EXPECT_TRUE(hasLine(row.error)) << errors;
    }
}

TEST_F(ConfigSteps, PrimerFilesOfTheConfigurationMustExist)
{
    const std::string present = fixture.file("primer.dll");
    writeFile(present, "MZ");
    const std::string missing = fixture.file("missing.dll");
    for (const auto &[path, configs] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {present, {"All"}}, {fixture.file("elsewhere.dll"), {"Other"}}, {missing, {configName}}}) {
        auto primer = std::make_unique<CPrimerFile>();
        primer->m_SourcePath = path;
        primer->m_BuildConfigs = configs;
        doc->m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
    }
    EXPECT_EQ(pm::test::buildDocument(builder2, *doc, &settings), 2050);
    EXPECT_TRUE(hasLine("> Primer File Excluded: " + fixture.file("elsewhere.dll")));
    EXPECT_TRUE(hasLine("Error 2050: Primer file not found: " + missing));
    EXPECT_EQ(builder2.headerFiles(), (std::vector<std::string>{present, missing}));
}

} // namespace

namespace {

class PreBuildBuilder : public ConfigBuilder
{
public:
    int perform(const std::string &name) override
    {
        return name == "pre-build checks" ? runReal(name) : ConfigBuilder::perform(name);
    }
};

class PreBuild : public ConfigSteps
{
protected:
    int build()
    {
        checker.lines.clear();
        checker.SetClock(clock);
        checker.SetFolders(fixture.m_folders);
        return pm::test::buildDocument(checker, *doc, &settings);
    }
    bool checkerHas(const std::string &line) const
    {
        return std::find(checker.lines.begin(), checker.lines.end(), line) != checker.lines.end();
    }
    PreBuildBuilder checker;
};

TEST_F(PreBuild, OutputSettingsProgramsAndLanguagesAreChecked)
{
    const std::string aFile = fixture.file("plain-file");
    ConfigSteps::writeFile(aFile, "x");
    struct Case
    {
        const char *why;
        std::function<void()> change;
        int result;
        std::string error;
    };
    const std::string invalid = "Error 1025: The setup filename 'se?up.exe' contains one or more "
                                "of the following invalid characters: \\, /, :, *, ?, \", <, >, |";
    const Case cases[] = {
        {"upper-case extension", [&] { config->m_Filename = "Setup.EXE"; }, 0, ""},
        {"five characters", [&] { config->m_Filename = "a.exe"; }, 0, ""},
        {"a missing output folder is made",
         [&] { config->m_OutputFolder = fixture.file("made/here"); }, 0, ""},
        {"no output folder", [&] { config->m_OutputFolder = ""; }, 1024,
         "Error 1024: Output folder cannot be empty."},
        {"an output folder below a file", [&] { config->m_OutputFolder = aFile + "/sub"; }, 1024,
         "Error 1024: Output folder does not exist and cannot be created. (" + aFile +
             ": Not a folder: a file)"},
        {"no name", [&] { config->m_Filename = ""; }, 1025,
         "Error 1025: Setup file name cannot be empty."},
        {"too short", [&] { config->m_Filename = "x.ex"; }, 1025,
         "Error 1025: Setup file name must be at least 5 characters."},
        {"no extension", [&] { config->m_Filename = "setup1"; }, 1025,
         "Error 1025: Setup file name must have the .exe file extension."},
        {"a question mark", [&] { config->m_Filename = "se?up.exe"; }, 1025, invalid},
        // The pre-build program runs before these checks: its start fails.
        {"a missing pre-build program",
         [&] { config->m_PreBuildProg = fixture.file("no-tool"); }, 2001,
         "Error 2001: Run before build program \"" + fixture.file("no-tool") +
             "\" could not be started (No such file or directory)."},
        {"a missing post-build program",
         [&] { config->m_PostBuildProg = fixture.file("no-tool"); }, 2002,
         "Error 2002: Run after build program \"" + fixture.file("no-tool") +
             "\" does not exist."},
        {"no languages", [&] { doc->m_Content.m_Languages.clear(); }, 2040,
         "Error 2040: There are no language files included in the project."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        c.change();
        EXPECT_EQ(build(), c.result);
        if (!c.error.empty()) {
            EXPECT_TRUE(checkerHas(c.error)) << checker.lines.back();
        }
    }
    EXPECT_TRUE(fs::is_directory(fixture.file("made/here")));
}

std::unique_ptr<CSetupFileData> folderReference(const std::string &folder,
                                                const std::string &masks);

// The steps that meet the project's files, run for real.
class SourceStepsBuilder : public PreBuildBuilder
{
public:
    int perform(const std::string &name) override
    {
        if (name == "verify the archive files" || name == "verify the external files" ||
            name == "expand folder references")
            return runReal(name);
        return PreBuildBuilder::perform(name);
    }
};

// A path written on Windows on a drive or a network share names no file on
// this machine. Built from a folder where another user left files at the
// names such a path would take there (its names below a folder "C:", or its
// whole text as one name), the build ends as it does from the project's own
// folder: the same error naming the path as the project wrote it, nothing of
// theirs run or packed, nothing made.
TEST_F(PreBuild, AWindowsDriveOrNetworkPathIsMissingWhereverTheBuildStarts)
{
    const std::string project = fixture.file("proj");
    const std::string shared = fixture.file("shared");
    const std::string ran = fixture.file("ran.txt");
    fs::create_directories(project);
    for (const std::string written :
         {"C:\\files\\readme.txt", "C:\\files\\sub\\a.txt", "C:\\tools\\pre.sh",
          "C:\\tools\\post.sh", "C:\\scripts\\x.lua", "C:\\primer.txt",
          "server\\share\\readme.txt"}) {
        std::string slashed = written;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        for (const std::string &name : {slashed, written}) {
            const std::string path = shared + "/" + name;
            fs::create_directories(fs::path(path).parent_path());
            ConfigSteps::writeFile(path, "#!/bin/sh\necho planted >> '" + ran + "'\n");
            ::chmod(path.c_str(), 0755);
        }
    }
    const auto archiveFile = [&](CSetupFileDataList &list, const std::string &path) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = path;
        entry->m_FileName = "readme.txt";
        list.push_back(std::move(entry));
    };
    struct Case
    {
        const char *why;
        std::function<void()> change;
        int result;
        std::string error;
    };
    const Case cases[] = {
        {"an archive file on a drive",
         [&] { archiveFile(doc->m_Content.m_ArchiveFiles, "C:\\files\\readme.txt"); }, 2051,
         "Error 2051: File missing: C:\\files\\readme.txt"},
        {"an archive file on a drive in host form",
         [&] { archiveFile(doc->m_Content.m_ArchiveFiles, "C:/files/readme.txt"); }, 2051,
         "Error 2051: File missing: C:\\files\\readme.txt"},
        {"an archive file on a network share",
         [&] { archiveFile(doc->m_Content.m_ArchiveFiles, "\\\\server\\share\\readme.txt"); },
         2051, "Error 2051: File missing: \\\\server\\share\\readme.txt"},
        {"an external file on a drive",
         [&] { archiveFile(doc->m_Content.m_ExternalFiles, "C:\\files\\readme.txt"); }, 2052,
         "Error 2052: File missing: C:\\files\\readme.txt"},
        {"the program before the build", [&] { config->m_PreBuildProg = "C:\\tools\\pre.sh"; },
         2001,
         "Error 2001: Run before build program \"C:\\tools\\pre.sh\" could not be started (No "
         "such file or directory)."},
        {"the program after the build", [&] { config->m_PostBuildProg = "C:\\tools\\post.sh"; },
         2002, "Error 2002: Run after build program \"C:\\tools\\post.sh\" does not exist."},
        {"a global include",
         [&] {
             auto file = std::make_unique<CGlobalIncludeLuaFile>();
             file->m_Filename = "C:\\scripts\\x.lua";
             doc->m_Content.m_GlobalIncludes.GetFiles().push_back(std::move(file));
         },
         1022, "Error 1022: Failed to load global include file: C:\\scripts\\x.lua"},
        {"a primer file",
         [&] {
             auto primer = std::make_unique<CPrimerFile>();
             primer->m_SourcePath = "C:\\primer.txt";
             doc->m_Content.m_ProjectData.m_PrimerFiles.push_back(std::move(primer));
         },
         2050, "Error 2050: Primer file not found: C:\\primer.txt"},
        {"the output folder", [&] { config->m_OutputFolder = "C:\\Output"; }, 1024,
         "Error 1024: Output folder does not exist and cannot be created."},
        {"a folder reference",
         [&] {
             auto reference = folderReference("C:\\files", "*.*");
             reference->m_FullName = "C:\\files\\*.*";
             doc->m_Content.m_ArchiveFiles.push_back(std::move(reference));
         },
         2051, "Error 2051: File missing: C:\\files\\*.*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> errors[2];
        const std::string folders[2] = {project, shared};
        for (int i = 0; i < 2; ++i) {
            SetUp();
            doc->SetPathName(pm::HostPath::fromNative(project + "/app.pmr"));
            c.change();
            SourceStepsBuilder run;
            run.SetClock(clock);
            run.SetFolders(fixture.m_folders);
            const pm::test::ScopedWorkingDirectory there(folders[i]);
            EXPECT_EQ(pm::test::buildDocument(run, *doc, &settings), c.result) << folders[i];
            for (const std::string &line : run.lines)
                if (line.starts_with("Error "))
                    errors[i].push_back(line);
            if (!c.error.empty()) {
                EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), c.error), run.lines.end())
                    << ::testing::PrintToString(errors[i]);
            }
        }
        EXPECT_EQ(errors[1], errors[0]) << "the same from the project's folder and elsewhere";
    }
    EXPECT_FALSE(fs::exists(ran)) << pm::test::readBytes(ran);
    EXPECT_FALSE(fs::exists("/C:\\Output"));
    EXPECT_FALSE(fs::exists(shared + "/C:/Output"));
    EXPECT_FALSE(fs::exists(project + "/C:"));
}

TEST_F(PreBuild, AScriptThatDoesNotCompileEndsTheBuildWithItsLocation)
{
    auto event = std::make_unique<CBWEvent>();
    event->m_name = "On Startup";
    event->m_script = "-- start\r\nlocal a = 1\r\n   if a then\r\nx = 2\r\n";
    doc->m_Content.m_ProjectData.m_Events.clear();
    doc->m_Content.m_ProjectData.m_Events.push_back(std::move(event));
    EXPECT_EQ(build(), 3100);
    EXPECT_TRUE(checkerHas("Error 3100: Script Error: [Location=\"Project Events\", Event \"On "
                           "Startup\", Line=5] Error Detail: ['end' expected (to close 'if' at "
                           "line 3) near '<eof>'] in []"))
        << checker.lines[checker.lines.size() - 3];
    EXPECT_EQ(checker.lines.back(), "Build failed - 1 Error(s), 0 Warning(s)");
}

TEST(LuaErrors, TheLineFollowsTheChunkNameEvenWhenTheNameHoldsABracket)
{
    struct Case
    {
        const char *why;
        std::string message;
        int line;
        const char *detail;
        const char *source;
    };
    const std::string script = "a = 1\r\n  b = = 2\nc = 3";
    const Case cases[] = {
        {"a plain chunk", "[string \"[Location=\\\"x\\\"\"]:2: unexpected symbol near '='", 2,
         "unexpected symbol near '='", "b = = 2"},
        {"a name holding ]", "[string \"[Location=\\\"S]creen\\\"\"]:3: '=' expected", 3,
         "'=' expected", "c = 3"},
        {"a detail holding ]:9:", "[string \"x\"]:1: near ']:9:'", 1, "near ']:9:'", "a = 1"},
        {"no bracket", "out of memory", 0, "", ""},
        {"a line past the end", "[string \"x\"]:7: oops", 7, "oops", ""},
        {"a name holding a line no number holds",
         "[string \"[Location=\\\"]:99999999999:\\\"\"]:2: unexpected symbol near '='", 2,
         "unexpected symbol near '='", "b = = 2"},
        {"a line no number holds", "[string \"x\"]:99999999999: oops", 0, "oops", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        int line = -1;
        std::string detail, source;
        pm::ParseLuaError(c.message, script, line, detail, source);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(source, c.source);
    }
}

TEST(LuaErrors, CheckScriptSyntaxWritesTheExactErrorLine)
{
    struct Case
    {
        const char *why;
        std::string script, chunk;
        int result;
        std::string line;
    };
    const Case cases[] = {
        {"an empty script compiles", "", "[Location=\"Project Events\", Event \"On Exit\"", 0, ""},
        {"a chunk name holding ]", "x = 1\n\tlocal = 2\n", "[Location=\"Screen]A\", Event \"B\"",
         3100,
         "Error 3100: Script Error: [Location=\"Screen]A\", Event \"B\", Line=2] Error Detail: "
         "['<name>' expected near '='] in [local = 2]"},
        {"precompiled code is refused as line 1", "\x1BLua", "[Location=\"P\", Event \"E\"", 3100,
         "Error 3100: Script Error: [Location=\"P\", Event \"E\", Line=1] Error Detail: "
         "[precompiled Lua code is not accepted; a script must be Lua source text] in "
         "[\\x1BLua]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StepRecorder builder;
        EXPECT_EQ(pm::CheckScriptSyntax(builder, c.script, c.chunk), c.result);
        if (!c.line.empty()) {
            ASSERT_EQ(builder.lines.size(), 1u);
            EXPECT_EQ(builder.lines[0], c.line);
        }
    }
}

} // namespace

namespace {

class PluginBuilder : public ConfigBuilder
{
public:
    // The plugins installed with the designer are the test's.
    int perform(const std::string &name) override
    {
        if (name == "read the unattended constants")
            return runReal(name);
        if (name != "include action plugins")
            return ConfigBuilder::perform(name);
        CActionPluginList &plugins = Context().environment.installedPlugins;
        plugins.clear();
        for (const auto &plugin : installed)
            plugins.push_back(std::make_unique<CActionPluginInfo>(*plugin));
        Context().environment.pluginsFolder = pluginsFolder;
        return runReal(name);
    }
    std::vector<std::unique_ptr<CActionPluginInfo>> installed;
    pm::HostPath pluginsFolder;
};

class PluginSteps : public ConfigSteps
{
protected:
    int build()
    {
        steps.lines.clear();
        steps.SetClock(clock);
        steps.SetFolders(fixture.m_folders);
        return pm::test::buildDocument(steps, *doc, &settings);
    }
    bool has(const std::string &line) const
    {
        return std::find(steps.lines.begin(), steps.lines.end(), line) != steps.lines.end();
    }
    void install(const std::string &relative, int platform, const char *deps)
    {
        auto plugin = std::make_unique<CActionPluginInfo>();
        plugin->m_RelativePath = relative;
        std::string host = relative;
        std::replace(host.begin(), host.end(), '\\', '/');
        plugin->m_Path = fixture.file("plugins/" + host);
        plugin->m_Platform = platform;
        writeFile(plugin->m_Path, "MZ");
        if (deps != nullptr)
            writeFile(plugin->m_Path + ".deps", deps);
        steps.installed.push_back(std::move(plugin));
    }
    void use(const std::string &relative, std::vector<std::string> configs = {"All"})
    {
        auto reference = std::make_unique<CActionPluginInfo>();
        reference->m_RelativePath = relative;
        reference->m_BuildConfigs = std::move(configs);
        doc->m_Content.m_ProjectData.m_ActionPlugins.push_back(std::move(reference));
    }
    PluginBuilder steps;
};

TEST_F(PluginSteps, TheConstantsFileSetsTheConfigurationsConstantsOnlyInACommandLineBuild)
{
    const std::string path = fixture.file("consts.ini");
    writeFile(path, "[Other]\nX=1\n[Constants]\n#VERSION#=2.0\n#EDITION#=\n#UNKNOWN#=z\n");
    // Taken as typed: the "\\" is no separator, and "c/1.ini" is not read.
    writeFile(fixture.file("c\\1.ini"), "[Constants]\n#VERSION#=2.0\n#EDITION#=\n#UNKNOWN#=z\n");
    writeFile(fixture.file("c/1.ini"), "[Constants]\n#VERSION#=wrong\n");
    config->m_Vars.clear();
    config->m_Vars.push_back(std::make_unique<CBCVar>("#VERSION#", "1.0"));
    config->m_Vars.push_back(std::make_unique<CBCVar>("#EDITION#", "Pro"));
    struct Case
    {
        const char *why;
        bool unattended;
        std::string file;
        int result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"an interactive build ignores the file", false, path, 0, {}},
        {"a command-line build sets the constants", true, path, 0,
         {"Reading in unattended build constants file...", "> Constant set: #VERSION# = 2.0",
          "> Constant set: #EDITION# = ", "> Constant set: #UNKNOWN# = z"}},
        {"a file whose name holds \"\\\"", true, fixture.file("c\\1.ini"), 0,
         {"Reading in unattended build constants file...", "> Constant set: #VERSION# = 2.0",
          "> Constant set: #EDITION# = ", "> Constant set: #UNKNOWN# = z"}},
        {"a missing file", true, fixture.file("none.ini"), 1026,
         {"Reading in unattended build constants file...",
          "Error 1026: Could not find unattended build constants file: " + fixture.file("none.ini")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        fixture.m_app.m_unattended = c.unattended;
        fixture.m_app.m_constantsFile = pm::HostPath::fromNative(c.file);
        EXPECT_EQ(build(), c.result);
        for (const std::string &line : c.lines)
            EXPECT_TRUE(has(line)) << line;
        EXPECT_EQ(has("Reading in unattended build constants file..."), !c.lines.empty());
        if (c.unattended && c.result == 0) {
            // The build's own configuration takes them; the project's keeps its own.
            const CBuildConfig &used = *steps.Context().config;
            ASSERT_EQ(used.m_Vars.size(), 2u);
            EXPECT_EQ(used.m_Vars[0]->m_Value, "2.0");
            EXPECT_EQ(used.m_Vars[1]->m_Value, "");
        }
    }
    ASSERT_EQ(config->m_Vars.size(), 2u);
    EXPECT_EQ(config->m_Vars[0]->m_Value, "1.0");
    EXPECT_EQ(config->m_Vars[1]->m_Value, "Pro");
}

// The names of the section are one list of at most 0xFFFE characters; a line
// without "=" names no constant and is told once.
TEST_F(PluginSteps, TheConstantsFileIsReadWithinItsLimitAndTellsLinesWithoutAValue)
{
    // 254 names of 256 characters and one of 254: with their terminators
    // and the list's own, 0xFFFE characters.
    std::string names;
    for (int n = 0; n < 254; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "#%06d#", n);
        names += std::string(name) + std::string(248, 'x') + "=1\n";
    }
    const std::string last = "#" + std::string(252, 'y') + "#";
    const struct
    {
        const char *why;
        std::string text;
        int result;
        std::vector<std::string> lines;
        // The value of "#VERSION#" the build used.
        const char *version;
    } rows[] = {
        {"lines without a value", "[Constants]\nFOO\n#VERSION#=3.0\nBAR\n", 0,
         {"> Constants line without \"=\" ignored: FOO", "> Constant set: #VERSION# = 3.0",
          "> Constants line without \"=\" ignored: BAR"}, "3.0"},
        {"names that just fit", "[Constants]\n" + names + last + "=1\n", 0,
         {"> Constant set: " + last + " = 1"}, "1.0"},
        {"one character more", "[Constants]\n" + names + "y" + last + "=1\n", 1027,
         {"Error 1027: Could not read build constants file: " + fixture.file("consts.ini") +
          " (the names of its constants take more than 65534 characters)"},
         "1.0"},
        // A file one byte over what a text file may hold is told with its size.
        {"one byte over the text limit", "[Constants]\n" + std::string(0xA00001 - 12, ';'),
         1027,
         {"Error 1027: Could not read build constants file: " + fixture.file("consts.ini") +
          " (File too large: 10485761 bytes, more than a text file may hold (10485760 bytes))"},
         "1.0"},
    };
    fixture.m_app.m_unattended = true;
    fixture.m_app.m_constantsFile = pm::HostPath::fromNative(fixture.file("consts.ini"));
    config->m_Vars.clear();
    config->m_Vars.push_back(std::make_unique<CBCVar>("#VERSION#", "1.0"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        writeFile(fixture.file("consts.ini"), row.text);
        EXPECT_EQ(build(), row.result);
        for (const std::string &line : row.lines)
            EXPECT_TRUE(has(line)) << line;
        EXPECT_FALSE(has("> Constant set:  = __NONE__"));
        EXPECT_EQ(steps.Context().config->m_Vars[0]->m_Value, row.version);
    }
    EXPECT_EQ(config->m_Vars[0]->m_Value, "1.0") << "the project's configuration stays";
}

TEST_F(PluginSteps, PluginsAndTheirSupportFilesJoinTheHeaderFiles)
{
    const std::string folder = fixture.file("plugins/Tools");
    writeFile(folder + "/helper.dll", "MZ");
    writeFile(folder + "/sub/data.bin", "x");
    install("Tools\\tools.lua", 0, "helper.dll||sub\\data.bin\r\n");
    writeFile(fixture.file("plugins/Other/other-helper.dll"), "MZ");
    fs::create_directories(fixture.file("plugins/Other/lib"));
    install("Other\\other.lua", 0, "lib/../other-helper.dll");
    install("Nodeps\\nodeps.lua", 0, nullptr);
    use("Tools\\tools.lua");
    use("Excluded\\x.lua", {"Other"});
    use("Other\\other.lua");
    use("Nodeps\\nodeps.lua");
    EXPECT_EQ(build(), 0);
    const std::string other = fixture.file("plugins/Other/other.lua");
    const std::string nodeps = fixture.file("plugins/Nodeps/nodeps.lua");
    for (const std::string &line : std::vector<std::string>{
             "Including Action Plugins...",
             "> Adding plugin: " + fixture.file("plugins/Tools/tools.lua"),
             "> Adding plugin support file: " + folder + "/helper.dll",
             "> Plugin Excluded: Excluded\\x.lua",
             "Warning 7110: Support files of plugin \"" + nodeps +
                 "\" cannot be determined on this platform."})
        EXPECT_TRUE(has(line)) << line;
    EXPECT_EQ(steps.headerFiles(),
              (std::vector<std::string>{fixture.file("plugins/Tools/tools.lua"),
                                        folder + "/helper.dll", folder + "/sub/data.bin", other,
                                        fixture.file("plugins/Other") + "/lib/../other-helper.dll",
                                        nodeps}));
}

TEST_F(PluginSteps, APluginThatCannotBeUsedEndsTheBuild)
{
    struct Case
    {
        const char *why;
        int platform;
        const char *deps;
        int result;
        std::string error;
        // Puts what stands at the plugin's ".deps" in place of a file.
        std::function<void(const std::string &deps)> place;
        // The row plants a link of another user's, which only root can.
        bool anotherUsers = false;
    };
    const std::string deps = fixture.file("plugins/A/a.lua.deps");
    const std::string plugin = fixture.file("plugins/A/a.lua");
    // A path as the walk names it: every link resolved.
    const auto real = [this](const std::string &relative) {
        fs::create_directories(fixture.file(relative));
        return fs::canonical(fixture.file(relative)).string();
    };
    const auto outside = [&](const std::string &name) {
        return "Error 1033: Plugin support file: \"" + name + "\" of plugin \"" + plugin +
               "\" leads outside the plugin's folder.";
    };
    writeFile(fixture.file("secret.txt"), "the user's own");
    writeFile(fixture.file("plugins/B/b.dll"), "MZ");
    const Case cases[] = {
        // The plugin's author names its support files: none of them may
        // bring a file of the user's, or of another plugin, into the setup.
        {"a name that climbs out with \"..\"", 1, "ok.dll|..\\..\\secret.txt", 1033,
         outside("..\\..\\secret.txt"), {}},
        {"another plugin's file", 1, "../B/b.dll", 1033, outside("../B/b.dll"), {}},
        {"an absolute name", 1, "/etc/passwd", 1033, outside("/etc/passwd"), {}},
        {"a name on a Windows drive", 1, "C:\\Windows\\evil.dll", 1033,
         outside("C:\\Windows\\evil.dll"), {}},
        {"a network name", 1, "\\\\server\\share\\evil.dll", 1033,
         outside("\\\\server\\share\\evil.dll"), {}},
        {"a link in the plugin's folder that leads out", 1, "link.dll", 1033,
         outside("link.dll"),
         [this](const std::string &path) {
             fs::create_symlink(fixture.file("secret.txt"),
                                fs::path(path).parent_path() / "link.dll");
         }},
        {"a 32-bit plugin in a 64-bit build", 0, "", 3052,
         "Error 3052: Error: \"A\\a.lua\" plugin platform is not compatible with output platform.",
         {}},
        {"a missing support file", 1, "gone.dll", 1033,
         "Error 1033: Plugin support file: \"" + fixture.file("plugins/A") + "/gone.dll\" not found.",
         {}},
        {"a plugin no longer installed", -1, nullptr, 3051,
         "Error 3051: Error: Plugin \"A\\a.lua\" is not available", {}},
        {"a support-file list that is a pipe", 1, nullptr, 1033,
         "Error 1033: Could not read plugin support file list: " + deps +
             " (Not a regular file: a named pipe)",
         [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a support-file list that is a folder", 1, nullptr, 1033,
         "Error 1033: Could not read plugin support file list: " + deps + " (Is a directory)",
         [](const std::string &path) { fs::create_directories(path); }},
        // The list itself a link out: not read, its lines shown nowhere.
        {"a support-file list that is a link out of the plugin's folder", 1, nullptr, 1033,
         "Error 1033: Plugin support file list: \"" + deps + "\" of plugin \"" + plugin +
             "\" leads outside the plugin's folder.",
         [this](const std::string &path) {
             fs::create_symlink(fixture.file("secret.txt"), path);
         }},
        // Within the plugin's folder, but through a link of another user's.
        {"a support file reached through another user's link", 1, "sub\\x.dll", 1033,
         "Error 1033: Plugin support file: \"" + fixture.file("plugins/A") +
             "/sub/x.dll\" not found (The link \"" + real("plugins/A") + "/sub\" to \"" +
             real("plugins/A") + "/real\" belongs to another user (" +
             pm::ownerName(pm::test::kAnotherUser) + ") and is not followed).",
         [this](const std::string &path) {
             const std::string folder = fs::path(path).parent_path().string();
             writeFile(folder + "/real/x.dll", "MZ");
             std::string why;
             ASSERT_TRUE(pm::test::makeOthersLink(folder + "/real", folder + "/sub", why))
                 << why;
         },
         true},
        {"a plugin reached through another user's link", 1, "", 3051,
         "Error 3051: Error: Plugin \"" + plugin + "\" is not available (The link \"" +
             real("plugins/A") + "/a.lua\" to \"" + real("plugins/A") +
             "/real.lua\" belongs to another user (" + pm::ownerName(pm::test::kAnotherUser) +
             ") and is not followed)",
         [this](const std::string &path) {
             const std::string folder = fs::path(path).parent_path().string();
             fs::rename(folder + "/a.lua", folder + "/real.lua");
             std::string why;
             ASSERT_TRUE(pm::test::makeOthersLink(folder + "/real.lua", folder + "/a.lua", why))
                 << why;
         },
         true},
        // Leading out of the plugin's folder, through a link of another user's:
        // the link is what is told, not where it leads.
        {"a support file reached through another user's link that leads out", 1,
         "sub\\x.dll", 1033,
         "Error 1033: Plugin support file: \"" + fixture.file("plugins/A") +
             "/sub/x.dll\" not found (The link \"" + real("plugins/A") + "/sub\" to \"" +
             real("elsewhere") + "\" belongs to another user (" +
             pm::ownerName(pm::test::kAnotherUser) + ") and is not followed).",
         [this, &real](const std::string &path) {
             const std::string folder = fs::path(path).parent_path().string();
             writeFile(real("elsewhere") + "/x.dll", "MZ");
             std::string why;
             ASSERT_TRUE(pm::test::makeOthersLink(real("elsewhere"), folder + "/sub", why))
                 << why;
         },
         true},
        // The designer did not take the plugin: the build says why.
        {"a plugin not taken, behind another user's link", -1, nullptr, 3051,
         "Error 3051: Error: Plugin \"A\\a.lua\" is not available (The link \"" +
             real("plugins/A") + "/a.lua\" to \"" + real("plugins/A") +
             "/real.lua\" belongs to another user (" + pm::ownerName(pm::test::kAnotherUser) +
             ") and is not followed)",
         [this](const std::string &path) {
             const std::string folder = fs::path(path).parent_path().string();
             writeFile(folder + "/real.lua", "MZ");
             std::string why;
             ASSERT_TRUE(pm::test::makeOthersLink(folder + "/real.lua", folder + "/a.lua", why))
                 << why;
         },
         true},
        {"a support-file list larger than any list", 1, nullptr, 1033,
         "Error 1033: Could not read plugin support file list: " + deps +
             " (File too large: 17179869184 bytes, more than a text file may hold (10485760 "
             "bytes))",
         [](const std::string &path) {
             std::ofstream(path) << "x";
             fs::resize_file(path, std::uintmax_t(1) << 34);
         }},
    };
    // Whether a link can be given to another user here (only root can).
    std::string cannotPlant;
    writeFile(fixture.file("probe-target"), "");
    (void)pm::test::makeOthersLink(fixture.file("probe-target"), fixture.file("probe-link"),
                                   cannotPlant);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.anotherUsers && !cannotPlant.empty()) {
            // Only root plants another user's link (as CI runs the tests).
            std::printf("skipped \"%s\": %s\n", c.why, cannotPlant.c_str());
            continue;
        }
        SetUp();
        steps.installed.clear();
        steps.pluginsFolder = pm::HostPath::fromNative(fixture.file("plugins"));
        config->m_Platform = 1;
        fs::remove_all(deps);
        fs::remove(fixture.file("plugins/A/link.dll"));
        fs::remove(fixture.file("plugins/A/sub"));
        fs::remove_all(fixture.file("plugins/A/real"));
        fs::remove(fixture.file("plugins/A/real.lua"));
        fs::remove(plugin);
        writeFile(fixture.file("plugins/A/ok.dll"), "MZ");
        if (c.platform >= 0)
            install("A\\a.lua", c.platform, c.deps);
        if (c.place)
            c.place(deps);
        use("A\\a.lua");
        use("B\\b.lua");
        EXPECT_EQ(build(), c.result);
        EXPECT_TRUE(has(c.error)) << steps.lines[steps.lines.size() - 3];
        EXPECT_FALSE(has("> Adding plugin: " + fixture.file("plugins/B/b.lua")));
        for (const std::string &file : steps.headerFiles())
            EXPECT_TRUE(file.starts_with(fixture.file("plugins/A/"))) << file;
        for (const std::string &line : steps.lines)
            EXPECT_EQ(line.find("the user's own"), std::string::npos) << line;
    }
}

} // namespace

namespace {

class FolderRefBuilder : public StepRecorder
{
public:
    int perform(const std::string &name) override
    {
        if (name != "expand folder references")
            return StepRecorder::perform(name);
        const int result = runReal(name);
        archive = describe(Context().project.m_ArchiveFiles);
        external = describe(Context().project.m_ExternalFiles);
        return result;
    }
    static std::vector<std::string> describe(const CSetupFileDataList &list)
    {
        std::vector<std::string> rows;
        for (const auto &entry : list)
            rows.push_back(entry->m_FullName + " | " + entry->m_Source + " | " + entry->m_Dest +
                           " | " + entry->m_RTSource + " | " +
                           std::to_string(entry->m_InstallOrder) + " | " + entry->m_Ext + " | " +
                           std::to_string(entry->m_Size));
        return rows;
    }
    // The files of describe's rows (what stands before their first " | ").
    static std::vector<std::string> files(const std::vector<std::string> &rows)
    {
        std::vector<std::string> found;
        for (const std::string &row : rows)
            found.push_back(row.substr(0, row.find(" | ")));
        return found;
    }
    std::vector<std::string> archive, external;
};

// A folder reference of `folder` with `masks`, its sub-folders too, installed
// into the application's folder.
std::unique_ptr<CSetupFileData> folderReference(const std::string &folder,
                                                const std::string &masks)
{
    auto reference = std::make_unique<CSetupFileData>();
    reference->m_FldRef = 1;
    reference->m_Source = folder;
    reference->m_FileName = masks;
    reference->m_Recurse = 1;
    reference->m_Dest = "%AppFolder%";
    return reference;
}

TEST_F(BuildPipeline, FolderReferencesBecomeOneEntryPerFoundFile)
{
    const std::string data = fixture.file("source");
    fs::create_directories(data + "/sub");
    std::ofstream(data + "/sub/a.txt") << "aaa";
    std::ofstream(data + "/b.ini") << "b";
    std::ofstream(data + "/keep.dat") << "k";
    std::ofstream(data + "/old.Bak") << "o";
    std::ofstream(data + "/hand.txt") << "h";

    const auto file = [](const std::string &path) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = path;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        return entry;
    };
    const auto reference = [&](const std::string &masks, int matchMode, int order) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FldRef = 1;
        entry->m_Source = data + "/";
        entry->m_FileName = masks;
        entry->m_Recurse = 1;
        entry->m_MatchMode = static_cast<std::uint8_t>(matchMode);
        entry->m_Dest = "%AppFolder%\\Data";
        entry->m_RTSource = "%SrcDir%\\Data";
        entry->m_InstallOrder = order;
        return entry;
    };
    doc->m_Content.m_ArchiveFiles.push_back(file("/first.txt"));
    doc->m_Content.m_ArchiveFiles.push_back(reference("*.txt|*.ini|a.*", 0, 500));
    doc->m_Content.m_ArchiveFiles.push_back(file(pm::toUpperCase(data) + "/HAND.TXT"));
    doc->m_Content.m_ExternalFiles.push_back(reference("*.bak|*.txt|*.ini", 1, 700));

    FolderRefBuilder folders;
    ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
    const std::string empty = " |  |  |  | 1000 |  | 0";
    EXPECT_EQ(folders.archive,
              (std::vector<std::string>{
                  "/first.txt" + empty,
                  data + "/sub/a.txt | " + data + "/sub/ | %AppFolder%\\Data\\sub\\ | "
                      "%SrcDir%\\Data\\sub\\ | 500 | .txt | 3",
                  data + "/b.ini | " + data + "/ | %AppFolder%\\Data | %SrcDir%\\Data | 500 | .ini | 1",
                  pm::toUpperCase(data) + "/HAND.TXT" + empty}));
    EXPECT_EQ(folders.external,
              (std::vector<std::string>{data + "/keep.dat | " + data +
                                        "/ | %AppFolder%\\Data | %SrcDir%\\Data | 700 | .dat | 1"}));
    for (const std::string &line : std::vector<std::string>{
             "Expanding folder references...",
             "> Expanding folder reference: " + data + "\\*.txt|*.ini|a.*",
             ">> File added: " + data + "/sub\\a.txt",
             "Warning 7500: File Skipped - Folder reference source file already exists in file "
             "list: \"" + data + "/hand.txt\"",
             "Warning 7500: File Skipped - Folder reference source file already exists in file "
             "list: \"" + data + "/sub/a.txt\""})
        EXPECT_NE(std::find(folders.lines.begin(), folders.lines.end(), line), folders.lines.end())
            << line;
}

// A file of a referenced folder that the file list holds already is left
// out with warning 7500, whatever path the list names it by: the file the
// walk reaches under the same name is the list's file, so the setup carries
// one record for it. Two different files whose paths are one to Windows
// ("A.txt" and "a.txt") keep the first, and the warning names both. Other
// files stay, one of the same name outside the folder and a hard link under
// a name of its own too.
TEST_F(BuildPipeline, AFolderReferenceLeavesOutAFileTheListHoldsByAnyPath)
{
    using Make = std::function<void(const std::string &folder)>;
    const Make nothing = [](const std::string &) {};
    const Make twoCases = [](const std::string &folder) {
        std::ofstream(folder + "/ref/A.txt") << "upper";
        std::ofstream(folder + "/ref/a.txt") << "lower";
    };
    // A warning 7500: the file left out, and the other file when it is
    // another file of the same name to Windows.
    struct Skip
    {
        std::string file;
        std::string other = {};
    };
    struct Row
    {
        const char *why;
        // What the row makes besides "ref/app.exe".
        Make make;
        // The list's entries before the reference of "ref": path and
        // destination.
        std::vector<std::pair<std::string, std::string>> entries;
        std::string masks;
        // The files the list holds after the expansion.
        std::vector<std::string> files;
        std::vector<Skip> skips;
    };
    const Row rows[] = {
        {"the author's own link to the referenced folder",
         [](const std::string &folder) { fs::create_directory_symlink("ref", folder + "/alias"); },
         {{"alias/app.exe", "%AppFolder%"}}, "*.*", {"alias/app.exe"}, {{"ref/app.exe"}}},
        {"a hard link of the referenced file",
         [](const std::string &folder) {
             fs::create_directories(folder + "/other");
             fs::create_hard_link(folder + "/ref/app.exe", folder + "/other/app.exe");
         },
         {{"other/app.exe", "%AppFolder%"}}, "*.*", {"other/app.exe"}, {{"ref/app.exe"}}},
        {"a \".\" in the list's path", nothing, {{"ref/./app.exe", "%AppFolder%"}}, "*.*",
         {"ref/./app.exe"}, {{"ref/app.exe"}}},
        {"a doubled separator in the list's path", nothing, {{"ref//app.exe", "%AppFolder%"}},
         "*.*", {"ref//app.exe"}, {{"ref/app.exe"}}},
        {"the list's path in other letters, a file this machine does not have", nothing,
         {{"REF/APP.EXE", "%AppFolder%"}}, "*.*", {"REF/APP.EXE"}, {{"ref/app.exe"}}},
        {"two masks find one file", nothing, {}, "*.exe|app.*", {"ref/app.exe"},
         {{"ref/app.exe"}}},
        {"\"A.txt\" and \"a.txt\" of one folder", twoCases, {}, "*.txt", {"ref/A.txt"},
         {{"ref/a.txt", "ref/A.txt"}}},
        {"a listed \"A.txt\" and another file \"a.txt\" found", twoCases,
         {{"ref/A.txt", "%AppFolder%"}}, "*.txt", {"ref/A.txt"},
         {{"ref/A.txt"}, {"ref/a.txt", "ref/A.txt"}}},
        {"an ordinary project: files outside the folder, one of the same name",
         [](const std::string &folder) {
             fs::create_directories(folder + "/docs");
             fs::create_directories(folder + "/other");
             std::ofstream(folder + "/docs/readme.txt") << "readme";
             std::ofstream(folder + "/other/app.exe") << "another app";
         },
         {{"docs/readme.txt", "%AppFolder%"}, {"other/app.exe", "%AppFolder%\\Other"}}, "*.*",
         {"docs/readme.txt", "other/app.exe", "ref/app.exe"}, {}},
        {"a hard link of the referenced file under a name of its own",
         [](const std::string &folder) {
             fs::create_directories(folder + "/bin");
             fs::create_hard_link(folder + "/ref/app.exe", folder + "/bin/tool.exe");
         },
         {{"bin/tool.exe", "%AppFolder%"}}, "*.*", {"bin/tool.exe", "ref/app.exe"}, {}},
    };
    int number = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string folder = fixture.file("rows/" + std::to_string(++number));
        const auto inFolder = [&](const std::string &path) { return folder + "/" + path; };
        fs::create_directories(inFolder("ref"));
        std::ofstream(inFolder("ref/app.exe")) << "the app";
        row.make(folder);
        doc->m_Content.m_ArchiveFiles.clear();
        for (const auto &[path, destination] : row.entries) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FullName = inFolder(path);
            entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
            entry->m_Source = entry->m_FullName.substr(0, entry->m_FullName.rfind('/') + 1);
            entry->m_Dest = destination;
            doc->m_Content.m_ArchiveFiles.push_back(std::move(entry));
        }
        doc->m_Content.m_ArchiveFiles.push_back(folderReference(inFolder("ref"), row.masks));

        FolderRefBuilder folders;
        ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
        std::vector<std::string> files;
        for (const std::string &path : row.files)
            files.push_back(inFolder(path));
        EXPECT_EQ(FolderRefBuilder::files(folders.archive), files);
        std::vector<std::string> expected;
        for (const Skip &skip : row.skips)
            expected.push_back(
                skip.other.empty()
                    ? "Warning 7500: File Skipped - Folder reference source file already exists "
                      "in file list: \"" + inFolder(skip.file) + "\""
                    : "Warning 7500: File Skipped - Folder reference source file takes the name "
                      "of another file as Windows compares names: \"" + inFolder(skip.file) +
                          "\" and \"" + inFolder(skip.other) + "\"");
        std::vector<std::string> told;
        for (const std::string &line : folders.messages())
            if (line.starts_with("Warning 75"))
                told.push_back(line);
        EXPECT_EQ(told, expected);
    }
}

// A referenced folder is scanned as every folder scan is: each link to a
// sub-folder is entered, also a second one to the same folder.
TEST_F(BuildPipeline, FolderReferencesTakeInEveryLinkToOneFolder)
{
    const std::string data = fixture.file("linked");
    fs::create_directories(data + "/real");
    std::ofstream(data + "/real/f.txt") << "f";
    fs::create_directory_symlink("real", data + "/b");
    fs::create_directory_symlink("real", data + "/c");
    doc->m_Content.m_ArchiveFiles.push_back(folderReference(data, "*.*"));

    FolderRefBuilder folders;
    ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
    EXPECT_EQ(FolderRefBuilder::files(folders.archive), (std::vector<std::string>{data + "/b/f.txt", data + "/c/f.txt",
                                               data + "/real/f.txt"}));
}

// Every link in a referenced folder is followed, also one that leads out of
// it (a folder shipped with "up -> ../../.." would take in the user's
// home): its files are taken, and the build says which link leads where,
// once for each link whatever it holds. A link that stays inside is
// followed without a word.
TEST_F(BuildPipeline, FolderReferencesTellEachLinkThatLeadsOutOfTheFolder)
{
    const std::string data = fixture.file("shipped");
    const std::string outside = fixture.file("home");
    fs::create_directories(data + "/real");
    fs::create_directories(outside + "/sub");
    std::ofstream(data + "/real/f.txt") << "f";
    std::ofstream(outside + "/x1.txt") << "1";
    std::ofstream(outside + "/x2.txt") << "2";
    std::ofstream(outside + "/sub/x3.txt") << "3";
    std::ofstream(fixture.file("secret.txt")) << "secret";
    fs::create_directory_symlink("real", data + "/in");
    fs::create_directory_symlink("../home", data + "/up");
    fs::create_symlink("../secret.txt", data + "/secret.txt");
    fs::create_directory_symlink(".", data + "/real/back");
    doc->m_Content.m_ArchiveFiles.push_back(folderReference(data, "*.*"));

    FolderRefBuilder folders;
    ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
    const std::vector<std::string> taken = FolderRefBuilder::files(folders.archive);
    for (const std::string &file : {data + "/up/x1.txt", data + "/up/sub/x3.txt",
                                    data + "/secret.txt", data + "/in/f.txt"})
        EXPECT_NE(std::find(taken.begin(), taken.end(), file), taken.end()) << file;
    std::vector<std::string> told;
    for (const std::string &line : folders.lines)
        if (line.starts_with("Warning 7503: "))
            told.push_back(line);
    std::sort(told.begin(), told.end());
    const std::string out = "Warning 7503: Link leads outside the referenced folder: ";
    EXPECT_EQ(told, (std::vector<std::string>{out + data + "/secret.txt -> " + fixture.file("secret.txt"),
                                              out + data + "/up -> " + outside}));
}

// A folder of a reference that cannot be opened or read would leave its
// files out of the setup: the build ends with the list's error for a file it
// cannot read, naming the folder and the reason, and no file is added.
TEST_F(BuildPipeline, AFolderAReferenceCannotReadEndsTheBuild)
{
    const std::string data = fixture.file("deep");
    fs::create_directories(data);
    std::ofstream(data + "/top.txt") << "t";
    // Seventeen names of 253 bytes: deeper than a path the system opens.
    const std::string name(253, 'd');
    const std::string deepest = pm::test::makeDeepFolders(data, 17, name.size(), "f.txt", "f");
    ASSERT_FALSE(deepest.empty());
    std::string tooLong = data;
    while (tooLong.size() + 1 < PATH_MAX)
        tooLong += "/" + name;

    const struct
    {
        std::string folder;
        int matchMode;
        bool external;
        std::string unread;
        int code;
        const char *why;
    } rows[] = {
        {data, 0, false, tooLong, 2051, "a sub-folder too deep, an archive list's reference"},
        {data, 1, true, tooLong, 2052, "the same, leaving masks out, an external reference"},
        {deepest, 0, false, deepest, 2051, "the referenced folder itself too deep"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        doc->m_Content.m_ArchiveFiles.clear();
        doc->m_Content.m_ExternalFiles.clear();
        auto reference = folderReference(row.folder, row.matchMode == 0 ? "*.txt" : "*.none");
        reference->m_MatchMode = static_cast<std::uint8_t>(row.matchMode);
        (row.external ? doc->m_Content.m_ExternalFiles : doc->m_Content.m_ArchiveFiles)
            .push_back(std::move(reference));

        FolderRefBuilder folders;
        EXPECT_EQ(pm::test::buildDocument(folders, *doc, &settings), row.code);
        const std::string told = "Error " + std::to_string(row.code) +
                                 ": Could not read folder: " + row.unread +
                                 " (File name too long)";
        EXPECT_EQ(std::count(folders.lines.begin(), folders.lines.end(), told), 1) << told;
        EXPECT_EQ(folders.archive, std::vector<std::string>{});
        EXPECT_EQ(folders.external, std::vector<std::string>{});
        EXPECT_EQ(std::count_if(folders.lines.begin(), folders.lines.end(),
                                [](const std::string &line) {
                                    return line.starts_with(">> File added: ");
                                }),
                  0);
    }
}

// A link in a referenced folder that leads nowhere (to nothing, or round a
// loop of links) has no file to take: the build goes on without it, and says
// so once for each, whichever of the reference's masks met it.
TEST_F(BuildPipeline, AReferencedLinkThatLeadsNowhereIsAWarning)
{
    const std::string data = fixture.file("links");
    fs::create_directories(data + "/sub");
    std::ofstream(data + "/a.txt") << "a";
    std::ofstream(data + "/sub/b.txt") << "b";
    fs::create_symlink("missing.txt", data + "/gone.txt");
    fs::create_symlink("round2.txt", data + "/round1.txt");
    fs::create_symlink("round1.txt", data + "/round2.txt");
    fs::create_directory_symlink("nowhere", data + "/sub/folder");
    doc->m_Content.m_ArchiveFiles.push_back(folderReference(data, "*.txt|*.*"));

    FolderRefBuilder folders;
    ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
    EXPECT_EQ(FolderRefBuilder::files(folders.archive), (std::vector<std::string>{data + "/sub/b.txt", data + "/a.txt"}));
    const std::string nothing = pm::errorText(ENOENT);
    const std::string loop = pm::errorText(ELOOP);
    std::vector<std::string> skipped;
    for (const std::string &line : folders.messages())
        if (line.starts_with("Warning 7502"))
            skipped.push_back(line);
    EXPECT_EQ(skipped,
              (std::vector<std::string>{
                  "Warning 7502: Skipped a link that leads nowhere: " + data + "/gone.txt (" +
                      nothing + ")",
                  "Warning 7502: Skipped a link that leads nowhere: " + data + "/round1.txt (" +
                      loop + ")",
                  "Warning 7502: Skipped a link that leads nowhere: " + data + "/round2.txt (" +
                      loop + ")",
                  "Warning 7502: Skipped a link that leads nowhere: " + data + "/sub/folder (" +
                      nothing + ")"}));
}

// A referenced folder that may be listed but not entered (mode 0444), below
// the reference's folder or that folder itself, would leave its files out of
// the setup: it ends the build as a folder that cannot be listed (mode 0000)
// does, naming it. Root enters any folder, so the expansion runs as an
// ordinary user.
TEST_F(BuildPipeline, AReferencedFolderThatCanBeListedButNotEnteredEndsTheBuild)
{
    const std::string data = fixture.file("listed");
    fs::create_directories(data + "/sub");
    std::ofstream(data + "/a.txt") << "a";
    std::ofstream(data + "/sub/b.txt") << "b";
    const std::string closed = fixture.file("closed");
    fs::create_directories(closed);
    std::ofstream(closed + "/c.txt") << "c";
    ASSERT_EQ(::chmod((data + "/sub").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0000), 0);
    const std::string denied = pm::errorText(EACCES);
    const struct
    {
        std::string folder;
        bool external;
        std::string told;
        const char *why;
    } rows[] = {
        {data, false,
         "2051\nError 2051: Could not read folder: " + data + "/sub (" + denied + ")\n",
         "a sub-folder listed but not entered, an archive list's reference"},
        {data + "/sub", true,
         "2052\nError 2052: Could not read folder: " + data + "/sub (" + denied + ")\n",
         "the referenced folder itself, an external reference"},
        {closed, false,
         "2051\nError 2051: Could not read folder: " + closed + " (" + denied + ")\n",
         "a folder that cannot be listed, as before"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const auto expand = [&] {
            CSetupFileDataList list;
            list.push_back(folderReference(row.folder, "*.txt"));
            pm::test::RecordingBuilder reporter;
            CBuildTimeFolderRefExpander expander;
            expander.SetUnreadFolderCode(row.external ? 2052 : 2051);
            std::string told =
                std::to_string(expander.ExpandFolderReferences(&list, &reporter)) + "\n";
            for (const std::string &line : reporter.messages())
                told += line + "\n";
            for (const auto &entry : list)
                told += "added " + entry->m_FullName + "\n";
            return told;
        };
        std::string told;
        std::string why;
        if (!pm::test::runAsOrdinaryUser({row.folder}, expand, told, why))
            GTEST_SKIP() << why;
        EXPECT_EQ(told, row.told);
    }
}

// Each reference's files take its place in the list, in the order found,
// whatever stands before and after it; a stopped expansion keeps what it
// added and leaves the entries it did not reach, references included, as
// they were. (The expanded list is built once: the benchmark
// bench_folder_refs shows its time grow with the list's length.)
TEST_F(BuildPipeline, FolderReferencesAreExpandedInPlaceKeepingTheListsOrder)
{
    const std::string one = fixture.file("one");
    const std::string two = fixture.file("two");
    fs::create_directories(one);
    fs::create_directories(two);
    for (const char *name : {"x.txt", "y.txt"})
        std::ofstream(one + "/" + name) << name;
    std::ofstream(two + "/z.txt") << "z";
    struct Row
    {
        const char *why;
        std::vector<std::string> given; // "one" and "two" are references
        int cancelAfterPumps;
        int result;
        std::vector<std::string> expected;
    };
    const std::string x = one + "/x.txt", y = one + "/y.txt", z = two + "/z.txt";
    const Row rows[] = {
        {"references between entries",
         {"/a", "one", "/b", "/c", "two", "/d"}, -1, 0, {"/a", x, y, "/b", "/c", z, "/d"}},
        {"a reference first and one last", {"one", "/a", "two"}, -1, 0, {x, y, "/a", z}},
        {"two references in a row", {"two", "one", "/a"}, -1, 0, {z, x, y, "/a"}},
        {"references alone", {"one", "two"}, -1, 0, {x, y, z}},
        {"stopped after the first file",
         {"/a", "one", "/b", "two", "/c"}, 0, 1000, {"/a", x, "/b", "reference " + two, "/c"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CSetupFileDataList list;
        for (const std::string &name : row.given) {
            if (name == "one" || name == "two") {
                list.push_back(folderReference(name == "one" ? one : two, "*.txt"));
            } else {
                auto entry = std::make_unique<CSetupFileData>();
                entry->m_FullName = name;
                entry->m_FileName = name.substr(1);
                list.push_back(std::move(entry));
            }
        }
        pm::test::RecordingBuilder reporter;
        reporter.cancelAfterPumps = row.cancelAfterPumps;
        CBuildTimeFolderRefExpander expander;
        EXPECT_EQ(expander.ExpandFolderReferences(&list, &reporter), row.result);
        std::vector<std::string> names;
        for (const auto &entry : list)
            names.push_back(entry->m_FldRef != 0 ? "reference " + entry->m_Source
                                                 : entry->m_FullName);
        EXPECT_EQ(names, row.expected);
    }
}

// A folder reference over the folder that holds the build's output would
// pack the setup of the last build into the next one.
TEST_F(BuildPipeline, FolderReferencesLeaveOutTheBuildsOwnOutputFolder)
{
    const std::string data = fixture.file("project");
    fs::create_directories(data + "/Output/sub");
    std::ofstream(data + "/readme.txt") << "r";
    std::ofstream(data + "/Output/setup.exe") << "the last setup";
    std::ofstream(data + "/Output/setup.exe.part") << "a part";
    std::ofstream(data + "/Output/sub/setup.s01") << "a segment";
    std::ofstream(data + "/Outputs.txt") << "a name that only begins like the folder's";
    config->m_OutputFolder = data + "/Output";
    const auto reference = [&](int recurse) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FldRef = 1;
        entry->m_Source = data + "/";
        entry->m_FileName = "*.*";
        entry->m_Recurse = static_cast<std::uint8_t>(recurse);
        entry->m_Dest = "%AppFolder%";
        return entry;
    };
    doc->m_Content.m_ArchiveFiles.push_back(reference(1));
    doc->m_Content.m_ExternalFiles.push_back(reference(1));

    FolderRefBuilder folders;
    ASSERT_EQ(pm::test::buildDocument(folders, *doc, &settings), 0);
    const auto names = FolderRefBuilder::files;
    const std::vector<std::string> expected{data + "/Outputs.txt", data + "/readme.txt"};
    EXPECT_EQ(names(folders.archive), expected);
    EXPECT_EQ(names(folders.external), expected);
    const std::string told = "Warning 7501: Folder references leave out the build's own output "
                             "folder: " + data + "/Output";
    EXPECT_EQ(std::count(folders.lines.begin(), folders.lines.end(), told), 1) << "told once";

    // A reference that does not reach into the output folder says nothing.
    doc->m_Content.m_ArchiveFiles.clear();
    doc->m_Content.m_ExternalFiles.clear();
    fs::create_directories(data + "/Other");
    std::ofstream(data + "/Other/x.txt") << "x";
    auto other = reference(1);
    other->m_Source = data + "/Other";
    doc->m_Content.m_ArchiveFiles.push_back(std::move(other));
    FolderRefBuilder again;
    ASSERT_EQ(pm::test::buildDocument(again, *doc, &settings), 0);
    EXPECT_EQ(names(again.archive), std::vector<std::string>{data + "/Other/x.txt"});
    EXPECT_EQ(std::count_if(again.lines.begin(), again.lines.end(),
                            [](const std::string &line) { return line.find("7501") != std::string::npos; }),
              0);

    // A link inside the referenced folder is followed as the scan follows
    // it: one that leads to the output folder (or to a file in it) takes in
    // nothing from there, and the first such file says so.
    fs::create_directory_symlink(data + "/Output", data + "/Other/built");
    fs::create_symlink(data + "/Output/setup.exe", data + "/Other/latest.exe");
    FolderRefBuilder linked;
    ASSERT_EQ(pm::test::buildDocument(linked, *doc, &settings), 0);
    EXPECT_EQ(names(linked.archive), std::vector<std::string>{data + "/Other/x.txt"});
    EXPECT_EQ(std::count(linked.lines.begin(), linked.lines.end(), told), 1) << "told once";
}

} // namespace

namespace {

TEST_F(ConfigSteps, ScrollingTextFilesBecomePrimerFilesAndTheSetupReadsThemFromItsTempFolder)
{
    const std::string licence = fixture.file("texts/licence.txt");
    const std::string readme = fixture.file("texts/readme.txt");
    writeFile(licence, "terms");
    writeFile(readme, "read me");
    const auto table = [](const char *language, std::vector<std::pair<std::string, std::string>> messages) {
        auto file = std::make_unique<CPMRLanguageFile>();
        file->m_map.m_name = language;
        for (auto &[id, text] : messages)
            file->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
        return file;
    };
    const auto scrollingText = [](int id, int specifyType) {
        auto control = std::make_unique<CPMRCtrlScrollingText>();
        control->SetID(id);
        control->m_SpecifyType = specifyType;
        return control;
    };

    auto single = CreateScreenOfType(105, 0);
    ASSERT_NE(single, nullptr);
    single->m_Name = "License Agreement";
    single->GetControlList().clear();
    single->GetControlList().push_back(scrollingText(400, 0));
    single->ClearLanguages();
    single->AddLanguage(table("English", {{"IDS_CTRL_SCROLLTEXT_FILE", licence},
                                          {"IDS_CTRL_SCROLLTEXT_FILE", readme}}));
    single->AddLanguage(table("German", {{"IDS_CTRL_SCROLLTEXT_FILE", "/nowhere/lizenz.txt"}}));

    auto custom = CreateScreenOfType(170, 0);
    ASSERT_NE(custom, nullptr);
    custom->m_Name = "Custom";
    custom->GetControlList().clear();
    auto first = scrollingText(0, 0);
    first->SetItemNumber(1);
    auto second = scrollingText(0, 0);
    second->SetItemNumber(2);
    auto typed = scrollingText(0, 1);
    typed->SetItemNumber(3);
    custom->GetControlList().push_back(std::move(first));
    custom->GetControlList().push_back(std::move(second));
    custom->GetControlList().push_back(std::move(typed));
    custom->ClearLanguages();
    custom->AddLanguage(table("English", {{"IDS_CTRL_SCROLLTEXT_FILE_01", licence},
                                          {"IDS_CTRL_SCROLLTEXT_FILE_02", readme},
                                          {"IDS_CTRL_SCROLLTEXT_FILE_03", readme}}));

    pm::AddScrollingTextPrimerFiles(builder2.Context(), builder2, single.get(), 0);
    pm::AddScrollingTextPrimerFiles(builder2.Context(), builder2, custom.get(), 1);
    pm::AddScrollingTextPrimerFiles(builder2.Context(), builder2, nullptr, 0);
    EXPECT_EQ(builder2.primerFiles(), (std::vector<std::string>{licence, licence, readme}));
    EXPECT_EQ(builder2.lines,
              (std::vector<std::string>{
                  "Warning 7010: Screen \"License Agreement\" uses a scrolling text control with "
                  "the 'load from file' option enabled but the file does not exist: "
                  "\"/nowhere/lizenz.txt\" Language: German"}));
    const auto texts = [](const CPMRScreenBase &screen, std::size_t table) {
        std::vector<std::string> result;
        for (const auto &message : screen.GetLanguages()[table]->m_messages)
            result.push_back(message->m_text);
        return result;
    };
    // A screen with one scrolling text stops at its first file message.
    EXPECT_EQ(texts(*single, 0),
              (std::vector<std::string>{"%TempLaunchFolder%\\licence.txt", readme}));
    EXPECT_EQ(texts(*custom, 0),
              (std::vector<std::string>{"%TempLaunchFolder%\\licence.txt",
                                        "%TempLaunchFolder%\\readme.txt", readme}));
}

// A scrolling text's file named below a project folder whose name holds a
// backslash is that very file: it becomes a primer file under its host path,
// and the setup reads it by its own name.
TEST_F(ConfigSteps, AScrollingTextFileBelowABackslashFolderIsFoundThere)
{
    const std::string folder = fixture.file("a\\b");
    writeFile(folder + "/texts/licence.txt", "terms");
    builder2.Context().sourcePaths.addFolder("#PROJECTFILEDIR#", pm::HostPath::fromNative(folder));
    auto screen = CreateScreenOfType(105, 0);
    ASSERT_NE(screen, nullptr);
    screen->GetControlList().clear();
    auto control = std::make_unique<CPMRCtrlScrollingText>();
    control->SetID(400);
    control->m_SpecifyType = 0;
    screen->GetControlList().push_back(std::move(control));
    screen->ClearLanguages();
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = "English";
    // The text as the project names it, its constants expanded.
    table->m_messages.push_back(std::make_unique<CPMRMessageID>(
        "IDS_CTRL_SCROLLTEXT_FILE", folder + "\\texts\\licence.txt"));
    screen->AddLanguage(std::move(table));

    pm::AddScrollingTextPrimerFiles(builder2.Context(), builder2, screen.get(), 0);
    EXPECT_EQ(builder2.primerFiles(), std::vector<std::string>{folder + "/texts/licence.txt"});
    EXPECT_EQ(builder2.lines, std::vector<std::string>{});
    EXPECT_EQ(screen->GetLanguages()[0]->m_messages[0]->m_text,
              "%TempLaunchFolder%\\licence.txt");
}

} // namespace

namespace {

class MergeBuilder : public StepRecorder
{
public:
    std::vector<std::string> files() const { return FolderRefBuilder::describe(Context().project.m_ArchiveFiles); }
    std::string script(const std::string &event) const
    {
        const CBWEvent *found = Context().project.m_ProjectData.FindEvent(event);
        return found != nullptr ? found->m_script : "<none>";
    }
};

TEST_F(BuildPipeline, ARuntimeModuleAddsItsFilesAndScriptsToTheBuildCopy)
{
    auto module = fixture.makeDocument();
    module->OnNewDocument();
    for (const char *name : {"/rt/Runtime.dll", "/rt/extra.dat"}) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = name;
        entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
        module->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }
    ASSERT_GE(module->m_Content.m_ProjectData.m_Events.size(), 2u);
    const std::string first = module->m_Content.m_ProjectData.m_Events[0]->m_name;
    const std::string second = module->m_Content.m_ProjectData.m_Events[1]->m_name;
    module->m_Content.m_ProjectData.m_Events[0]->m_script = "-- PMR7_RTMERGE_ADDSTART\r\nbefore()";
    module->m_Content.m_ProjectData.m_Events[1]->m_script = "after()";
    const std::string path = fixture.file("Runtime.pmr");
    ASSERT_TRUE(module->WriteProjectFile(pm::HostPath::fromNative(path)).ok());

    auto own = std::make_unique<CSetupFileData>();
    own->m_FullName = "/RT/RUNTIME.DLL";
    own->m_FileName = pm::test::fileNameOf(own->m_FullName);
    doc->m_Content.m_ArchiveFiles.push_back(std::move(own));
    doc->m_Content.m_ProjectData.m_Events[0]->m_script = "mine1()";
    doc->m_Content.m_ProjectData.m_Events[1]->m_script = "mine2()";

    MergeBuilder merging;
    std::vector<std::string> files;
    merging.hooks["pre-build checks"] = [&] {
        const int result = pm::MergeRuntimeModules(merging.Context(), merging, path);
        files = merging.files();
        EXPECT_EQ(merging.script(first), "-- PMR7_RTMERGE_ADDSTART\r\nbefore()\r\nmine1()");
        EXPECT_EQ(merging.script(second), "mine2()\r\nafter()");
        EXPECT_EQ(
            pm::MergeRuntimeModules(merging.Context(), merging, fixture.file("none.pmr")),
            3060);
        return result;
    };
    EXPECT_EQ(pm::test::buildDocument(merging, *doc, &settings), 3060);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].substr(0, 15), "/RT/RUNTIME.DLL");
    EXPECT_EQ(files[1].substr(0, 13), "/rt/extra.dat");
    EXPECT_NE(std::find(merging.lines.begin(), merging.lines.end(),
                        "Warning 7100: Warning: Runtime module file: /rt/Runtime.dll already in "
                        "file list - leaving existing file."),
              merging.lines.end());
}

// A module's file that the file list holds under another path to the same
// file and name (the author's link to the module's folder, a hard link) is
// left out with warning 7100, as one under the same path is; a file of
// another folder of the same name, or the same file under another name, is
// carried beside it.
TEST_F(BuildPipeline, ARuntimeModulesFileTheListHoldsByAnotherPathIsLeftOut)
{
    const std::string modules = fixture.file("modules");
    fs::create_directories(modules);
    pm::test::writeBytes(modules + "/Runtime.dll", "the module's file");
    fs::create_directory_symlink(modules, fixture.file("linked"));
    fs::create_directories(fixture.file("hard"));
    fs::create_hard_link(modules + "/Runtime.dll", fixture.file("hard/Runtime.dll"));
    fs::create_hard_link(modules + "/Runtime.dll", fixture.file("hard/Renamed.dll"));
    fs::create_directories(fixture.file("other"));
    pm::test::writeBytes(fixture.file("other/Runtime.dll"), "another file");

    auto module = fixture.makeDocument();
    module->OnNewDocument();
    auto moduleFile = std::make_unique<CSetupFileData>();
    moduleFile->m_FullName = modules + "/Runtime.dll";
    moduleFile->m_FileName = "Runtime.dll";
    module->m_Content.m_ArchiveFiles.push_back(std::move(moduleFile));
    const std::string path = fixture.file("Runtime.pmr");
    ASSERT_TRUE(module->WriteProjectFile(pm::HostPath::fromNative(path)).ok());

    const struct
    {
        std::string listed;
        bool leftOut;
        const char *why;
    } rows[] = {
        {fixture.file("linked/Runtime.dll"), true, "the author's link to the module's folder"},
        {fixture.file("hard/Runtime.dll"), true, "a hard link of one name"},
        {modules + "/./Runtime.dll", true, "another spelling of the path"},
        {fixture.file("other/Runtime.dll"), false, "another file of the same name"},
        {fixture.file("hard/Renamed.dll"), false, "the same file under another name"},
    };
    for (const auto &row : rows) {
        doc->m_Content.m_ArchiveFiles.clear();
        auto own = std::make_unique<CSetupFileData>();
        own->m_FullName = row.listed;
        own->m_FileName = pm::test::fileNameOf(own->m_FullName);
        doc->m_Content.m_ArchiveFiles.push_back(std::move(own));
        MergeBuilder merging;
        std::vector<std::string> files;
        merging.hooks["pre-build checks"] = [&] {
            const int result = pm::MergeRuntimeModules(merging.Context(), merging, path);
            files = merging.files();
            return result == 0 ? 3060 : result;
        };
        EXPECT_EQ(pm::test::buildDocument(merging, *doc, &settings), 3060) << row.why;
        EXPECT_EQ(files.size(), row.leftOut ? 1u : 2u) << row.why;
        const bool told =
            std::find(merging.lines.begin(), merging.lines.end(),
                      "Warning 7100: Warning: Runtime module file: " + modules +
                          "/Runtime.dll already in file list - leaving existing file.") !=
            merging.lines.end();
        EXPECT_EQ(told, row.leftOut) << row.why;
    }
}

// A runtime module the project names below its own folder is found there
// whatever characters that folder's name holds.
TEST_F(BuildPipeline, ARuntimeModuleBelowAProjectFolderWithABackslashIsFound)
{
    auto module = fixture.makeDocument();
    module->OnNewDocument();
    auto entry = std::make_unique<CSetupFileData>();
    entry->m_FullName = "/rt/Module.dll";
    entry->m_FileName = pm::test::fileNameOf(entry->m_FullName);
    module->m_Content.m_ArchiveFiles.push_back(std::move(entry));
    const std::string folder = fixture.file("a\\b");
    fs::create_directories(folder);
    ASSERT_TRUE(module->WriteProjectFile(pm::HostPath::fromNative(folder + "/Runtime.pmr")).ok());
    doc->SetPathName(pm::HostPath::fromNative(folder + "/Project.pmr"));

    MergeBuilder merging;
    int merged = -1;
    std::vector<std::string> files;
    merging.hooks["pre-build checks"] = [&] {
        // The module's path as the project names it, its constants expanded.
        merged = pm::MergeRuntimeModules(merging.Context(), merging, folder + "\\Runtime.pmr");
        files = merging.files();
        return merged;
    };
    (void)pm::test::buildDocument(merging, *doc, &settings);
    EXPECT_EQ(merged, 0) << ::testing::PrintToString(merging.lines);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(0, 14), "/rt/Module.dll");
    EXPECT_FALSE(fs::exists(fixture.file("a"))) << "no tree of the name's parts";
}

} // namespace

namespace {

class SigningBuilder : public StepRecorder
{
public:
    int perform(const std::string &name) override
    {
        return name == "sign the setup" ? runReal(name) : StepRecorder::perform(name);
    }
};

TEST_F(BuildPipeline, ASigningToolThatIsMissingFailsTheBuild)
{
    config->m_CodeSignSetups = 1;
    config->m_CodeSignLocation = fixture.file("no-signtool");
    config->m_Filename = "setup.exe";
    std::ofstream(config->m_OutputFolder + "/setup.exe") << "MZ";
    SigningBuilder signing;
    const int result = pm::test::buildDocument(signing, *doc, &settings);
    EXPECT_GE(result, 4300);
    EXPECT_LE(result, 4304);
    EXPECT_EQ(signing.steps.back(), "sign the setup");
    EXPECT_EQ(signing.lines.back(), "Build failed - 1 Error(s), 0 Warning(s)");
}

// The screens reach the build's converter through the project they belong to.
TEST(ProjectImageConverter, ScreensOfADocumentConvertWithTheBuildsConverter)
{
    pm::test::DocumentFixture fixture;
    const std::string picture = fixture.file("banner.bmp");
    pm::test::writeBytes(picture, pm::test::encodedPicture(pm::test::gradientPicture(600, 58),
                                                           ::ImageTypeBmp));
    CDesignDoc withConverter(CDesignDoc::Environment{fixture.m_app, fixture.m_folders,
                                                     fixture.m_clock, nullptr,
                                                     pm::makeSetupImageConverter});
    pm::ScopedScreenProjectServices scope(withConverter);
    std::unique_ptr<CBuildTimeImageConverter> converter =
        pm::screenProjectServices().CreateImageConverter();
    ASSERT_NE(converter, nullptr);
    converter->m_OutputFolder = fixture.m_dir.path();
    std::string output;
    ASSERT_TRUE(converter->ConvertImage(picture, output, CBuildTimeImageConverter::KindTopBanner,
                                        497, 362))
        << converter->m_ErrorText;
    EXPECT_EQ(output, fixture.file("BWIMG1.BMP"));

    std::unique_ptr<CDesignDoc> without = fixture.makeDocument();
    EXPECT_EQ(without->CreateImageConverter(), nullptr);
}

// A banner named without a folder is the project theme's, unless the screen
// overrides the theme.
TEST(ProjectImageConverter, ThemeImagesAreCollectedFromTheThemeFolder)
{
    pm::test::DocumentFixture fixture;
    std::unique_ptr<CDesignDoc> doc = fixture.makeDocument();
    doc->OnNewDocument();
    CPMRScreenList screens;
    for (int overrides : {0, 1}) {
        auto screen = std::make_unique<CPMRScreenCustom>();
        screen->m_Name = overrides ? "Own" : "Themed";
        screen->SetBannerStyle(2);
        screen->SetOverrideProjTheme(overrides);
        screen->SetStyleImageName(CPMRScreenBase::StyleImage::TopBanner, "top_banner.bmp");
        screens.push_back(std::move(screen));
    }
    pm::test::RecordingBuilder builder;
    builder.SetInput(pm::makeBuildInput(*doc, nullptr));
    const CImageInfoList &images = builder.Context().outputs.images;
    int width = 0, height = 0;
    ASSERT_EQ(pm::CollectImages(builder.Context(), builder, &screens, "Before Installing Screens",
                                width, height),
              0);
    ASSERT_EQ(images.m_images.size(), 1u);
    const std::string themed = images.m_images[0]->m_source;
    EXPECT_EQ(std::filesystem::path(themed).filename(), "top_banner.bmp");
    EXPECT_TRUE(std::filesystem::is_regular_file(themed)) << themed;
    EXPECT_EQ(screens[0]->GetStyle().m_TBIMG, themed);
    EXPECT_EQ(builder.messages(),
              (std::vector<std::string>{
                  "Error 2053: Image file not found (screen: Own): top_banner.bmp"}));
    EXPECT_EQ(width, 497);
    EXPECT_EQ(height, 362);
}

} // namespace
