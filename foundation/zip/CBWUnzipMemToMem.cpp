/*
 * Opens the bytes through a ZipReader, walks the entries in archive order and copies the first one
 * that is a file, piece by piece, into the caller's buffer.
 */
#include "foundation/zip/CBWUnzipMemToMem.h"

#include "foundation/zip/ZipReader.h"

#include <cstring>

pm::Status CBWUnzipMemToMem::Extract(std::string_view source, std::span<char> destination,
                                     std::size_t &written)
{
    written = 0;
    pm::ZipReader reader;
    if (pm::Status s = reader.openMemory(source); !s.ok())
        return s;
    pm::ZipEntry entry;
    const std::uint64_t count = reader.entryCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        // Folders and unreadable records are passed over: with img/ first and img/a.png second,
        // index 1 is extracted.
        if (!reader.entry(i, entry).ok() || entry.isFolder)
            continue;
        if (entry.size > destination.size())
            return pm::Status::failure("The entry \"" + entry.name + "\" of the zip archive is "
                                           + std::to_string(entry.size) + " bytes, more than the "
                                           + std::to_string(destination.size())
                                           + " bytes made ready for it",
                                       pm::ZipBufferTooSmall);
        std::size_t at = 0;
        pm::Status status = reader.readEntry(entry, [&](std::string_view piece) {
            // The copy needs no check of its own: the size was compared above, and readEntry stops
            // before handing over more than entry.size bytes.
            std::memcpy(destination.data() + at, piece.data(), piece.size());
            at += piece.size();
            return pm::Status::success();
        });
        // After a failure written stays 0, though the buffer may already hold some pieces.
        if (status.ok())
            written = at;
        return status;
    }
    return pm::Status::failure("The zip archive holds no file", pm::ZipNoSuchEntry);
}
