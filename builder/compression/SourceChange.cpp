#include "builder/compression/SourceChange.h"

#include <cstdio>

namespace pm {

std::string sizeChangedText(std::uint64_t was, std::uint64_t now)
{
    return "its size changed during the build: it was " + std::to_string(was) + " bytes, now " +
           std::to_string(now);
}

std::string contentsChangedText(std::uint32_t was, std::uint32_t now)
{
    char text[96];
    std::snprintf(text, sizeof text,
                  "its contents changed during the build: its CRC-32 was %08X, now %08X",
                  static_cast<unsigned>(was), static_cast<unsigned>(now));
    return text;
}

} // namespace pm
