/*
 * Copies the matching part of a zip archive's directory into a list of entry objects and searches
 * that list. ReadDirectory has to run before the two Find methods have anything to find. Its
 * reader is gone when it returns, so lookups work on the copies and do not touch the archive.
 */
#include "foundation/zip/CBWZipDir.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/zip/ZipReader.h"

pm::Status CBWZipDir::ReadDirectory(const pm::HostPath &archivePath, std::string_view namePattern)
{
    // Clearing first keeps a failed open from leaving the previous archive's entries behind. It
    // also ends the life of pointers the Find methods handed out.
    m_entries.clear();
    pm::ZipReader reader;
    if (pm::Status s = reader.open(archivePath); !s.ok())
        return s;
    const std::string_view pattern = pm::zipNamePattern(namePattern);
    const std::uint64_t count = reader.entryCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        pm::ZipEntry entry;
        // An entry whose record cannot be read is left out, as the rest can still be listed.
        if (reader.entry(i, entry).ok() && MatchWildcard(entry.name, pattern))
            m_entries.push_back(std::make_unique<CBWZipEntryInfo>(entry.name, entry.size,
                                                                  entry.isFolder, entry.isLink));
    }
    return pm::Status::success();
}

const CBWZipEntryInfo *CBWZipDir::FindEntry(std::string_view name) const
{
    for (const auto &entry : m_entries) {
        if (pm::equalsNoCase(entry->GetFileName(), name))
            return entry.get();
    }
    return nullptr;
}

// The pattern goes to MatchWildcard as given; quotes around it are not stripped here as they are
// in ReadDirectory.
const CBWZipEntryInfo *CBWZipDir::FindEntryMatching(std::string_view pattern) const
{
    for (const auto &entry : m_entries) {
        if (MatchWildcard(entry->GetFileName(), pattern))
            return entry.get();
    }
    return nullptr;
}

std::unique_ptr<CBWZipEntryInfo> CBWZipDir::GetFirstEntryInfo(const pm::HostPath &archivePath,
                                                              std::string_view namePattern)
{
    CBWZipDir directory;
    if (!directory.ReadDirectory(archivePath, namePattern).ok() || directory.m_entries.empty())
        return nullptr;
    // The entry is moved out, so it outlives the local directory.
    return std::move(directory.m_entries.front());
}
