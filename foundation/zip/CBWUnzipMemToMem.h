#pragma once

#include "platform/Status.h"

#include <cstddef>
#include <span>
#include <string_view>

// Unpacks a zip archive held in memory whose one file is wanted in memory too.
class CBWUnzipMemToMem
{
public:
    CBWUnzipMemToMem() = default;
    virtual ~CBWUnzipMemToMem() = default;

    // Extracts the archive's first file entry into `destination`; `written`
    // is its size. An entry larger than the destination is refused, nothing written.
    [[nodiscard]] pm::Status Extract(std::string_view source, std::span<char> destination,
                                     std::size_t &written);
};
