/*
 * Looks up one entry of an archive on disk by name or pattern and delivers its bytes, either into
 * a caller's fixed buffer or into a string. Both ways open a ZipReader that lives for the one
 * call, find the entry, compare its declared size with the room offered, and only then read.
 */
#include "foundation/zip/CBWUnzipToMemory.h"

#include <cstring>

namespace {

pm::Status tooLarge(const pm::ZipEntry &entry, const pm::ZipReader &reader, std::uint64_t room)
{
    return pm::Status::failure("The entry \"" + entry.name + "\" of the zip archive \""
                                   + reader.archiveName() + "\" is " + std::to_string(entry.size)
                                   + " bytes, more than the " + std::to_string(room)
                                   + " bytes made ready for it",
                               pm::ZipBufferTooSmall);
}

} // namespace

pm::Status CBWUnzipToMemory::ExtractEntry(const pm::HostPath &archivePath,
                                          std::string_view entryName, std::span<char> buffer,
                                          std::size_t &written,
                                          std::string_view password)
{
    written = 0;
    pm::ZipReader reader;
    pm::ZipEntry entry;
    if (pm::Status s = reader.open(archivePath, password); !s.ok())
        return s;
    if (pm::Status s = reader.findEntry(entryName, entry); !s.ok())
        return s;
    if (entry.size > buffer.size())
        return tooLarge(entry, reader, buffer.size());
    std::size_t at = 0;
    pm::Status status = reader.readEntry(entry, [&](std::string_view piece) {
        // The offset cannot pass the buffer's end: readEntry hands over at most entry.size bytes
        // in total, and that was compared with buffer.size() before.
        std::memcpy(buffer.data() + at, piece.data(), piece.size());
        at += piece.size();
        return pm::Status::success();
    });
    if (status.ok())
        written = at;
    return status;
}

pm::Status CBWUnzipToMemory::ExtractEntryToString(const pm::HostPath &archivePath,
                                                  std::string_view entryName, std::uint64_t size,
                                                  std::string &result, std::uint64_t limit)
{
    // The caller's own figure is checked before the archive is opened, so an oversized request
    // fails even when the archive does not exist.
    if (size > limit)
        return pm::Status::failure("Cannot read " + std::to_string(size) + " bytes of \""
                                       + std::string(pm::zipNamePattern(entryName))
                                       + "\" from the zip archive \"" + archivePath.native()
                                       + "\": more than the limit of " + std::to_string(limit)
                                       + " bytes",
                                   pm::ZipEntryTooLarge);
    pm::ZipReader reader;
    pm::ZipEntry entry;
    if (pm::Status s = reader.open(archivePath); !s.ok())
        return s;
    if (pm::Status s = reader.findEntry(entryName, entry); !s.ok())
        return s;
    // An entry above the limit goes to readEntry just for its refusal, which thus comes before the
    // check for room: with size 100 and limit 200, an entry of 300 bytes gives ZipEntryTooLarge,
    // one of 150 gives ZipBufferTooSmall.
    if (entry.size > limit)
        return reader.readEntry(entry, limit, result);
    if (entry.size > size)
        return tooLarge(entry, reader, size);
    return reader.readEntry(entry, limit, result);
}
