/*
 * Checks the publish wizard from its plain helpers up to a whole run on a document. The helper
 * tests walk tables of inputs and expected texts: size limits, output location, log names. The
 * later ones share WizardFixture and pass lambdas in place of the wizard's pages and of the build
 * itself. A run fills a CPubWizardData record from the chosen configuration, the pages write their
 * choices back through storeWizardChoices, and the building flag, the modified mark and the undo
 * count show how the run ended.
 */
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "document/DocumentFixture.h"

#include "program/PublishWizard.h"
#include "builder/pipeline/CSetupBuilderWizard.h"
#include "document/CDesignDoc.h"
#include "project/build/CBuildConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

namespace {

using pm::test::DocumentFixture;
using pm::test::ScriptedAnswers;

constexpr const char *kTooSmall = "Custom size must be greater than 0 bytes.";
constexpr const char *kTooLarge = "Custom size must be less than 2 GB";

TEST(PublishWizard, CustomSegmentSizes)
{
    struct Row
    {
        // 64 bits leave room for sizes whose product with the unit no longer fits: the largest
        // value times 1024 would wrap to -1024, yet must be refused as too large and not as too
        // small.
        std::int64_t size;
        int unit;
        const char *refusal;
    };
    // Unit 0 counts bytes, 1 multiplies by 1024 and 2 by 1048576. The limit itself is accepted in
    // each unit: 2048 x 1048576, 2097152 x 1024 and 2147483648 are the same number of bytes, and
    // one more of the unit is refused.
    const Row rows[] = {
        {2048, 2, ""},
        {2049, 2, kTooLarge},
        {0, 0, kTooSmall},
        {0, 2, kTooSmall},
        {-1, 2, kTooSmall},
        {-5000, 0, kTooSmall},
        {1, 0, ""},
        {2097152, 1, ""},
        {2097153, 1, kTooLarge},
        {2147483648LL, 0, ""},
        {2147483649LL, 0, kTooLarge},
        // size x 1048576 would wrap round to 0 and to a negative number.
        {std::int64_t{1} << 44, 2, kTooLarge},
        {std::int64_t{1} << 43, 2, kTooLarge},
        {std::numeric_limits<std::int64_t>::max(), 2, kTooLarge},
        {std::numeric_limits<std::int64_t>::max(), 1, kTooLarge},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " unit " << row.unit);
        EXPECT_EQ(pm::checkCustomSegmentSize(row.size, row.unit), row.refusal);
    }
}

TEST(PublishWizard, OutputLocationChecks)
{
    struct Row
    {
        const char *folder;
        const char *name;
        const char *refusal;
        // Which entry is at fault: 0 the folder, 1 the file name, -1 none.
        int field;
    };
    // With both entries empty the folder is the one reported, so it is checked first. The last row
    // holds a placeholder instead of a real path and still passes.
    const Row rows[] = {
        {"", "setup.exe", "The output folder cannot be empty.", 0},
        {"", "", "The output folder cannot be empty.", 0},
        {"/out", "", "The setup filename cannot be empty.", 1},
        {"#MYDOCUMENTS#\\Output", "setup.exe", "", -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder);
        int field = -1;
        EXPECT_EQ(pm::checkOutputLocation(row.folder, row.name, &field), row.refusal);
        EXPECT_EQ(field, row.field);
    }
}

TEST(PublishWizard, BuildLogNames)
{
    // The name carries local time, so the zone is fixed before a name is made; elsewhere the hour,
    // or even the day, would differ from the rows.
    const pm::test::ScopedTimeZone utc("UTC");
    // 2026-03-07 09:05:04 UTC
    const std::int64_t when = 1772874304;
    struct Row
    {
        const char *project;
        const char *name;
    };
    // Only the last extension goes, so My.App.pmr gives My.App, and both slash and backslash end
    // the folder part. The date is written day first: 07-03 is the seventh of March. A project
    // without a path gets a fixed name in its place.
    const Row rows[] = {
        {"/home/a/My.App.pmr", "My.App_07-03-2026_09-05-04.txt"},
        {"C:\\Projects\\My.App.pmr", "My.App_07-03-2026_09-05-04.txt"},
        {"/home/a/plain", "plain_07-03-2026_09-05-04.txt"},
        {"", "Unsaved Project_07-03-2026_09-05-04.txt"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::buildLogFileName(row.project, when), row.name) << row.project;
}

TEST(PublishWizard, ResultTexts)
{
    CPubWizardData ok;
    ok.m_strSummary = "Build Summary:\r\n";
    EXPECT_EQ(pm::publishResultText(ok), "Build completed successfully.:\r\nBuild Summary:\r\n");

    CPubWizardData failed;
    failed.m_nBuildResult = 7005;
    failed.m_nErrorCount = 1;
    failed.m_strErrors = "> line\r\nError 7005: bad\r\n";
    failed.m_nWarningCount = 1;
    failed.m_strWarnings = "> other\r\nWarning 12: odd\r\n";
    // Errors come before warnings, each block under its own heading and closed by a row of dashes.
    // The collected texts go in as they are, with their own line ends.
    EXPECT_EQ(pm::publishResultText(failed),
              "Build failed.\r\n"
              "\r\n--------- Errors ---------\r\n> line\r\nError 7005: bad\r\n"
              "--------------------------\r\n"
              "\r\n--------- Warnings ---------\r\n> other\r\nWarning 12: odd\r\n"
              "----------------------------\r\n");

    CPubWizardData aborted;
    aborted.m_nBuildResult = 1000;
    aborted.m_bAborted = 1;
    EXPECT_EQ(pm::publishResultText(aborted), "Build aborted.\r\n");
}

// A new document with a usable configuration, and windows that answer without a user. Members are
// initialised in the order of their declaration and before the constructor's body, so the document
// is made from f and exists when the body fills it; ui stands before scope because scope is built
// on it and must end first.
struct WizardFixture
{
    WizardFixture()
    {
        doc->OnNewDocument();
        config().m_OutputFolder = f.file("out");
        config().m_Filename = "setup.exe";
        config().m_SegmentSizeMode = CBuildConfig::SegmentsNone;
        std::filesystem::create_directories(f.file("out"));
    }
    CBuildConfig &config() { return *doc->m_Content.m_BuildConfigs.GetConfigs().front(); }

    class Windows : public pm::BuildCommandWindows
    {
    public:
        void ShowOutputPane() override {}
        pm::BuildLogWindow *OutputLog() override { return nullptr; }
        void ClearOutput() override {}
        void SetOutputText(std::string_view) override {}
        CBuildConfig *SelectBuildConfiguration(CBuildConfigManager &configurations,
                                               std::string_view) override
        {
            // A negative choice plays the user cancelling. Otherwise it is an index that is not
            // range checked, so a test must keep it below the number of configurations.
            return choice < 0 ? nullptr : configurations.GetConfigs()[choice].get();
        }
        int choice = 0;
    };

    DocumentFixture f;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    ScriptedAnswers ui;
    pm::ScopedUserInteraction scope{ui};
    Windows windows;
};

// The wizard as the pages drive it: the choices reach the configuration when
// the build starts, and the wizard ends with Finish or not.
TEST(PublishWizard, TheConfigurationIsPutBackUnlessTheWizardFinishes)
{
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "Finish" : "Cancel");
        WizardFixture t;
        const std::size_t checkpoints = t.doc->Project().GetUndoSnapshotCount();
        // Starts at 0 and is set only inside the page callback, so the 1 expected below also
        // proves that the pages ran.
        int buildingWhileShown = 0;
        const bool finished = pm::runPublishWizard(*t.doc, t.windows, [&](CPubWizardData &data) {
            buildingWhileShown = t.doc->IsBuilding();
            EXPECT_EQ(data.m_pConfig, &t.config());
            EXPECT_EQ(data.m_strOutputFolder, t.f.file("out"));
            data.m_nSegmentSizeMode = CBuildConfig::SegmentsCustom;
            data.m_nCustomSizeUnit = CBuildConfig::UnitKB;
            data.m_nCustomSegSize = 512;
            data.m_strOutputFolder = t.f.file("elsewhere");
            data.m_strSetupFilename = "other.exe";
            data.m_bSettingsChanged = 1;
            // Writes the record into the live configuration while the wizard is still open, so
            // Cancel has real changes to take back: 512 must return to 100 and other.exe to
            // setup.exe.
            pm::storeWizardChoices(data);
            return finish;
        });
        EXPECT_EQ(finished, finish);
        EXPECT_EQ(buildingWhileShown, 1);
        EXPECT_EQ(t.doc->IsBuilding(), 0);
        EXPECT_EQ(t.config().m_Filename, finish ? "other.exe" : "setup.exe");
        EXPECT_EQ(t.config().m_OutputFolder, finish ? t.f.file("elsewhere") : t.f.file("out"));
        EXPECT_EQ(t.config().m_SegmentSizeMode,
                  finish ? CBuildConfig::SegmentsCustom : CBuildConfig::SegmentsNone);
        EXPECT_EQ(t.config().m_CustomSegSize, finish ? 512u : 100u);
        EXPECT_EQ(t.doc->IsModified(), finish);
        EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), checkpoints + (finish ? 1 : 0))
            << "Finish with changed settings takes a checkpoint";
    }
}

TEST(PublishWizard, FinishWithoutChangesLeavesTheProjectUnmarked)
{
    WizardFixture t;
    const std::size_t checkpoints = t.doc->Project().GetUndoSnapshotCount();
    // The pages touch neither the record nor the configuration, so m_bSettingsChanged is not set
    // by them and Finish must not mark the project.
    EXPECT_TRUE(pm::runPublishWizard(*t.doc, t.windows, [](CPubWizardData &) { return true; }));
    EXPECT_FALSE(t.doc->IsModified());
    EXPECT_EQ(t.doc->Project().GetUndoSnapshotCount(), checkpoints);
}

TEST(PublishWizard, TheBuildingFlagIsClearedOnEveryWayOut)
{
    struct Row
    {
        const char *name;
        int configurations;
        int choice;
        bool shown;
    };
    const Row rows[] = {
        {"no configuration", 0, 0, false},
        {"choice cancelled", 2, -1, false},
        {"second chosen", 2, 1, true},
        {"only one", 1, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WizardFixture t;
        auto &list = t.doc->m_Content.m_BuildConfigs.GetConfigs();
        // The fixture's configuration goes too, so config() must not be called on a row that adds
        // none.
        list.clear();
        for (int i = 0; i < row.configurations; ++i)
            t.doc->m_Content.m_BuildConfigs.AddConfig(i == 0 ? "Default" : "Second");
        t.windows.choice = row.choice;
        bool shown = false;
        std::string shownName;
        pm::runPublishWizard(*t.doc, t.windows, [&](CPubWizardData &data) {
            shown = true;
            shownName = data.m_pConfig->m_Name;
            return false;
        });
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(t.doc->IsBuilding(), 0);
        if (row.configurations == 0) {
            ASSERT_EQ(t.ui.messages.size(), 1u);
            EXPECT_EQ(t.ui.messages[0].text, "Invalid project - no build configurations");
            EXPECT_EQ(t.ui.messages[0].caption, "Error");
        } else {
            EXPECT_TRUE(t.ui.messages.empty());
        }
        if (row.shown) {
            EXPECT_EQ(shownName, row.choice == 1 ? "Second" : "Default");
        }
        // The choice stays in the workspace although the pages then cancel: cancelling does not
        // take it back.
        if (row.choice == 1) {
            EXPECT_EQ(t.doc->Workspace().m_CurrentBuildConfig, "Second");
        }
    }
}

TEST(PublishWizard, ABuildAlreadyRunningShowsNoWizard)
{
    WizardFixture t;
    t.doc->SetBuilding(1);
    bool shown = false;
    pm::runPublishWizard(*t.doc, t.windows, [&](CPubWizardData &) { return shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(t.doc->IsBuilding(), 1) << "the running build keeps its flag";
}

class LogWindow : public pm::BuildLogWindow
{
public:
    bool Exists() const override { return true; }
    void AppendLine(std::string_view) override {}
};

TEST(PublishWizard, TheBuildFillsTheRecord)
{
    WizardFixture t;
    CPubWizardData data;
    data.m_pConfig = &t.config();
    CSetupBuilderWizard builder(false);
    LogWindow log;
    builder.m_LogWindow = &log;
    std::int32_t abort = 0;
    // The lambda takes the place of the build. What it adds to the builder must come back in the
    // record: the lines as the log, the warning as text and count, the returned 1000 as the
    // result.
    const int result = pm::runPublishBuild(
        *t.doc, data, builder, &abort, [&](CSetupBuilderWizard &b, CPMR7BuildSettings &settings) {
            EXPECT_EQ(settings.m_pBuildConfig, &t.config());
            b.AddLine("> Compressing");
            b.Warning("odd", 12);
            b.AddSummaryLine("Build Summary:");
            // Set after the build has begun: the builder must read the flag through the pointer it
            // was given, not a copy taken at the start.
            abort = 1;
            EXPECT_TRUE(b.IsCancelled()) << "the page's abort flag stops the build";
            return 1000;
        });
    EXPECT_EQ(result, 1000);
    EXPECT_EQ(data.m_nBuildResult, 1000);
    EXPECT_EQ(data.m_bAborted, 1);
    EXPECT_EQ(data.m_nWarningCount, 1);
    EXPECT_NE(data.m_strWarnings.find("Warning 12: odd"), std::string::npos);
    EXPECT_EQ(data.m_strSummary, "Build Summary:\r\n");
    EXPECT_NE(data.m_strBuildLog.find("> Compressing"), std::string::npos);
}

TEST(PublishWizard, SavingTheBuildLog)
{
    const pm::test::ScopedTimeZone utc("UTC");
    WizardFixture t;
    CPubWizardData data;
    data.m_pConfig = &t.config();
    data.m_strBuildLog = "line one\r\nline two";
    pm::HostPath written;
    // The document has no path, so the name falls back to the fixed one, and the folder is the
    // configuration's. The bytes are compared exactly: line ends stay and no final one is added.
    ASSERT_TRUE(pm::saveBuildLog(*t.doc, data, 1772874304, &written).ok());
    EXPECT_EQ(written.native(), t.f.file("out") + "/Unsaved Project_07-03-2026_09-05-04.txt");
    EXPECT_EQ(pm::test::readBytes(written.native()), "line one\r\nline two");

    // A folder below a regular file cannot hold the log: that is reported.
    pm::test::writeBytes(t.f.file("plain"), "x");
    t.config().m_OutputFolder = t.f.file("plain") + "/sub";
    EXPECT_FALSE(pm::saveBuildLog(*t.doc, data, 1772874304, &written).ok());
}

} // namespace
