#include "builder/compression/SetupArchiveInputs.h"
#include "builder/BuildCodes.h"

#include "builder/BuildReporter.h"

namespace pm {

bool pumpAndPoll(BuildReporter &reporter, int &result)
{
    reporter.PumpMessages();
    if (!reporter.IsCancelled())
        return true;
    if (result == 0) {
        reporter.Error("Build cancelled by user", build_codes::kBuildCancelled);
        result = build_codes::kBuildCancelled;
    }
    return false;
}

bool stopAsked(BuildReporter *reporter)
{
    return reporter != nullptr && reporter->StopAsked();
}

} // namespace pm
