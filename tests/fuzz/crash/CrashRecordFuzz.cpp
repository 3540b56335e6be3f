// Feeds arbitrary bytes to the reading of a crash record (a file in the
// user's folder that the next start offers).
#include "program/crash/CrashRecords.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view record(reinterpret_cast<const char *>(data), size);
    (void)pm::describeCrashRecord(record);
    return 0;
}
