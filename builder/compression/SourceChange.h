#pragma once

#include <cstdint>
#include <string>

namespace pm {

// What a build says of a source file that is no longer as it was when the
// build measured it: the setup records the size and CRC-32 it measured, so
// a file that changed since cannot go into it. The texts follow the file's
// name in its error, in parentheses.

// "its size changed during the build: it was 1000000 bytes, now 1500000"
std::string sizeChangedText(std::uint64_t was, std::uint64_t now);
// "its contents changed during the build: its CRC-32 was 1A2B3C4D, now 5E6F7A8B"
std::string contentsChangedText(std::uint32_t was, std::uint32_t now);

} // namespace pm
