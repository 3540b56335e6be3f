#include "foundation/files/CBWCopyFiles.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/TextCodec.h"
#include "platform/FileCopy.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using pm::PathStyle;

namespace {

bool hasWildcard(std::string_view path)
{
    return path.find_first_of("*?") != std::string_view::npos;
}

std::string withoutTrailing(std::string path)
{
    while (!path.empty() && pm::isPathSeparator(path.back(), PathStyle::Host))
        path.pop_back();
    return path;
}

std::string withoutLeading(std::string_view path)
{
    while (!path.empty() && pm::isPathSeparator(path.front(), PathStyle::Host))
        path.remove_prefix(1);
    return std::string(path);
}

// A record of a file that was found; folder records and the empty record of
// a file that does not exist do not count.
bool isFileRecord(const CFileInfo &record)
{
    return record.GetAttributes() != 0xFFFFFFFF && !record.IsDirectory();
}

} // namespace

CBWCopyFiles::~CBWCopyFiles() = default;

void CBWCopyFiles::OnLog(std::string line)
{
    (void)line;
}

int CBWCopyFiles::Run()
{
    if (m_stampWithStartTime)
        ::clock_gettime(CLOCK_REALTIME, &m_startTime);
    OnLog(m_move ? "Start moving files" : "Start copying files");
    if (m_progressBar)
        m_progressBar(0);

    int result = CopyDone;
    if (!validateSource()) {
        OnLog("Invalid source");
        m_failedPaths = m_source;
        result = CopyInvalidSource;
    } else if (!checkDestination()) {
        OnLog("The destination directory doesn't exist");
        m_failedPaths = m_destination;
        result = CopyNoDestinationFolder;
    } else if (!validateDestination()) {
        OnLog("Invalid destination");
        m_failedPaths = m_source;
        result = CopyInvalidDestination;
    } else {
        buildFileList();
        const bool anyFile = std::any_of(m_files.begin(), m_files.end(), isFileRecord);
        if (!anyFile) {
            OnLog("The source file(s) doesn't exist");
            m_failedPaths = m_source;
            result = CopyNoSourceFiles;
        } else {
            result = copyList() ? CopyDone : CopyFailed;
        }
    }
    OnLog(m_move ? "End moving files" : "End copying files");
    return result;
}

bool CBWCopyFiles::validateSource()
{
    const char *problem = nullptr;
    if (m_source.empty())
        problem = "Source was empty";
    else if (pm::utf8Length(m_source) <= 3)
        problem = "Source was less than 4 characters";
    else if (!pm::isAbsolutePath(m_source, PathStyle::Host))
        problem = "Source did not have drive specifier";
    else if (pm::isPathSeparator(m_source.back(), PathStyle::Host))
        problem = "Source ends with a slash";
    else if (m_source.find_first_of("\"<>|") != std::string::npos)
        problem = "Source contains invalid character";
    if (problem)
        OnLog(problem);
    return problem == nullptr;
}

bool CBWCopyFiles::checkDestination()
{
    const std::string destination = pm::toNativePath(m_destination);
    m_destinationIsFile = false;
    if (!destination.empty() && destination.back() == '/')
        return pm::isFolder(destination);
    struct stat info {};
    if (::stat(destination.c_str(), &info) == 0) {
        m_destinationIsFile = !S_ISDIR(info.st_mode);
        return true;
    }
    if (pm::findLastSeparator(destination, PathStyle::Host) == std::string::npos)
        return false;
    m_destinationIsFile = true;
    return pm::isFolder(std::string(pm::folderPart(destination, PathStyle::Host)));
}

bool CBWCopyFiles::validateDestination()
{
    const char *problem = nullptr;
    if (m_destination.empty())
        problem = "Destination was empty";
    else if (pm::utf8Length(m_destination) == 1)
        problem = "Destination was less than 2 characters";
    else if (!pm::isAbsolutePath(m_destination, PathStyle::Host))
        problem = "Destination did not have drive specifier";
    else if (m_destination.find_first_of("*?<>|") != std::string::npos)
        problem = "Destination contains invalid character";
    else if (hasWildcard(m_source) && m_destinationIsFile)
        problem = "Source includes wildcards but destination has a file name at the end";
    if (problem)
        OnLog(problem);
    return problem == nullptr;
}

void CBWCopyFiles::buildFileList()
{
    m_files.RemoveAll();
    const std::string source = pm::toNativePath(m_source);
    const std::size_t separator = pm::findLastSeparator(source, PathStyle::Host);
    if (separator == std::string::npos)
        return;
    if (hasWildcard(source)) {
        m_files.AddDir(pm::HostPath::fromStoredText(source.substr(0, separator)), source.substr(separator + 1), m_recurse,
                       CFileInfoArray::SortNone, false, m_abort, nullptr);
    } else {
        m_files.AddFile(source, CFileInfoArray::SortNone);
    }

    for (int i = m_files.GetSize() - 1; i >= 0; --i) {
        const std::string &path = m_files[i].GetFilePath();
        for (const std::string &entry : m_excludeList) {
            const std::string excluded = pm::toNativePath(entry);
            if (path == excluded || MatchWildcard(path, excluded)) {
                m_files.RemoveAt(i);
                break;
            }
        }
    }
}

bool CBWCopyFiles::copyList()
{
    const std::string source = pm::toNativePath(m_source);
    m_sourceFolder =
        withoutTrailing(source.substr(0, pm::findLastSeparator(source, PathStyle::Host)));
    const std::string destination = withoutTrailing(pm::toNativePath(m_destination));
    bool success = true;

    if (m_destinationIsFile) {
        OnLog("Copying \"" + source + "\"");
        struct stat info {};
        m_totalBytes =
            ::stat(source.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
        success = copyFile(source, destination, false);
        OnLog(success ? "Copy successful" : "Copy failed");
        if (!success)
            addFailedPath(source);
    } else {
        m_totalBytes = 0;
        for (const CFileInfo &record : m_files) {
            if (isFileRecord(record))
                m_totalBytes += record.GetLength();
        }
        for (const CFileInfo &record : m_files) {
            if (!isFileRecord(record))
                continue;
            const std::string &path = record.GetFilePath();
            OnLog("Copying \"" + path + "\"");
            std::string_view below = path;
            if (below.starts_with(m_sourceFolder))
                below.remove_prefix(m_sourceFolder.size());
            const std::string relative = withoutLeading(below);
            const std::string target = destination + "/" + relative;
            const std::string targetFolder(pm::folderPart(target, PathStyle::Host));
            const bool copied = (pm::isFolder(targetFolder) || CreateFolderPath(targetFolder))
                                && copyFile(path, target, m_stampWithStartTime);
            if (copied) {
                OnLog("Copy successful");
            } else {
                OnLog("Copy failed");
                success = false;
                addFailedPath(path);
                if (!m_continueOnError)
                    break;
            }
            if (aborted()) {
                success = false;
                break;
            }
        }
    }

    if (m_failedPaths.starts_with(","))
        m_failedPaths.erase(0, 1);
    if (m_progressBar)
        m_progressBar(100);
    pm::userInteraction().stayResponsive();
    return success;
}

bool CBWCopyFiles::copyFile(const std::string &source, const std::string &target, bool stamp)
{
    if (m_sourceWindow)
        m_sourceWindow(CompactDisplayPath(source, m_displayLength));
    if (m_destinationWindow)
        m_destinationWindow(CompactDisplayPath(target, m_displayLength));

    struct stat info {};
    if (::stat(source.c_str(), &info) != 0)
        return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto leaveTotal = [&] { m_totalBytes -= std::min(m_totalBytes, size); };

    const std::string name(pm::fileNamePart(source, PathStyle::Host));
    const bool hidden = (pm::FileAttributesOf(info, name) & pm::kFileAttributeHidden) != 0;
    if (hidden && !m_includeHiddenSystem) {
        leaveTotal();
        return true;
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        // Copying a file onto itself would destroy it; it is never done.
        if (pm::isSameFile(source, target)) {
            leaveTotal();
            return false;
        }
        if (!m_overwrite) {
            leaveTotal();
            return true;
        }
    }

    const pm::Status copied = pm::copyFileReplacing(
        source, target,
        [&](std::size_t bytes) {
            m_doneBytes += bytes;
            showProgress();
            pm::userInteraction().stayResponsive();
            // An abort during the last block still lets the file complete.
            return !aborted() || bytes < pm::CopyBlockSize;
        },
        stamp ? std::optional<timespec>(m_startTime) : std::nullopt);
    if (!copied.ok())
        return false;

    if (m_move) {
        if (::unlink(source.c_str()) != 0) {
            OnLog("Failed to delete file after copy");
            return false;
        }
        const std::string fileFolder(pm::folderPart(source, PathStyle::Host));
        if (fileFolder != m_sourceFolder)
            ::rmdir(fileFolder.c_str());
    }
    return true;
}

void CBWCopyFiles::showProgress()
{
    if (!m_progressBar)
        return;
    const double percent = m_totalBytes == 0 ? 0.0
                                              : static_cast<double>(m_doneBytes)
                                                    / static_cast<double>(m_totalBytes) * 100.0;
    m_progressBar(static_cast<int>(std::min(percent, 100.0)));
}

void CBWCopyFiles::addFailedPath(const std::string &path)
{
    m_failedPaths += "," + path;
}
