#pragma once

#include "foundation/zip/CBWZipEntryInfo.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <memory>
#include <string_view>
#include <vector>

// The entries of a zip archive that match a name or pattern, in archive order.
class CBWZipDir
{
public:
    CBWZipDir() = default;
    virtual ~CBWZipDir() = default;
    CBWZipDir(const CBWZipDir &) = delete;
    CBWZipDir &operator=(const CBWZipDir &) = delete;

    // Lists the entries whose whole name matches `namePattern` (one name
    // or wildcard pattern, with or without double quotes around it). A missing
    // or damaged archive fails with libzip's number as the code and leaves the
    // list empty; no match is success with an empty list.
    [[nodiscard]] pm::Status ReadDirectory(const pm::HostPath &archivePath,
                                           std::string_view namePattern);

    // The first entry whose name equals `name` without regard to case.
    const CBWZipEntryInfo *FindEntry(std::string_view name) const;
    const CBWZipEntryInfo *FindEntryMatching(std::string_view pattern) const;
    // The first entry matching `namePattern`; null when none or on failure.
    static std::unique_ptr<CBWZipEntryInfo> GetFirstEntryInfo(const pm::HostPath &archivePath,
                                                              std::string_view namePattern);

    const std::vector<std::unique_ptr<CBWZipEntryInfo>> &GetEntries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CBWZipEntryInfo>> m_entries;
};
