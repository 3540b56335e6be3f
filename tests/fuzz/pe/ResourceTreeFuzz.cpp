// Feeds arbitrary bytes to the resource directory walk as a resource section
// at address 0x1000, then rebuilds a section from what was read and walks that
// again: the rebuilt tree must read back whole.
#include "platform/pe/PeResources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::uint32_t base = 0x1000;
    const pm::ByteView section(data, size);
    const auto inSection = [&](pm::ByteView view) {
        return [view](std::uint32_t rva, std::uint32_t length) {
            return rva < base ? pm::ByteView() : view.from(rva - base, length);
        };
    };
    std::vector<pm::PeResource> resources;
    if (!pm::readResourceTree(section, inSection(section), resources).ok())
        return 0;
    const pm::PeResourceSection rebuilt = pm::buildResourceSection(resources, base);
    const pm::ByteView again(rebuilt.bytes.data(), rebuilt.bytes.size());
    std::vector<pm::PeResource> reread;
    if (!pm::readResourceTree(again, inSection(again), reread).ok())
        std::abort();
    return 0;
}
