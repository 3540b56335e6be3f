#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <time.h>

// How files on the host look to the program: Windows-style attribute bits and
// times in seconds since 1970, the same on every machine.
namespace pm {

constexpr uint32_t kFileAttributeReadOnly = 0x01;
constexpr uint32_t kFileAttributeHidden = 0x02;
constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeArchive = 0x20;

// 0x10 for a folder, 0x20 for anything else, + 0x01 when the owner may not
// write, + 0x02 for a name starting with ".".
uint32_t FileAttributesOf(const struct stat &info, std::string_view name);

// The last write of a file to the nanosecond, as the file system keeps it
// (nanoseconds since 1970): a file written again has another, where the
// seconds a record keeps may stay the same.
int64_t FileWriteStamp(const struct stat &info);

// What GetFileStatus reports about one file.
struct FileStatus
{
    int64_t creationTime = 0;
    int64_t lastWriteTime = 0;
    int64_t lastAccessTime = 0;
    uint64_t size = 0;
    uint8_t attributes = 0;
    // The name as it was asked for.
    std::string name;
    // FileWriteStamp of the file.
    int64_t writeStamp = 0;
};

} // namespace pm

// Seconds since 1 January 1970 (UTC); a time before that is 0, and one in a
// year after 2037 is the same moment of its year in 2037.
int64_t ConvertFileTime(const struct timespec &fileTime);

// The absolute, normalised form of a host path. False (and the name as given)
// when it cannot be formed.
bool GetFullFilePath(std::string &fullPath, std::string_view fileName);

// Fills `status` for an existing file or folder; false (and an empty name) when
// there is none.
bool GetFileStatus(std::string_view fileName, pm::FileStatus &status);
// Fills `status` for the file `fileName` (a whole path) from what stat
// found there already.
void FileStatusOf(std::string_view fileName, const struct stat &info, pm::FileStatus &status);

// The root of a path: "C:\", "/", or "\\server\share\" for a share.
std::string GetPathRoot(std::string_view path);

// A path shortened for display to at most `maxLength` characters where it can
// be: the root, the leading folders that fit, "...", and the file name.
std::string CompactDisplayPath(std::string_view path, int maxLength);
