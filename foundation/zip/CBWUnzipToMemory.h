#pragma once

#include "foundation/zip/ZipReader.h"
#include "platform/Status.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads one entry of a zip archive into memory (images of the start-up dialog).
class CBWUnzipToMemory
{
public:
    CBWUnzipToMemory() = default;
    virtual ~CBWUnzipToMemory() = default;

    // Extracts the entry named by `entryName` (a name or pattern, see
    // ZipReader::findEntry) into the buffer; `written` is its size. An entry
    // larger than the buffer is refused, nothing written. An empty password
    // opens the archive without one.
    [[nodiscard]] pm::Status ExtractEntry(const pm::HostPath &archivePath,
                                          std::string_view entryName, std::span<char> buffer,
                                          std::size_t &written,
                                          std::string_view password = {});
    // The entry's bytes, every one of them, in `result`, which stays as it
    // was after a failure. `size` is the room the caller expects to need; a
    // size or declared entry size above `limit` is refused before anything is
    // allocated, as is an entry larger than `size`.
    [[nodiscard]] pm::Status ExtractEntryToString(const pm::HostPath &archivePath,
                                                  std::string_view entryName, std::uint64_t size,
                                                  std::string &result,
                                                  std::uint64_t limit = pm::kZipImageSizeLimit);
};
