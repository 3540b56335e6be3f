/*
 * Finds, reads, describes and removes the crash record files that earlier runs left in a folder.
 * The file name carries the process number and the text carries an end marker; together they tell
 * a finished record from an abandoned or still active one. A finished record is then read into a
 * summary and details, and can be removed by its path. Files are reached by name through a held
 * folder, and a record's text is accepted only from a regular file within the size limit.
 */
#include "program/crash/CrashRecords.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>

namespace pm {

namespace {

constexpr std::string_view kPrefix = "crash-";
constexpr std::string_view kSuffix = ".txt";

// The value of the line "<key>: value" of a record; empty when missing.
std::string lineValue(std::string_view text, std::string_view key)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The size test makes sure the key, colon and space all fit. The key must start the line,
        // so "Address" does not match "Code Address: 0x10", while "Version: 9" gives "9" for
        // "Version".
        if (line.size() > key.size() + 1 && line.substr(0, key.size()) == key
            && line.substr(key.size(), 2) == ": ")
            return std::string(line.substr(key.size() + 2));
        start = end + 1;
    }
    return {};
}

bool processRuns(long pid)
{
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
    // belongs to another user. Zero and negative numbers address process groups, so they are ruled
    // out first.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Reads the record `name` of the folder held: a regular file at that name,
// never what a link there leads to.
Status readRecordAt(const HeldFolder &folder, std::string_view name, std::string &text)
{
    int fd = -1;
    // O_NONBLOCK keeps the open from waiting on a FIFO at this name, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The file type is checked afterwards on the open
    // descriptor, so the file checked is the file read.
    if (Status opened = folder.openFile(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, fd);
        !opened.ok())
        return opened;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::uint64_t>(info.st_size) > kTextFileLimit.bytes) {
        ::close(fd);
        return Status::failure(folder.pathOf(name) + ": not a crash record", EINVAL);
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const long long got = readUpTo(fd, bytes.data(), bytes.size());
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return Status::failure(folder.pathOf(name) + ": " + errorText(error), error);
    // The file may have become shorter since fstat; the text keeps only the bytes that were read.
    bytes.resize(static_cast<std::size_t>(got));
    text = std::move(bytes);
    return Status::success();
}

} // namespace

HostPath crashRecordFolder(const HostPath &userFolder)
{
    return userFolder / "Crash Reports";
}

HostPath crashRecordPath(const HostPath &folder, long pid)
{
    return folder / (std::string(kPrefix) + std::to_string(pid) + std::string(kSuffix));
}

std::vector<HostPath> completedCrashRecords(const HostPath &folder)
{
    std::vector<HostPath> records;
    // The folder is held and each record read at its name: a link put among
    // the records is no record, and leads the program nowhere.
    HeldFolder held;
    std::vector<std::string> names;
    if (!holdOwnFolder(folder, held).ok() || !held.list(names).ok())
        return records;
    for (const std::string &name : names) {
        // "crash-.txt" is exactly prefix plus suffix, 10 characters, and is skipped because it
        // holds no number.
        if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix)
            || !name.ends_with(kSuffix))
            continue;
        const std::string digits
            = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        long pid = 0;
        const char *last = digits.data() + digits.size();
        const auto [end, failed] = std::from_chars(digits.data(), last, pid);
        // The whole middle part must be a number: "crash-123.txt" gives 123, "crash-12a.txt" is
        // skipped.
        if (failed != std::errc() || end != digits.data() + digits.size())
            continue;
        std::string text;
        if (!readRecordAt(held, name, text).ok())
            continue;
        // A running process with the handler installed keeps an empty record open, so an empty
        // file goes only when its process is gone. Text without the marker is neither offered nor
        // removed.
        if (text.find(kCrashRecordEnd) != std::string::npos) {
            records.push_back(folder / name);
        } else if (text.empty() && !processRuns(pid)) {
            (void)held.remove(name);
        }
    }
    std::sort(records.begin(), records.end());
    return records;
}

Status removeCrashRecord(const HostPath &record)
{
    HeldFolder held;
    if (Status own = holdOwnFolder(record.folder(), held); !own.ok())
        return own;
    return held.remove(record.fileName());
}

CrashDescription describeCrashRecord(std::string_view text)
{
    CrashDescription description;
    const std::size_t end = text.find(kCrashRecordEnd);
    // Without the marker, end is npos and the whole text becomes the body.
    const std::string_view body = text.substr(0, end);
    if (lineValue(body, "Exception").empty()) {
        description.summary = "Unknown error.";
        description.details = "Unknown error.";
        return description;
    }
    // Every line ends in "\r\n", whatever the stack walker wrote.
    std::size_t start = 0;
    // A last line without a line end gets one too: "a\nb" becomes "a\r\nb\r\n".
    while (start < body.size()) {
        std::size_t lineEnd = body.find('\n', start);
        if (lineEnd == std::string_view::npos)
            lineEnd = body.size();
        std::string_view line = body.substr(start, lineEnd - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        description.details.append(line);
        description.details += "\r\n";
        start = lineEnd + 1;
    }
    // "EXCEPTION_ACCESS_VIOLATION (0xc0000005)": the name before the code.
    std::string exception = lineValue(body, "Exception");
    // Searched from the end, so only the last parenthesis, the code, is cut off.
    if (const std::size_t open = exception.rfind(" ("); open != std::string::npos)
        exception.resize(open);
    description.summary = "PMR9 (" + lineValue(body, "Version") + "): " + exception + " ("
                          + lineValue(body, "Code Address") + ")";
    return description;
}

Status readCrashRecord(const HostPath &path, CrashDescription &description)
{
    std::string text;
    HeldFolder held;
    if (Status opened = HeldFolder::open(path.folder(), held); !opened.ok())
        return opened;
    if (Status read = readRecordAt(held, path.fileName(), text); !read.ok())
        return read;
    // Assigned only after a successful read, so the caller's description is unchanged on failure.
    description = describeCrashRecord(text);
    return Status::success();
}

} // namespace pm
