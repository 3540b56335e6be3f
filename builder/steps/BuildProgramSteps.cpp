// The programs the configuration runs before and after the build.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "foundation/process/CBWExecute.h"
#include "foundation/text/CrtNumbers.h"
#include "platform/HostFile.h"
#include "project/build/CBuildConfig.h"

#include <string>
#include <string_view>

namespace pm {

namespace {

// A line of a program's output longer than this goes into the log in
// pieces: a program that never ends a line is not held in memory whole.
constexpr std::size_t kLongestOutputLine = 64 * 1024;

// Takes the output of a program the build waits for into the build's lines:
// a line for each of its lines, standard output and standard error alike,
// as they come. A build that is stopped ends the program.
class ProgramOutputLines : public CBWExecute::CRedirectReceiver
{
public:
    explicit ProgramOutputLines(BuildReporter &reporter) : m_reporter(reporter) {}

    bool OnStdout(std::string_view text) override { return take(m_output, text); }
    bool OnStderr(std::string_view text) override { return take(m_error, text); }
    bool IsCancelled() override { return m_reporter.IsCancelled(); }
    void PumpMessages() override { m_reporter.PumpMessages(); }

    // What each stream wrote after its last line end.
    void finish()
    {
        for (std::string *pending : {&m_output, &m_error}) {
            if (!pending->empty())
                addLine(*pending);
            pending->clear();
        }
    }

private:
    bool take(std::string &pending, std::string_view text)
    {
        pending.append(text);
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1)
            addLine(std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
        if (pending.size() >= kLongestOutputLine) {
            addLine(pending);
            pending.clear();
        }
        return true;
    }
    void addLine(std::string_view line)
    {
        // A line a Windows-minded tool ends with CR LF is the same line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_reporter.AddLine(line);
    }

    BuildReporter &m_reporter;
    std::string m_output;
    std::string m_error;
};

} // namespace

int RunBuildProgram(BuildContext &context, BuildReporter &reporter, bool before)
{
    const CBuildConfig *config = context.config;
    if (config == nullptr)
        return 0;
    const std::string &path = before ? config->m_PreBuildProg : config->m_PostBuildProg;
    if (path.empty())
        return 0;
    // The program as the lines name it: one on a Windows drive as the project
    // wrote it (it is run from nowhere, and is missing).
    const std::string program = pm::shownHostPath(path);
    const std::string &arguments = before ? config->m_PreBuildCmdLine : config->m_PostBuildCmdLine;
    const bool wait = (before ? config->m_PreBuildWait : config->m_PostBuildWait) != 0;
    const char *which = before ? "before" : "after";
    reporter.AddLine(std::string(before ? "Running pre-build program: "
                                        : "Running post-build program: ") +
                     program);
    int exitCode = 0;
    int processId = 0;
    // The program's path was resolved to a host path with the constants: the
    // file run is the one the checks found and the log names.
    const pm::HostPath file = pm::HostPath::fromNative(path);
    int outcome = 0;
    if (wait) {
        // What the program writes is part of the build's log; a stop ends the
        // program, with its process group, at once: the build does not wait
        // for it to end by itself.
        ProgramOutputLines output(reporter);
        outcome = CBWExecute::Execute(output, file, arguments, {}, &exitCode, &processId);
        output.finish();
    } else {
        // A program let run on writes into nothing of the build's: its output
        // goes nowhere, and whoever reads the build's output sees its end
        // when the build ends.
        const auto stopped = [&reporter] { return reporter.StopAsked(); };
        outcome = CBWExecute::RunProcess(file, arguments, {}, false, 1, nullptr, &processId,
                                         stopped);
    }
    // A build stopped while its program ran, or before it started, is a
    // stopped build, also when its setup is already written.
    if (outcome == CBWExecute::Cancelled) {
        reporter.Error("Build cancelled by user", build_codes::kBuildCancelled);
        return build_codes::kBuildCancelled;
    }
    if (outcome != 0) {
        const int code =
            before ? build_codes::kBeforeBuildProgramFailed : build_codes::kAfterBuildProgramFailed;
        const std::string reason = outcome == CBWExecute::InsufficientBuffer
                                       ? std::string("its command line is too long")
                                       : pm::errorText(outcome);
        reporter.Error(std::string("Run ") + which + " build program \"" + program + "\" " +
                           (processId > 0 ? "failed" : "could not be started") + " (" + reason +
                           ").",
                       code);
        return code;
    }
    // Some tools end with a non-zero code on success: the build goes on.
    if (wait && exitCode != 0)
        reporter.Warning(std::string("Run ") + which + " build program \"" + program +
                             "\" ended with exit code " + pm::formatInt(exitCode) + ".",
                         before ? build_codes::kBeforeBuildProgramExitCode
                                : build_codes::kAfterBuildProgramExitCode);
    // A stop that came as the program ended is not lost.
    int result = 0;
    if (wait)
        (void)CancelCheck(reporter, result);
    return result;
}

int RunBeforeBuildProgram(BuildContext &context, BuildReporter &reporter)
{
    return RunBuildProgram(context, reporter, true);
}

int RunAfterBuildProgram(BuildContext &context, BuildReporter &reporter)
{
    return RunBuildProgram(context, reporter, false);
}

} // namespace pm
