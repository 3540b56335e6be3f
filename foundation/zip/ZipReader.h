#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pm {

// Result codes of zip reading beside libzip's own error numbers (which are
// passed on as the code of a failure and named in its text).
enum ZipErrorCode : int {
    ZipEntryOutsideFolder = 1001,
    ZipEntryIsLink = 1002,
    ZipEntryTooLarge = 1003,
    ZipEntryDamaged = 1004,
    ZipBufferTooSmall = 1005,
    ZipCancelled = 1006,
    ZipNoSuchEntry = 1007,
    ZipWriteFailed = 1008,
};

// The declared size above which an image is not read out of a zip archive.
constexpr std::uint64_t kZipImageSizeLimit = 64ull * 1024 * 1024;

// An entry name or pattern as the caller wrote it, without the double
// quotes it may stand in.
std::string_view zipNamePattern(std::string_view names);

struct ZipEntry
{
    std::uint64_t index = 0;
    std::string name;          // UTF-8, as the archive names it
    std::uint64_t size = 0;    // uncompressed, as declared
    bool isFolder = false;
    bool isLink = false;       // a symbolic link stored by a Unix tool
};

// A zip archive opened for reading (from a file or from memory), over libzip.
class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // An empty password opens the archive without one.
    Status open(const HostPath &path, std::string_view password = {});
    // `bytes` must outlive the reader.
    Status openMemory(std::string_view bytes, std::string_view password = {});
    void close();

    std::uint64_t entryCount() const;
    Status entry(std::uint64_t index, ZipEntry &out) const;
    // The entry `namePattern` names: the first whose name equals it
    // without regard to case, else the first it matches as a pattern.
    Status findEntry(std::string_view namePattern, ZipEntry &out) const;

    // Passes the entry's bytes to `sink` in pieces. Fails when the data is
    // damaged or does not have the declared size, when the sink fails, or
    // when `cancelled` (if given) says so between pieces.
    Status readEntry(const ZipEntry &entry, const std::function<Status(std::string_view)> &sink,
                     const std::function<bool()> &cancelled = {});
    // The whole entry. A declared size above `limit` is refused before
    // anything is allocated or read.
    Status readEntry(const ZipEntry &entry, std::uint64_t limit, std::string &bytes);

    const std::string &archiveName() const { return m_name; }

private:
    Status finishOpen(void *source, std::string_view password);

    void *m_archive = nullptr;
    std::string m_name;
};

} // namespace pm
