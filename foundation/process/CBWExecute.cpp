#include "foundation/process/CBWExecute.h"

#include "platform/ChildProcess.h"
#include "platform/UserInteraction.h"
#include "platform/WindowsCommandLine.h"

#include <vector>

namespace {

constexpr std::size_t CommandLineBuffer = 32768;
constexpr std::size_t MaxWorkingFolder = 259;

// The command line a Windows program would receive: the program in quotes and
// the arguments after one space, or the program alone.
std::string commandLine(std::string_view program, std::string_view arguments)
{
    if (arguments.empty())
        return std::string(program);
    return "\"" + std::string(program) + "\" " + std::string(arguments);
}

// 0, or the code for a command line or working folder that Windows would refuse.
int checkCommand(std::string_view program, std::string_view arguments,
                 std::string_view workingFolder)
{
    if (workingFolder.size() > MaxWorkingFolder)
        return CBWExecute::InvalidParameter;
    if (commandLine(program, arguments).size() + 1 > CommandLineBuffer)
        return CBWExecute::InsufficientBuffer;
    return 0;
}

// The words the program gets after its own name: the command line a Windows
// program would receive, split by the Windows rules.
std::vector<std::string> argumentWords(std::string_view program, std::string_view arguments)
{
    if (arguments.empty())
        return {};
    std::vector<std::string> words = pm::splitWindowsCommandLine(commandLine(program, arguments));
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

// Hands what waits on both pipes to the receiver, standard output first.
// Gives 0, 1223 when a handler asked to stop, or the error of a failed read;
// *delivered tells whether anything was read.
int readPipes(pm::ChildProcess &process, CBWExecute::CRedirectReceiver &receiver,
              bool *delivered = nullptr)
{
    const auto deliverTo = [&](bool toStdout) {
        return [&, toStdout](std::string_view chunk) {
            if (delivered)
                *delivered = true;
            return toStdout ? receiver.OnStdout(chunk) : receiver.OnStderr(chunk);
        };
    };
    using Stream = pm::ChildProcess::Stream;
    for (const auto stream : {Stream::Output, Stream::Error}) {
        const int rc = process.readAvailable(stream, deliverTo(stream == Stream::Output));
        if (rc == -1)
            return CBWExecute::Cancelled;
        if (rc != 0)
            return rc;
    }
    return 0;
}

} // namespace

CBWExecute::CRedirectReceiver::~CRedirectReceiver() = default;

bool CBWExecute::CStringReceiver::OnStdout(std::string_view text)
{
    if (m_stdout)
        m_stdout->append(text);
    return true;
}

bool CBWExecute::CStringReceiver::OnStderr(std::string_view text)
{
    if (m_stderr)
        m_stderr->append(text);
    return true;
}

void CBWExecute::CStringReceiver::PumpMessages()
{
    CBWExecute::PumpMessages();
}

int CBWExecute::Execute(CRedirectReceiver &receiver, const pm::HostPath &program,
                        std::string_view arguments, const pm::HostPath &workingFolder,
                        int *exitCode, int *processId)
{
    if (receiver.IsCancelled())
        return Cancelled;
    if (const int rc = checkCommand(program.native(), arguments, workingFolder.native()); rc != 0)
        return rc;
    std::vector<std::string> words = SplitArguments(program.native(), arguments);
    words.insert(words.begin(), program.native());
    return Execute(receiver, words, workingFolder, exitCode, processId);
}

std::vector<std::string> CBWExecute::SplitArguments(std::string_view program,
                                                    std::string_view arguments)
{
    return argumentWords(program, arguments);
}

int CBWExecute::Execute(CRedirectReceiver &receiver, const std::vector<std::string> &commandWords,
                        const pm::HostPath &workingFolder, int *exitCode, int *processId)
{
    if (receiver.IsCancelled())
        return Cancelled;
    if (commandWords.empty() || commandWords.front().empty() ||
        workingFolder.native().size() > MaxWorkingFolder)
        return InvalidParameter;

    pm::ChildProcess process;
    const std::vector<std::string> arguments(commandWords.begin() + 1, commandWords.end());
    const int started =
        process.start(commandWords.front(), arguments, workingFolder.native(), true);
    if (started != 0)
        return started;
    if (exitCode)
        *exitCode = 0;
    if (processId)
        *processId = static_cast<int>(process.pid());

    int result = 0;
    bool cancelled = false;
    for (;;) {
        result = readPipes(process, receiver);
        if (receiver.IsCancelled()) {
            cancelled = true;
            break;
        }
        if (result != 0 || process.finished())
            break;
        process.waitForActivity(100);
        receiver.PumpMessages();
    }

    // A run that ends early takes the program's process group with it.
    if (!process.finished())
        process.cancel();
    // What the program wrote before it ended is still handed over; a pipe that
    // someone else keeps open is not waited for.
    if (result == 0) {
        for (int pass = 0; pass < 64 && result == 0; ++pass) {
            bool delivered = false;
            result = readPipes(process, receiver, &delivered);
            if (!delivered)
                break;
        }
    }
    if (cancelled)
        result = Cancelled;
    if (exitCode)
        *exitCode = process.exitCode();
    return result;
}

int CBWExecute::ExecuteToStrings(std::string *standardOutput, std::string *standardError,
                                 const pm::HostPath &program, std::string_view arguments,
                                 const pm::HostPath &workingFolder, int *exitCode, int *processId)
{
    CStringReceiver receiver(standardOutput, standardError);
    return Execute(receiver, program, arguments, workingFolder, exitCode, processId);
}

int CBWExecute::RunProcess(const pm::HostPath &program, std::string_view arguments,
                           const pm::HostPath &workingFolder, bool wait, int showState,
                           int *exitCode, int *processId, const StopQuery &stopped)
{
    (void)showState;
    if (const int rc = checkCommand(program.native(), arguments, workingFolder.native()); rc != 0)
        return rc;
    if (stopped && stopped())
        return Cancelled;

    pm::ChildProcess process;
    // A program let run on holds none of our descriptors: whoever reads our
    // output sees its end when we end, not when that program does.
    const int started = process.start(program.native(), argumentWords(program.native(), arguments),
                                      workingFolder.native(),
                                      wait ? pm::ChildProcess::Output::Inherited
                                           : pm::ChildProcess::Output::Discarded);
    if (started != 0)
        return started;
    if (exitCode)
        *exitCode = 0;
    if (processId)
        *processId = static_cast<int>(process.pid());
    if (!wait) {
        process.detach();
        return 0;
    }
    if (!stopped) {
        process.wait(&CBWExecute::PumpMessages);
    } else {
        while (!process.finished()) {
            process.waitForActivity(100);
            if (stopped()) {
                // The program and whatever it started end with the run.
                process.cancel();
                if (exitCode)
                    *exitCode = process.exitCode();
                return Cancelled;
            }
        }
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return 0;
}

void CBWExecute::PumpMessages()
{
    pm::userInteraction().stayResponsive();
}
