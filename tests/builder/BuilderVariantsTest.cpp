/*
 * Checks how the interactive, wizard and unattended builders pass on the same kinds of line: to a
 * window, to collected text, or to an echo stream and a log file. The fake windows below record
 * what reaches them, and each builder gets its targets through public pointer or path members set
 * before the first line. Warnings and errors take the same way as ordinary lines, with their code
 * put in front. The last test holds all three builders to one rule for control characters, which
 * it first checks on lineShown alone.
 */
#include "builder/pipeline/CSetupBuilderGUI.h"
#include "builder/pipeline/CSetupBuilderWizard.h"
#include "builder/pipeline/SetupBuilderUnattended.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Setting `exists` to false plays a wizard without a log window, although the pointer to it is
// still set.
class FakeLog : public pm::BuildLogWindow
{
public:
    bool Exists() const override { return exists; }
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }
    bool exists = true;
    std::vector<std::string> lines;
};

// The range starts at -1, which no test sets, so a range that was not passed on can be told from a
// real one.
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
    // A builder made with true writes straight to the pane and collects nothing; one made with
    // false does the opposite.
    EXPECT_EQ(shown.GetLogText(), "");

    CSetupBuilderGUI collected(false);
    collected.m_OutputPane = &pane;
    // The percent sign must come out unchanged, which it would not if the line were used as a
    // format string.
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
    // With a log window, "Checking" heads both w1 and w2, since a warning does not replace the
    // saved line. After "Writing" is logged it heads e2, w3 and e3 alike, whichever of the two
    // texts they go to. Without a window each entry begins with an empty line in that place.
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
        // Summary lines go to a text of their own, so neither the warnings nor the errors may
        // contain this one.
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
        // The wizard holds a pointer to the flag, so a change made after the build's lines were
        // logged must be seen at the next question.
        cancel = 1;
        EXPECT_TRUE(wizard.IsCancelled());
    }
}

// A name the build tells may hold a line break, an escape or another
// control character: every line shows it as "\xNN", so that no name starts
// a line of its own ("Result: 0" before the build's real result) nor steers
// a terminal; a tab stays, as programs' output has it, and so do the blank
// lines the program's own texts put before or after a line.
TEST(BuilderVariants, ControlCharactersInALineAreShownEscapedWhereverItIsWritten)
{
    struct Row
    {
        const char *why;
        std::string text;
        std::string shown;
    };
    // The byte 0 row gives its length, 8, because a string made from the bare literal would end at
    // that byte. Its literal is split so that the "c" and "d" after \x7F and \x9B are not read as
    // further hex digits. U+009B is two bytes in UTF-8, C2 9B, and both are escaped, while the
    // bytes of "é" and "€" pass through.
    const Row rows[] = {
        {"a line break in a name", "File missing: /p/a\nResult: 0",
         "File missing: /p/a\\x0AResult: 0"},
        {"a carriage return and line feed", "x\r\nResult: 0.txt", "x\\x0D\\x0AResult: 0.txt"},
        {"an escape that would colour the terminal", "\x1B[31mred", "\\x1B[31mred"},
        {"a byte 0, DEL and U+009B", std::string("a\0b\x7F" "c\xC2\x9B" "d", 8),
         "a\\x00b\\x7Fc\\xC2\\x9Bd"},
        {"a tab stays", "name\twith a tab", "name\twith a tab"},
        {"other characters stay", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"the program's own blank lines stay", "\r\nBuild Summary:", "\r\nBuild Summary:"},
        {"a trailing one too", "does not exist: x\r\n", "does not exist: x\r\n"},
        {"a name that ends in a line break before it", "does not exist: x\r\n\r\n",
         "does not exist: x\r\n\r\n"},
        {"a line break between the program's", "\r\na\r\nb\r\n", "\r\na\\x0D\\x0Ab\r\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(pm::lineShown(row.text), row.shown);
    }

    // Each variant writes every line, its warnings and errors too, so.
    const std::string name = "/p/a\nResult: 0";
    // The expected form is one line: the break before "Result: 0" has become the four characters
    // \x0A.
    const std::string shownName = "/p/a\\x0AResult: 0";
    FakeLog pane;
    CSetupBuilderGUI shown(true);
    shown.m_OutputPane = &pane;
    shown.AddLine("> Adding file: " + name);
    shown.Warning("Link leads outside the project's folder: " + name + " -> /x", 7503);
    EXPECT_EQ(pane.lines, (std::vector<std::string>{
                              "> Adding file: " + shownName,
                              "Warning 7503: Link leads outside the project's folder: " +
                                  shownName + " -> /x"}));
    CSetupBuilderGUI collected(false);
    collected.Error("File missing: " + name, 2051);
    EXPECT_EQ(collected.GetLogText(), "Error 2051: File missing: " + shownName + "\r\n");

    FakeLog log;
    CSetupBuilderWizard wizard(true);
    wizard.m_LogWindow = &log;
    wizard.AddLine("> Adding file: " + name);
    wizard.Error("File missing: " + name, 2051);
    EXPECT_EQ(log.lines.back(), "Error 2051: File missing: " + shownName);
    wizard.AddSummaryLine("Output folder: " + name);
    // The line saved as a heading is the escaped one too, otherwise the name could still break the
    // errors text.
    EXPECT_EQ(wizard.m_ErrorsText, "> Adding file: " + shownName +
                                       "\r\nError 2051: File missing: " + shownName + "\r\n");
    EXPECT_EQ(wizard.m_SummaryText, "Output folder: " + shownName + "\r\n");

    pm::test::TempDir dir;
    SetupBuilderUnattended unattended;
    const std::string echoPath = dir.file("stdout.txt");
    std::FILE *echo = std::fopen(echoPath.c_str(), "wb");
    ASSERT_NE(echo, nullptr);
    // Echo and log file are both switched on, so that one call has to write the same bytes to
    // each.
    unattended.m_Echo = 1;
    unattended.m_Output = echo;
    unattended.m_LogOn = 1;
    unattended.m_LogPath = dir.file("build.log");
    unattended.Error("File missing: " + name, 2051);
    unattended.AddLine("Result: 2051");
    // Closing flushes the stream's buffer; read earlier, the echo file could still be short. The
    // builder must not write to it after this.
    std::fclose(echo);
    // Only the real result starts a line with "Result:"; the one inside the name stays within the
    // error's line.
    const std::string expected =
        "Error 2051: File missing: " + shownName + "\r\nResult: 2051\r\n";
    EXPECT_EQ(pm::test::readBytes(echoPath), expected);
    EXPECT_EQ(pm::test::readBytes(dir.file("build.log")), expected);
}

} // namespace
