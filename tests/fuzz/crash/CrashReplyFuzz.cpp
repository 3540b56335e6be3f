// Feeds arbitrary bytes to the reading of the report script's reply (what
// an error report's server answers).
#include "program/crash/CrashReport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char *>(data), size);
    (void)pm::parseCrashReply(reply);
    return 0;
}
