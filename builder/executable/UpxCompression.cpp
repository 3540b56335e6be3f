/*
 * Runs the UPX tool from the data folder on one executable, which UPX rewrites in place, and turns
 * each failure into a reported message and the matching build code, with 0 for success.
 */
#include "builder/executable/UpxCompression.h"
#include "builder/BuildCodes.h"

#include "platform/HostFile.h"

#include <cstdio>
#include <sys/stat.h>

namespace codes = pm::build_codes;

namespace pm {

HostPath upxProgram(const HostPath &dataFolder)
{
    return dataFolder / "Data" / "upx";
}

int compressWithUpx(const HostPath &dataFolder, const HostPath &file,
                    pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver)
{
    const std::string program = upxProgram(dataFolder).native();
    struct stat info {};
    if (const Status looked = lookAtFile(upxProgram(dataFolder), info); !looked.ok()) {
        reporter.Error("Error UPX executable not found." + refusedLinkNote(looked),
                       codes::kUpxNotFound);
        return codes::kUpxNotFound;
    }
    int exitCode = 0;
    const int result =
        CBWExecute::Execute(receiver, {program, "--best", file.native()}, {}, &exitCode);
    // The build was stopped while UPX ran: its group was ended.
    if (result == CBWExecute::Cancelled) {
        reporter.Error("Build cancelled by user", codes::kBuildCancelled);
        return codes::kBuildCancelled;
    }
    // Either value alone means failure: a result of 0 with exit code 2 ends the message in "failed
    // - 0 (2)".
    if (result != 0 || exitCode != 0) {
        // Two 11-character ints bring the text to 56 characters at most, so it fits.
        char text[96];
        std::snprintf(text, sizeof text, "Error UPX compression failed - %d (%d)", result,
                      exitCode);
        reporter.Error(text, codes::kUpxFailed);
        return codes::kUpxFailed;
    }
    return 0;
}

} // namespace pm
