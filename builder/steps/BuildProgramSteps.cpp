// The programs the configuration runs before and after the build.

#include "builder/BuildSteps.h"
#include "builder/BuildCodes.h"

#include "foundation/process/CBWExecute.h"
#include "foundation/text/CrtNumbers.h"
#include "platform/HostFile.h"
#include "project/build/CBuildConfig.h"

namespace pm {

int RunBuildProgram(BuildContext &context, BuildReporter &reporter, bool before)
{
    const CBuildConfig *config = context.config;
    if (config == nullptr)
        return 0;
    const std::string &program = before ? config->m_PreBuildProg : config->m_PostBuildProg;
    if (program.empty())
        return 0;
    const std::string &arguments = before ? config->m_PreBuildCmdLine : config->m_PostBuildCmdLine;
    const bool wait = (before ? config->m_PreBuildWait : config->m_PostBuildWait) != 0;
    const char *which = before ? "before" : "after";
    reporter.AddLine(std::string(before ? "Running pre-build program: "
                                        : "Running post-build program: ") +
                     program);
    int exitCode = 0;
    // A stop ends the program waited for, with its process group, at once:
    // the build does not wait for it to end by itself.
    const auto stopped = [&reporter] { return reporter.StopAsked(); };
    // The program's path was resolved to a host path with the constants: the
    // file run is the one the checks found and the log names.
    const int started = CBWExecute::RunProcess(pm::HostPath::fromNative(program), arguments,
                                               {}, wait, 1, &exitCode, nullptr, stopped);
    // A build stopped while its program ran, or before it started, is a
    // stopped build, also when its setup is already written.
    if (started == CBWExecute::Cancelled) {
        reporter.Error("Build cancelled by user", build_codes::kBuildCancelled);
        return build_codes::kBuildCancelled;
    }
    if (started != 0) {
        const int code =
            before ? build_codes::kBeforeBuildProgramFailed : build_codes::kAfterBuildProgramFailed;
        reporter.Error(std::string("Run ") + which + " build program \"" + program +
                           "\" could not be started (" + pm::errorText(started) + ").",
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
