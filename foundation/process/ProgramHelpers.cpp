/*
 * Starts programs under a length limit, lets the windows handle waiting messages, and turns shell
 * failure codes into English text. RunProgram measures the command line first and hands accepted
 * ones to CBWExecute. The three functions keep no state between calls.
 */
#include "foundation/process/ProgramHelpers.h"

#include "foundation/process/CBWExecute.h"
#include "platform/UserInteraction.h"

namespace {

// The size of the command-line buffer, its terminator included.
constexpr std::size_t CommandLineLimit = 500;

} // namespace

bool RunProgram(const pm::HostPath &program, std::string_view arguments,
                const pm::HostPath &workingFolder, bool wait, int *exitCode)
{
    const std::size_t programLength = program.native().size();
    // The sum is made before anything starts. A 400-byte path with 96 bytes of arguments gives
    // 499, which with the terminator just fits 500; one more byte is refused.
    const std::size_t length =
        arguments.empty() ? programLength : programLength + arguments.size() + 3;
    if (length + 1 > CommandLineLimit)
        return false;
    // A result of 0 counts as started. A refused command line returns earlier and leaves *exitCode
    // as the caller set it.
    return CBWExecute::RunProcess(program, arguments, workingFolder, wait, 0, exitCode) == 0;
}

void PumpPendingMessages()
{
    pm::userInteraction().stayResponsive();
}

std::string GetShellExecuteErrorText(int code)
{
    switch (code) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        // The two escaped bytes are the registered sign in UTF-8, so the text must be shown as
        // UTF-8.
        return "The .exe file is invalid (non-Win32\xC2\xAE .exe or error in .exe image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The file name association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were "
               "being processed.";
    case 31:
        return "There is no application associated with the given file name extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    // Codes above 32, which the shell uses for success, end here too, so callers should ask only
    // after a failure.
    default:
        return "Unknown Error";
    }
}
