#pragma once

#include "builder/BuildReporter.h"
#include "foundation/process/CBWExecute.h"
#include "platform/Paths.h"

#include <string>
#include <string_view>

namespace pm {

// The UPX program of the data folder ("Data/upx"); the project ships none.
HostPath upxProgram(const HostPath &dataFolder);

// Compresses the executable `file` in place with the data folder's UPX, its
// output going to `receiver`. Gives 0, 4200 (no UPX) or 4201 (the run failed
// or UPX gave a non-zero exit code).
int compressWithUpx(const HostPath &dataFolder, const HostPath &file,
                    pm::BuildReporter &reporter, CBWExecute::CRedirectReceiver &receiver);

} // namespace pm
