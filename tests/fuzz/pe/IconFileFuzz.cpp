// Feeds arbitrary bytes to the .ico reader and the icon group reader; a file
// that reads becomes a group that must read back with one number per image.
#include "platform/pe/IconFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint16_t> ids;
    (void)pm::parseIconGroup(pm::ByteView(data, size), ids);
    std::vector<pm::IconImage> images;
    if (!pm::parseIconFile(pm::ByteView(data, size), images).ok())
        return 0;
    const std::string group = pm::buildIconGroup(images, 1);
    if (!pm::parseIconGroup(pm::ByteView(group.data(), group.size()), ids).ok() ||
        ids.size() != images.size())
        std::abort();
    return 0;
}
