#include "foundation/files/CBWCopyFiles.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/TextCodec.h"
#include "platform/FileCopy.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasWildcard(std::string_view path)
{
    return path.find_first_of("*?") != std::string_view::npos;
}

std::string withoutTrailing(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

std::string withoutLeading(std::string_view path)
{
    while (!path.empty() && path.front() == '/')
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
        m_failedPaths = sourceText();
        result = CopyInvalidSource;
    } else if (!checkDestination()) {
        OnLog("The destination directory doesn't exist");
        m_failedPaths = m_destination.native();
        result = CopyNoDestinationFolder;
    } else if (!validateDestination()) {
        OnLog("Invalid destination");
        m_failedPaths = sourceText();
        result = CopyInvalidDestination;
    } else {
        buildFileList();
        const bool unread = tellUnreadFolders();
        const bool anyFile = std::any_of(m_files.begin(), m_files.end(), isFileRecord);
        if (unread && (!anyFile || !m_continueOnError)) {
            result = CopyFailed;
        } else if (!anyFile) {
            OnLog("The source file(s) doesn't exist");
            m_failedPaths = sourceText();
            result = CopyNoSourceFiles;
        } else {
            result = copyList() && !unread ? CopyDone : CopyFailed;
        }
        if (m_failedPaths.starts_with(","))
            m_failedPaths.erase(0, 1);
    }
    OnLog(m_move ? "End moving files" : "End copying files");
    return result;
}

std::string CBWCopyFiles::sourceText() const
{
    return m_mask.empty() ? m_source.native() : (m_source / m_mask).native();
}

bool CBWCopyFiles::validateSource()
{
    const std::string source = sourceText();
    const char *problem = nullptr;
    if (source.empty())
        problem = "Source was empty";
    else if (pm::utf8Length(source) <= 3)
        problem = "Source was less than 4 characters";
    else if (!m_source.isAbsolute())
        problem = "Source did not have drive specifier";
    else if (source.back() == '/')
        problem = "Source ends with a slash";
    else if (source.find_first_of("\"<>|") != std::string::npos)
        problem = "Source contains invalid character";
    if (problem)
        OnLog(problem);
    return problem == nullptr;
}

bool CBWCopyFiles::checkDestination()
{
    const std::string &destination = m_destination.native();
    m_destinationIsFile = false;
    if (!destination.empty() && destination.back() == '/')
        return pm::isFolder(destination);
    struct stat info {};
    if (::stat(destination.c_str(), &info) == 0) {
        m_destinationIsFile = !S_ISDIR(info.st_mode);
        return true;
    }
    if (destination.find('/') == std::string::npos)
        return false;
    m_destinationIsFile = true;
    return pm::isFolder(m_destination.folder().native());
}

bool CBWCopyFiles::validateDestination()
{
    const std::string &destination = m_destination.native();
    const char *problem = nullptr;
    if (destination.empty())
        problem = "Destination was empty";
    else if (pm::utf8Length(destination) == 1)
        problem = "Destination was less than 2 characters";
    else if (!m_destination.isAbsolute())
        problem = "Destination did not have drive specifier";
    else if (destination.find_first_of("*?<>|") != std::string::npos)
        problem = "Destination contains invalid character";
    else if (hasWildcard(m_mask) && m_destinationIsFile)
        problem = "Source includes wildcards but destination has a file name at the end";
    if (problem)
        OnLog(problem);
    return problem == nullptr;
}

void CBWCopyFiles::buildFileList()
{
    m_files.RemoveAll();
    if (!m_mask.empty()) {
        m_files.AddDir(m_source, m_mask, m_recurse, CFileInfoArray::SortNone, false, m_abort,
                       nullptr);
    } else {
        m_files.AddFile(m_source, CFileInfoArray::SortNone);
    }

    for (int i = m_files.GetSize() - 1; i >= 0; --i) {
        const std::string &path = m_files[i].GetFilePath();
        for (const std::string &excluded : m_excludeList) {
            if (path == excluded || MatchWildcard(path, excluded)) {
                m_files.RemoveAt(i);
                break;
            }
        }
    }
}

bool CBWCopyFiles::tellUnreadFolders()
{
    for (const CFileInfoArray::UnreadFolder &folder : m_files.GetUnreadFolders()) {
        OnLog(CFileInfoArray::UnreadFolderText(folder));
        addFailedPath(folder.path);
    }
    // A link that leads nowhere has nothing to copy: it is only told.
    for (const CFileInfoArray::SkippedLink &link : m_files.GetSkippedLinks())
        OnLog(CFileInfoArray::SkippedLinkText(link));
    return !m_files.GetUnreadFolders().empty();
}

bool CBWCopyFiles::copyList()
{
    const std::string &source = m_source.native();
    m_sourceFolder = withoutTrailing(m_mask.empty() ? m_source.folder().native() : source);
    const std::string destination = withoutTrailing(m_destination.native());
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
            const std::string targetFolder = pm::HostPath::fromNative(target).folder().native();
            const bool copied = (pm::isFolder(targetFolder)
                                 || CreateFolderPath(pm::HostPath::fromNative(targetFolder)))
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

    const std::string name(pm::HostPath::fromNative(source).fileName());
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
        const std::string fileFolder = pm::HostPath::fromNative(source).folder().native();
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
