/*
 * Copies or moves one file, or the files of a folder that match a mask, and logs each step. Run
 * checks source and destination, scans into m_files, drops excluded paths and passes the list to
 * copyList. That goes one of two ways, onto a single named file or file by file between two
 * folders held open, and both ways end in copyOpen, which decides on skips and writes the target.
 * m_totalBytes and m_doneBytes drive the progress bar; Run does not clear m_doneBytes, so a second
 * Run on the same object would count on from the first.
 */
#include "foundation/files/CBWCopyFiles.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/TextCodec.h"
#include "platform/FileCopy.h"
#include "platform/FolderBelow.h"
#include "platform/HostFile.h"
#include "platform/WriteTarget.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasWildcard(std::string_view path)
{
    return path.find_first_of("*?") != std::string_view::npos;
}

// Strips every trailing slash: "/data//" becomes "/data". A path of "/" alone becomes empty, which
// still works as a prefix in copyList because the leading slashes of the remainder are stripped
// there too.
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

// Closes a descriptor when it goes.
class ClosingDescriptor
{
public:
    explicit ClosingDescriptor(int fd) : m_fd(fd) {}
    ~ClosingDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor number twice, and by the second close that number
    // could belong to another open file.
    ClosingDescriptor(const ClosingDescriptor &) = delete;
    ClosingDescriptor &operator=(const ClosingDescriptor &) = delete;

private:
    int m_fd;
};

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
    // Read once, before any copying, so all files stamped in this run carry the same time.
    if (m_stampWithStartTime)
        ::clock_gettime(CLOCK_REALTIME, &m_startTime);
    OnLog(m_move ? "Start moving files" : "Start copying files");
    if (m_progressBar)
        m_progressBar(0);

    int result = CopyDone;
    // The order of the checks matters: checkDestination sets m_destinationIsFile, which
    // validateDestination then reads.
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
            // copyList is evaluated first, so the readable files are still copied when some folder
            // was not read; the unread folder then turns even a full success into CopyFailed.
            result = copyList() && !unread ? CopyDone : CopyFailed;
        }
        // copyList strips the comma itself; this covers the branch that ends before it, where an
        // unread folder leaves text such as ",/data/x".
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

// Tests run from the broadest to the narrowest and the first problem found is the one logged. The
// length counts characters, not bytes, over the folder and mask together: "/ab" is refused, "/abc"
// passes. "*" and "?" are not refused, since the mask is part of the text tested.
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

// Decides whether the destination is a folder or a file name. A folder lent by the caller needs
// only to be open, and a trailing slash demands an existing folder. Otherwise whatever exists at
// the path decides. If nothing is there, the last part is taken as the name of a new file,
// provided its parent is a folder: "/out/new" with only "/out" present sets m_destinationIsFile,
// and no folder "new" is made.
bool CBWCopyFiles::checkDestination()
{
    const std::string &destination = m_destination.native();
    m_destinationIsFile = false;
    if (m_destinationFolder != nullptr)
        return m_destinationFolder->isOpen();
    if (!destination.empty() && destination.back() == '/')
        return pm::isFolder(destination);
    struct stat info {};
    if (pm::lookAtFile(m_destination, info).ok()) {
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
    // Only what lies in the source folder is copied.
    m_files.SetStayInside(true);
    if (!m_mask.empty()) {
        m_files.AddDir(m_source, m_mask, m_recurse, CFileInfoArray::SortNone, false, m_abort,
                       nullptr);
    } else {
        m_files.AddFile(m_source, CFileInfoArray::SortNone);
    }

    // Runs backwards so that RemoveAt shifts only records that have been checked already; going
    // forwards, the record after each removed one would be passed over.
    for (int i = m_files.GetSize() - 1; i >= 0; --i) {
        const std::string &path = m_files[i].GetFilePath();
        for (const std::string &excluded : m_excludeList) {
            if (path == excluded || MatchWildcard(path, excluded)) {
                m_files.RemoveAt(i);
                // One match is enough, and `path` may refer into the record just removed, so it
                // must not be compared again.
                break;
            }
        }
    }
}

// Only unread folders enter m_failedPaths and affect the result. Skipped, refused and outward
// links are logged and change nothing else.
bool CBWCopyFiles::tellUnreadFolders()
{
    for (const CFileInfoArray::UnreadFolder &folder : m_files.GetUnreadFolders()) {
        OnLog(CFileInfoArray::UnreadFolderText(folder));
        addFailedPath(folder.path);
    }
    // A link that leads nowhere has nothing to copy: it is only told; so is
    // one of another user's, whose files are not the user's to copy.
    for (const CFileInfoArray::SkippedLink &link : m_files.GetSkippedLinks())
        OnLog(CFileInfoArray::SkippedLinkText(link));
    for (const CFileInfoArray::SkippedLink &link : m_files.GetRefusedLinks())
        OnLog(CFileInfoArray::RefusedLinkText(link));
    // Nor does one that leads out of the source folder: what it leads to is
    // not the source's.
    for (const CFileInfoArray::LinkLeadingOut &link : m_files.GetLinksLeadingOut())
        OnLog(CFileInfoArray::LinkLeadingOutText(link));
    return !m_files.GetUnreadFolders().empty();
}

bool CBWCopyFiles::copyList()
{
    const std::string &source = m_source.native();
    // With a mask this is the source folder itself, without one the folder around the source file.
    // Cutting it off a record's path gives the part kept below the destination: for "/src" and
    // "/src/sub/a.txt" that is "sub/a.txt", so the target is "/dst/sub/a.txt".
    m_sourceFolder = withoutTrailing(m_mask.empty() ? m_source.folder().native() : source);
    const std::string destination = withoutTrailing(m_destination.native());
    bool success = true;

    if (m_destinationIsFile) {
        OnLog("Copying \"" + source + "\"");
        struct stat info {};
        m_totalBytes = pm::lookAtFile(m_source, info).ok()
                           ? static_cast<std::uint64_t>(info.st_size)
                           : 0;
        success = copySingleFile(source, destination);
        OnLog(success ? "Copy successful" : "Copy failed");
        if (!success)
            addFailedPath(source);
    } else {
        m_totalBytes = 0;
        // Uses the same filter as the copy loop below, so the total covers just the files the loop
        // will attempt.
        for (const CFileInfo &record : m_files) {
            if (isFileRecord(record))
                m_totalBytes += record.GetLength();
        }
        // The folders checked are the folders used: held from here on.
        pm::Status held = m_destinationFolder
                              ? m_destinationFolder->duplicate(m_destinationHeld)
                              : pm::HeldFolder::open(m_destination, m_destinationHeld);
        // The source is read from: a refusal names the link's owner.
        if (held.ok() && !m_mask.empty())
            held = pm::HeldFolder::openToRead(m_source, m_sourceHeld);
        // No early return here: the loop still runs, and the failed status makes each file it
        // reaches fail without being opened. The first one therefore lands in m_failedPaths, and
        // the rest follow only with m_continueOnError.
        if (!held.ok())
            OnLog(held.message());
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
            if (held.ok() && copyFile(path, relative, target)) {
                OnLog("Copy successful");
            } else {
                OnLog("Copy failed");
                success = false;
                addFailedPath(path);
                if (!m_continueOnError)
                    break;
            }
            // Checked after the file is finished and logged, so a completed copy stays in place,
            // yet the run as a whole still counts as failed.
            if (aborted()) {
                success = false;
                break;
            }
        }
        m_sourceHeld.close();
        // When the caller lent a folder this is a duplicate of it, so closing it leaves the
        // caller's own open.
        m_destinationHeld.close();
    }

    if (m_failedPaths.starts_with(","))
        m_failedPaths.erase(0, 1);
    if (m_progressBar)
        m_progressBar(100);
    pm::userInteraction().stayResponsive();
    return success;
}

bool CBWCopyFiles::copySingleFile(const std::string &source, const std::string &target)
{
    // The author named both files: the source is read where its path leads,
    // the target written where a write of its path lands (WriteTarget).
    int fd = -1;
    struct stat info {};
    if (!pm::openRegularFile(pm::HostPath::fromNative(source), fd, &info).ok())
        return false;
    // Declared straight after the open so that each return below closes the source.
    const ClosingDescriptor in(fd);
    pm::WriteTarget located;
    if (pm::Status found = located.locate(pm::HostPath::fromNative(target),
                                          pm::LinkRule::FollowOwnLinks);
        !found.ok()) {
        if (found.code() == pm::WriteLinkRefused)
            OnLog(found.message());
        return false;
    }
    if (!copyOpen(fd, info, source, located.heldFolder(), located.name(), target, false))
        return false;
    if (m_move && !pm::removeFileAt(pm::HostPath::fromNative(source)).ok()) {
        OnLog("Failed to delete file after copy");
        return false;
    }
    return true;
}

// With a mask, both ends are reached through the held folders using `relative`; `path` and
// `target` then serve for reports and for the source's name. Without a mask m_sourceHeld was never
// opened, so the single source is opened by its path instead.
bool CBWCopyFiles::copyFile(const std::string &path, const std::string &relative,
                            const std::string &target)
{
    int fd = -1;
    struct stat info {};
    pm::Status opened = m_mask.empty()
                            ? pm::openRegularFile(pm::HostPath::fromNative(path), fd, &info)
                            : pm::openFileBelow(m_sourceHeld, relative, fd, info);
    if (!opened.ok()) {
        if (opened.code() == pm::LinkLeadsOut || opened.code() == pm::WriteLinkRefused)
            OnLog(opened.message());
        return false;
    }
    const ClosingDescriptor in(fd);
    // The target's folders are made below the destination, never through a
    // link that leads out of it.
    pm::HeldFolder folder;
    std::string name;
    if (pm::Status located =
            pm::locateBelow(m_destinationHeld, relative, true, folder, name, true);
        !located.ok() || name.empty()) {
        if (located.code() == pm::LinkLeadsOut || located.code() == pm::WriteLinkRefused)
            OnLog(located.message());
        return false;
    }
    // Must come before removeMovedSource: a copy that failed returns here and its source is kept.
    if (!copyOpen(fd, info, path, folder, name, target, m_stampWithStartTime))
        return false;
    return !m_move || removeMovedSource(relative);
}

bool CBWCopyFiles::copyOpen(int sourceFd, const struct stat &info, const std::string &source,
                            const pm::HeldFolder &folder, const std::string &name,
                            const std::string &target, bool stamp)
{
    if (m_sourceWindow)
        m_sourceWindow(CompactDisplayPath(source, m_displayLength));
    if (m_destinationWindow)
        m_destinationWindow(CompactDisplayPath(target, m_displayLength));

    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Takes a file that will not be copied out of the total, so the bar measures the remaining
    // work: with 50 bytes done of 300, leaving out a 100-byte file gives 50 / 200, or 25 percent
    // instead of 16. The min keeps the unsigned total from wrapping when the file has grown since
    // it was measured.
    const auto leaveTotal = [&] { m_totalBytes -= std::min(m_totalBytes, size); };

    const std::string sourceName(pm::HostPath::fromNative(source).fileName());
    const bool hidden = (pm::FileAttributesOf(info, sourceName) & pm::kFileAttributeHidden) != 0;
    if (hidden && !m_includeHiddenSystem) {
        leaveTotal();
        return true;
    }
    struct stat existing {};
    if (folder.stat(name, existing).ok()) {
        // Copying a file onto itself would destroy it; it is never done.
        if (existing.st_dev == info.st_dev && existing.st_ino == info.st_ino) {
            leaveTotal();
            return false;
        }
        if (!m_overwrite) {
            leaveTotal();
            return true;
        }
    }

    pm::CopyOptions options;
    // Called while data is being copied: it keeps the bar and the windows alive, and its false
    // result is how an abort reaches a copy in progress.
    options.onBlock = [&](std::size_t bytes) {
        m_doneBytes += bytes;
        showProgress();
        pm::userInteraction().stayResponsive();
        // An abort during the last block still lets the file complete.
        return !aborted() || bytes < pm::CopyBlockSize;
    };
    if (stamp)
        options.stamp = m_startTime;
    options.ownerWritable = m_ownerWritable;
    return pm::copyOpenFileInto(sourceFd, info, source, folder, name, options).ok();
}

// Deletes through m_sourceHeld when there is a mask, by path otherwise, because only a copy by
// mask opens that folder. A source that cannot be removed makes the file count as failed, though
// its target is not taken back.
bool CBWCopyFiles::removeMovedSource(const std::string &relative)
{
    pm::Status removed;
    if (m_mask.empty()) {
        removed = pm::removeFileAt(m_source);
    } else {
        pm::HeldFolder folder;
        std::string name;
        removed = pm::locateBelow(m_sourceHeld, relative, false, folder, name);
        if (removed.ok())
            removed = folder.remove(name);
    }
    if (!removed.ok()) {
        OnLog("Failed to delete file after copy");
        return false;
    }
    // The folder the file came from goes when it is empty now; the source
    // folder itself stays.
    const std::string folderBelow = pm::HostPath::fromNative(relative).folder().native();
    // Only the folder directly around the file is tried: after "a/b/c.txt" that is "a/b", never
    // "a". A file lying directly in the source folder has no such part and is excluded here. The
    // result is ignored because a folder that still holds files is the ordinary case.
    if (!m_mask.empty() && !folderBelow.empty() && folderBelow != ".") {
        pm::HeldFolder parent;
        std::string name;
        if (pm::locateBelow(m_sourceHeld, folderBelow, false, parent, name).ok() && !name.empty())
            (void)parent.removeFolder(name);
    }
    return true;
}

void CBWCopyFiles::showProgress()
{
    if (!m_progressBar)
        return;
    // A total of zero, as with only empty files, would divide by zero, so it shows 0. The cap
    // below matters when a source grows after it was measured: 260 bytes done of 200 would
    // otherwise show 130.
    const double percent = m_totalBytes == 0 ? 0.0
                                              : static_cast<double>(m_doneBytes)
                                                    / static_cast<double>(m_totalBytes) * 100.0;
    m_progressBar(static_cast<int>(std::min(percent, 100.0)));
}

// Puts the comma first so that no caller needs to know whether the list is empty: "/a" and "/b"
// give ",/a,/b", and the one leading comma is cut at the end.
void CBWCopyFiles::addFailedPath(const std::string &path)
{
    m_failedPaths += "," + path;
}
