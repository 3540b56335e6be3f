/*
 * Translates what stat reports into attribute bits, sizes and times, and works on paths as text. A
 * status request first makes the name absolute, then looks at the file, then fills the record
 * through the same function that serves callers who already hold a stat result. The root and
 * display functions never touch the disk and take both slash and backslash as separators, so they
 * handle Windows paths as well as host paths.
 */
#include "foundation/files/FileSystemInfo.h"

#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

#include <filesystem>

static bool isPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

namespace pm {

uint32_t FileAttributesOf(const struct stat &info, std::string_view name)
{
    uint32_t attributes = S_ISDIR(info.st_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= kFileAttributeReadOnly;
    // The test needs the last part of a path alone: given "/home/.cfg" whole, it would see the
    // slash and miss the dot.
    if (!name.empty() && name.front() == '.')
        attributes |= kFileAttributeHidden;
    return attributes;
}

int64_t FileWriteStamp(const struct stat &info)
{
    // The cast comes before the multiplication so that it is done in 64 bits. 1 second and 500
    // nanoseconds give 1000000500; unlike ConvertFileTime, nothing is clamped here.
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace pm

int64_t ConvertFileTime(const struct timespec &fileTime)
{
    // Scans must not depend on the day they run, so a time before 1970 is 0
    // rather than the current time.
    if (fileTime.tv_sec < 0)
        return 0;
    // The setup's runtime takes no year after 2037: a later time keeps its
    // month, day and time of day in 2037 (29 February becomes 1 March).
    constexpr int kLatestYear = 2037;
    const time_t seconds = fileTime.tv_sec;
    struct tm fields {};
    if (::gmtime_r(&seconds, &fields) == nullptr) {
        // Too far ahead for a calendar: the last moment of the latest year.
        fields = {};
        fields.tm_year = kLatestYear + 1 - 1900;
        fields.tm_mday = 1;
        // The fields name 1 January 2038, 00:00:00 UTC; one second less is 31 December 2037,
        // 23:59:59.
        return static_cast<int64_t>(::timegm(&fields)) - 1;
    }
    if (fields.tm_year <= kLatestYear - 1900)
        return static_cast<int64_t>(seconds);
    fields.tm_year = kLatestYear - 1900;
    return static_cast<int64_t>(::timegm(&fields));
}

bool GetFullFilePath(std::string &fullPath, std::string_view fileName)
{
    const std::string native(fileName);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(native, error);
    // An empty name counts as a failure whatever absolute made of it, so it never turns into the
    // current folder.
    if (native.empty() || error) {
        fullPath = std::string(fileName);
        return false;
    }
    // Normalising works on the text alone: "/a/b/../c" becomes "/a/c" even where b is a link to
    // some other place.
    fullPath = absolute.lexically_normal().string();
    return true;
}

// On failure only the name is cleared; the other fields keep what they held, so the caller must go
// by the result.
bool GetFileStatus(std::string_view fileName, pm::FileStatus &status)
{
    std::string fullPath;
    struct stat info {};
    if (!GetFullFilePath(fullPath, fileName) ||
        !pm::lookAtFile(pm::HostPath::fromNative(fullPath), info).ok()) {
        status.name.clear();
        return false;
    }
    // The full path is passed so that the attributes come from the real last name: "." would
    // otherwise look hidden. The name as asked for is put back afterwards.
    FileStatusOf(fullPath, info, status);
    status.name = std::string(fileName);
    return true;
}

void FileStatusOf(std::string_view fileName, const struct stat &info, pm::FileStatus &status)
{
    status.name = std::string(fileName);
    std::string_view leaf = fileName;
    // A folder path may end in a slash, which would leave an empty last name: "/a/.cfg/" must
    // yield ".cfg". A lone "/" is kept and yields an empty name, which is not hidden.
    while (leaf.size() > 1 && leaf.back() == '/')
        leaf.remove_suffix(1);
    leaf = leaf.substr(leaf.rfind('/') + 1);
    status.attributes = static_cast<uint8_t>(pm::FileAttributesOf(info, leaf) & 0x7F);
    status.size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    status.lastWriteTime = ConvertFileTime(info.st_mtim);
    status.writeStamp = pm::FileWriteStamp(info);
    // Linux keeps no creation time; the last write stands in for it.
    status.creationTime = status.lastWriteTime;
    status.lastAccessTime = ConvertFileTime(info.st_atim);
    // Zero also stands for a time before 1970, so such an access time is replaced by the last
    // write too.
    if (status.lastAccessTime == 0)
        status.lastAccessTime = status.lastWriteTime;
}

// Without a double separator the root ends after the first separator: "C:\dir\x" gives "C:\" and
// "/usr/lib" gives "/". A path with no separator comes back whole.
std::string GetPathRoot(std::string_view path)
{
    std::size_t pair = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (isPathSeparator(path[i]) && isPathSeparator(path[i + 1])) {
            pair = i;
            break;
        }
    }
    std::size_t end = std::string_view::npos;
    if (pair != std::string_view::npos) {
        // A share: the root runs past the server and the share name.
        std::size_t i = pair + 2;
        // Each round steps past one name and its separator, first the server, then the share:
        // "\\srv\pub\dir" gives "\\srv\pub\". If the path ends before the second separator, all of
        // it is the root.
        for (int part = 0; part < 2 && i <= path.size(); ++part) {
            while (i < path.size() && !isPathSeparator(path[i]))
                ++i;
            if (i >= path.size()) {
                i = std::string_view::npos;
                break;
            }
            ++i;
        }
        end = i;
    } else {
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (isPathSeparator(path[i])) {
                end = i + 1;
                break;
            }
        }
    }
    return std::string(end == std::string_view::npos ? path : path.substr(0, end));
}

// Drops folders from the right until the text fits. With a limit of 24,
// "/home/user/projects/app/main.cpp" is first tried as "/home/user/projects/.../main.cpp" (32
// characters), then returned as "/home/user/.../main.cpp" (23). The file name is never cut, so the
// result can exceed the limit.
std::string CompactDisplayPath(std::string_view path, int maxLength)
{
    const auto length = [](std::string_view text) {
        return static_cast<long long>(pm::utf8Length(text));
    };
    if (length(path) <= maxLength)
        return std::string(path);

    // `lead` is the root with the separator that follows it; `rest` what comes after.
    std::string lead;
    std::string_view rest;
    if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
        std::size_t serverEnd = 2;
        while (serverEnd < path.size() && !isPathSeparator(path[serverEnd]))
            ++serverEnd;
        if (serverEnd >= path.size())
            return std::string(path);
        lead = std::string(path.substr(0, serverEnd + 1));
        rest = path.substr(serverEnd + 1);
    } else if (path.size() >= 3 && path[1] == ':' && isPathSeparator(path[2])) {
        lead = std::string(path.substr(0, 3));
        rest = path.substr(3);
    } else if (isPathSeparator(path[0])) {
        lead = std::string(path.substr(0, 1));
        rest = path.substr(1);
    } else {
        rest = path;
    }

    std::size_t lastSeparator = std::string_view::npos;
    for (std::size_t i = rest.size(); i-- > 0;) {
        if (isPathSeparator(rest[i])) {
            lastSeparator = i;
            break;
        }
    }
    // With no folder between root and name there is nothing to drop, so the path is returned at
    // full length.
    if (lastSeparator == std::string_view::npos)
        return std::string(path);
    const char separator = rest[lastSeparator];
    std::string_view folders = rest.substr(0, lastSeparator);
    const std::string_view name = rest.substr(lastSeparator + 1);
    const std::string ellipsis = std::string(1, separator) + "..." + separator;
    const std::string shortest = lead + "..." + separator + std::string(name);

    // The 4 counts the three dots and one separator. Once this shortest form reaches the limit
    // there is no room for a folder, and it is returned even if it is too long.
    if (length(name) + length(lead) + 4 >= maxLength)
        return shortest;
    for (;;) {
        std::size_t cut = std::string_view::npos;
        for (std::size_t i = folders.size(); i-- > 0;) {
            if (isPathSeparator(folders[i])) {
                cut = i;
                break;
            }
        }
        if (cut == std::string_view::npos) {
            std::string single = lead + std::string(folders) + ellipsis + std::string(name);
            // With no folders left, the lead and the ellipsis would put two separators side by
            // side, so the shortest form is used.
            return length(single) <= maxLength && !folders.empty() ? single : shortest;
        }
        folders = folders.substr(0, cut);
        std::string attempt = lead + std::string(folders) + ellipsis + std::string(name);
        if (length(attempt) <= maxLength)
            return attempt;
    }
}
