#include "program/crash/CrashRecords.h"

#include "platform/HostFile.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>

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
        if (line.size() > key.size() + 1 && line.substr(0, key.size()) == key
            && line.substr(key.size(), 2) == ": ")
            return std::string(line.substr(key.size() + 2));
        start = end + 1;
    }
    return {};
}

bool processRuns(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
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
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(folder.native()), error);
    if (error)
        return records;
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix)
            || !name.ends_with(kSuffix) || !entry.is_regular_file(error))
            continue;
        const std::string digits
            = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        long pid = 0;
        const char *last = digits.data() + digits.size();
        const auto [end, failed] = std::from_chars(digits.data(), last, pid);
        if (failed != std::errc() || end != digits.data() + digits.size())
            continue;
        const HostPath path = folder / name;
        std::string text;
        if (!readWholeFile(path, text, kTextFileLimit).ok())
            continue;
        if (text.find(kCrashRecordEnd) != std::string::npos) {
            records.push_back(path);
        } else if (text.empty() && !processRuns(pid)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    std::sort(records.begin(), records.end());
    return records;
}

CrashDescription describeCrashRecord(std::string_view text)
{
    CrashDescription description;
    const std::size_t end = text.find(kCrashRecordEnd);
    const std::string_view body = text.substr(0, end);
    if (lineValue(body, "Exception").empty()) {
        description.summary = "Unknown error.";
        description.details = "Unknown error.";
        return description;
    }
    // Every line ends in "\r\n", whatever the stack walker wrote.
    std::size_t start = 0;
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
    if (const std::size_t open = exception.rfind(" ("); open != std::string::npos)
        exception.resize(open);
    description.summary = "PMR9 (" + lineValue(body, "Version") + "): " + exception + " ("
                          + lineValue(body, "Code Address") + ")";
    return description;
}

Status readCrashRecord(const HostPath &path, CrashDescription &description)
{
    std::string text;
    if (Status read = readWholeFile(path, text, kTextFileLimit); !read.ok())
        return read;
    description = describeCrashRecord(text);
    return Status::success();
}

} // namespace pm
