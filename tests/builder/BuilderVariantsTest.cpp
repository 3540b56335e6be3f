#include "builder/pipeline/CSetupBuilderGUI.h"
#include "builder/pipeline/CSetupBuilderWizard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeLog : public pm::BuildLogWindow
{
public:
    bool Exists() const override { return exists; }
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }
    bool exists = true;
    std::vector<std::string> lines;
};

class FakeProgress : public pm::BuildProgressWindow
{
public:
    bool Exists() const override { return true; }
    void SetRange(int maximum) override { range = maximum; }
    void StepIt() override { ++steps; }
    int range = -1;
    int steps = 0;
};

TEST(BuilderVariants, InteractiveBuildShowsOrCollectsItsLines)
{
    FakeLog pane;
    CSetupBuilderGUI shown(true);
    shown.m_OutputPane = &pane;
    shown.AddLine("one");
    shown.Warning("careful", 7600);
    EXPECT_EQ(pane.lines, (std::vector<std::string>{"one", "Warning 7600: careful"}));
    EXPECT_EQ(shown.GetLogText(), "");

    CSetupBuilderGUI collected(false);
    collected.m_OutputPane = &pane;
    collected.AddLine("a 100% line");
    collected.Error("bad", 2050);
    EXPECT_EQ(collected.GetLogText(), "a 100% line\r\nError 2050: bad\r\n");
    EXPECT_EQ(pane.lines.size(), 2u) << "nothing reaches the pane until the build ends";
    // Without a document there is no building flag to clear.
    EXPECT_FALSE(collected.IsCancelled());
}

TEST(BuilderVariants, WizardKeepsEachWarningAndErrorWithTheLineBeforeIt)
{
    // Each entry shows the ordinary line logged before it, so one read alone
    // still says which step it came from; a later line heads those after it.
    struct Case
    {
        const char *why;
        bool logWindow;
        std::string warnings, errors;
    };
    const Case cases[] = {
        {"with a log window", true,
         "Checking\r\nWarning 7600: w1\r\nChecking\r\nWarning 7010: w2\r\nWriting\r\nWarning 7011: w3\r\n",
         "Checking\r\nError 3100: e1\r\nWriting\r\nError 3101: e2\r\nWriting\r\nError 3102: e3\r\n"},
        {"without one the saved line stays empty", false,
         "\r\nWarning 7600: w1\r\n\r\nWarning 7010: w2\r\n\r\nWarning 7011: w3\r\n",
         "\r\nError 3100: e1\r\n\r\nError 3101: e2\r\n\r\nError 3102: e3\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FakeLog log;
        log.exists = c.logWindow;
        FakeProgress progress;
        std::int32_t cancel = 0;
        CSetupBuilderWizard wizard(true);
        wizard.m_LogWindow = &log;
        wizard.m_ProgressWindow = &progress;
        wizard.m_CancelFlag = &cancel;
        wizard.AddLine("Checking");
        wizard.Warning("w1", 7600);
        wizard.Warning("w2", 7010);
        wizard.Error("e1", 3100);
        wizard.AddLine("Writing");
        wizard.Error("e2", 3101);
        wizard.Warning("w3", 7011);
        wizard.Error("e3", 3102);
        wizard.AddSummaryLine("Output folder: /out");
        wizard.SetProgressRange(8);
        wizard.StepProgress();
        EXPECT_EQ(wizard.m_WarningsText, c.warnings);
        EXPECT_EQ(wizard.m_ErrorsText, c.errors);
        EXPECT_EQ(wizard.m_SummaryText, "Output folder: /out\r\n");
        EXPECT_EQ(wizard.GetWarningCount(), 3);
        EXPECT_EQ(wizard.GetErrorCount(), 3);
        if (c.logWindow) {
            EXPECT_EQ(log.lines.front(), "Checking");
        }
        EXPECT_EQ(progress.range, 8);
        EXPECT_EQ(progress.steps, 1);
        EXPECT_FALSE(wizard.IsCancelled());
        cancel = 1;
        EXPECT_TRUE(wizard.IsCancelled());
    }
}

} // namespace
