#pragma once

#include <string>
#include <string_view>

namespace pm {

// `text` as a line of the build shows it: a control character (a line break
// or an escape in a file's name, a byte below 0x20, DEL, or one of U+0080 to
// U+009F) is written as "\xNN" for each of its bytes, so that nothing the
// build names can start a line of its own or steer a terminal; a tab stays
// as it is, as a program's output has it. The blank lines the program's own
// texts put before or after a line ("\r\n" at either end) stay.
std::string lineShown(std::string_view text);

// What a build tells as it goes and asks of whoever runs it: its lines,
// warnings and errors, its progress, and whether it is to stop. The builder
// variants implement it for the Output pane, standard output and the log
// file, and the publish wizard; the steps, the archive writer and the tools
// they run report through it.
class BuildReporter
{
public:
    virtual ~BuildReporter() = default;

    // Writes one line, shown as lineShown makes it: every line of the build
    // comes here, its warnings, errors and summary too.
    void AddLine(std::string_view line) { WriteLine(lineShown(line)); }
    // Counts the warning and writes "Warning %d: %s".
    virtual void Warning(std::string_view text, int code) = 0;
    // Counts the error and writes "Error %d: %s".
    virtual void Error(std::string_view text, int code) = 0;
    virtual void AddSummaryLine(std::string_view line) = 0;
    // Writes "> Setup segment created: %s" and remembers the name.
    virtual void AddSegmentCreated(std::string_view fileName) = 0;
    virtual void SetProgressRange(int steps) = 0;
    virtual void StepProgress() = 0;
    // Lets the windows breathe; the cancel check asks IsCancelled after it.
    virtual void PumpMessages() = 0;
    virtual bool IsCancelled() = 0;
    // Lets the windows breathe, then asks whether the build is to stop; tells
    // nothing. For long waits, reads and copies, between their pieces.
    bool StopAsked()
    {
        PumpMessages();
        return IsCancelled();
    }
    // True when lines are shown as they come rather than collected.
    virtual bool GetReportStatus() const = 0;
    // 0 while no error line was written; else the code of the first one (1
    // when it was 0): a build that wrote an error never succeeds.
    virtual int ErrorLinesResult() const { return 0; }

protected:
    // Where a variant puts a line (the Output pane, standard output, the log
    // file), as AddLine shows it.
    virtual void WriteLine(std::string_view line) = 0;
};

} // namespace pm
