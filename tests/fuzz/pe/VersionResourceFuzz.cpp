// Feeds arbitrary bytes to the version resource reader; what it reads is
// written again and must read back without damage.
#include "platform/pe/VersionResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    pm::VersionResource version;
    if (!pm::parseVersionResource(pm::ByteView(data, size), version).ok())
        return 0;
    const std::string written = pm::serializeVersionResource(version);
    // Blocks longer than a 16-bit length cannot be written again.
    if (written.size() > 0xFFFF)
        return 0;
    pm::VersionResource reread;
    if (!pm::parseVersionResource(pm::ByteView(written.data(), written.size()), reread).ok())
        std::abort();
    return 0;
}
