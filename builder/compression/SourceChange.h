#pragma once

#include <cstdint>
#include <optional>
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
// "it was written during the build: its modification time was 2024-05-01
// 10:00:00.000000000 UTC, now 2024-05-01 10:00:07.250000000 UTC" (FileWriteStamp
// values: the time the setup records is the one the build measured)
std::string writeTimeChangedText(std::int64_t was, std::int64_t now);
// True when a file's write stamp `now` is not the `measured` one, when one
// was; `reason` then says so (writeTimeChangedText).
bool writtenSince(const std::optional<std::int64_t> &measured, std::int64_t now,
                  std::string &reason);

} // namespace pm
