/*
 * Deletes one file, or the files of a folder that match a mask, for good or into the trash. Run
 * validates the source, scans into m_files, reports the folders and links the scan did not take,
 * and only then calls deleteList. With a mask, each record's path is cut down to the part below
 * m_sourceFolder and looked up beneath m_sourceHeld, so the first must be set before deleting
 * begins and the second must stay open until the emptied folders have been tried. Failed paths
 * gather in m_failedPaths, each with a comma in front, and the first comma is cut at the end.
 */
#include "foundation/files/CBWDeleteFiles.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/TextCodec.h"
#include "platform/FolderBelow.h"
#include "platform/HostFile.h"
#include "platform/Trash.h"
#include "platform/UserInteraction.h"

#include <sys/stat.h>
#include <unistd.h>

CBWDeleteFiles::~CBWDeleteFiles() = default;

void CBWDeleteFiles::OnLog(std::string line)
{
    (void)line;
}

int CBWDeleteFiles::Run(int pump)
{
    m_pump = pump != 0;
    OnLog("Start deleting files");
    if (m_progressBar)
        m_progressBar(0);

    int result = DeleteDone;
    if (!validateSource()) {
        OnLog("Invalid source");
        m_failedPaths = sourceText();
        result = DeleteInvalidSource;
    } else {
        // Without a mask this is the folder around the file, so that relativeOf yields the bare
        // file name.
        m_sourceFolder = m_mask.empty() ? m_source.folder().native() : m_source.native();
        while (!m_sourceFolder.empty() && m_sourceFolder.back() == '/')
            m_sourceFolder.pop_back();
        m_files.RemoveAll();
        m_files.SetNoPump(!m_pump);
        if (!m_mask.empty()) {
            m_files.AddDir(m_source, m_mask, m_recurse, CFileInfoArray::SortNone, m_recurse,
                           nullptr, nullptr);
        } else {
            m_files.AddFile(m_source, CFileInfoArray::SortNone);
        }
        // A folder that could not be read keeps its files: the delete fails,
        // naming it, and without m_continueOnError deletes nothing.
        for (const CFileInfoArray::UnreadFolder &folder : m_files.GetUnreadFolders()) {
            OnLog(CFileInfoArray::UnreadFolderText(folder));
            m_failedPaths += "," + folder.path;
        }
        // A link that leads nowhere is left as it is, and told; so is one of
        // another user's, whose files are not the user's to delete.
        for (const CFileInfoArray::SkippedLink &link : m_files.GetSkippedLinks())
            OnLog(CFileInfoArray::SkippedLinkText(link));
        for (const CFileInfoArray::SkippedLink &link : m_files.GetRefusedLinks())
            OnLog(CFileInfoArray::RefusedLinkText(link));
        const bool unread = !m_files.GetUnreadFolders().empty();
        // The short circuit is what keeps files untouched: with an unread folder and no
        // m_continueOnError, deleteList is never called.
        const bool deleted = (!unread || m_continueOnError) && deleteList();
        if (!deleted || unread) {
            OnLog("Failed to delete one or more files");
            result = DeleteFailed;
            // deleteList may have ended with "Done", or not have run at all; an unread folder must
            // show as an error in both cases.
            if (unread && m_fileWindow)
                m_fileWindow("Error");
        }
        if (m_failedPaths.starts_with(","))
            m_failedPaths.erase(0, 1);
    }
    OnLog("End deleting files");
    return result;
}

std::string CBWDeleteFiles::sourceText() const
{
    return m_mask.empty() ? m_source.native() : (m_source / m_mask).native();
}

// Logs only the first problem found. The length is that of folder and mask together, in
// characters: "/ab" is too short, "/abc" passes.
bool CBWDeleteFiles::validateSource()
{
    const std::string source = sourceText();
    const char *problem = nullptr;
    if (source.empty())
        problem = "Source was empty";
    else if (pm::utf8Length(source) <= 3)
        problem = "Source was less than 4 characters";
    else if (source.back() == '/')
        problem = "Source ends with a slash";
    else if (!m_source.isAbsolute())
        problem = "Source did not have drive specifier";
    else if (source.find_first_of("\"<>|") != std::string::npos)
        problem = "Source contains invalid character";
    if (problem)
        OnLog(problem);
    return problem == nullptr;
}

// For the source folder "/data/logs", the path "/data/logs/old/a.log" gives "old/a.log", and the
// folder's own path gives an empty string, which the callers take as the source folder itself.
std::string CBWDeleteFiles::relativeOf(const std::string &path) const
{
    std::string_view below = path;
    if (below.starts_with(m_sourceFolder))
        below.remove_prefix(m_sourceFolder.size());
    while (!below.empty() && below.front() == '/')
        below.remove_prefix(1);
    return std::string(below);
}

// Yields a held folder plus a plain name, which the later stat and removal both use, so they act
// in the same folder. Without a mask m_sourceHeld is not open, so the file's own folder is opened
// and `path` is not needed.
pm::Status CBWDeleteFiles::locate(const std::string &path, pm::HeldFolder &folder,
                                  std::string &name) const
{
    if (m_mask.empty()) {
        name = std::string(m_source.fileName());
        return pm::HeldFolder::open(m_source.folder(), folder);
    }
    // Below the source folder held: a recursive scan enters linked folders
    // too, and what lies behind a link that leads out of the source folder
    // is not the author's to delete.
    return pm::locateBelow(m_sourceHeld, relativeOf(path), false, folder, name);
}

// An empty `relative` would mean the source folder, which must stay, so it is refused. The result
// of the removal is ignored because a folder that still holds something is expected here.
void CBWDeleteFiles::removeEmptiedFolder(const std::string &relative) const
{
    pm::HeldFolder parent;
    std::string name;
    if (!relative.empty() && pm::locateBelow(m_sourceHeld, relative, false, parent, name).ok()
        && !name.empty())
        (void)parent.removeFolder(name);
}

bool CBWDeleteFiles::deleteList()
{
    // A folder that cannot be held now fails each of its files' delete.
    if (!m_mask.empty())
        (void)pm::HeldFolder::open(m_source, m_sourceHeld);
    // Folder records are counted too although the loop passes over them, so the bar can stop short
    // of 100 until a successful end sets it.
    m_totalFiles = static_cast<std::uint32_t>(m_files.GetSize());
    bool success = true;
    bool goingOn = true;

    for (const CFileInfo &record : m_files) {
        if (!goingOn)
            break;
        // Folders come after the files; a file that does not exist has nothing to delete.
        if (record.IsDirectory() || record.GetAttributes() == 0xFFFFFFFF)
            continue;
        const std::string &path = record.GetFilePath();
        OnLog(path);
        if (m_fileWindow)
            m_fileWindow(CompactDisplayPath(path, m_displayLength));
        ++m_doneFiles;
        if (m_progressBar) {
            m_progressBar(m_totalFiles == 0 ? 0
                                            : static_cast<int>(static_cast<double>(m_doneFiles)
                                                               / m_totalFiles * 100.0));
        }
        if (m_pump)
            pm::userInteraction().stayResponsive();
        // Tested before the file is touched, so the one just logged remains. Clearing goingOn also
        // prevents the pass over emptied folders further down.
        if (m_abort && m_abort->load() != 0) {
            success = goingOn = false;
            break;
        }

        pm::HeldFolder folder;
        std::string name;
        const pm::Status located = locate(path, folder, name);
        // Not an error: the file is passed over, and neither `success` nor m_failedPaths changes.
        if (located.code() == pm::LinkLeadsOut) {
            --m_totalFiles;
            continue;
        }
        struct stat info {};
        if (!located.ok() || name.empty() || !folder.stat(name, info).ok()) {
            OnLog("Delete failed");
            success = goingOn = false;
            break;
        }
        const bool hidden = (pm::FileAttributesOf(info, name) & pm::kFileAttributeHidden) != 0;
        if (hidden && !m_includeHiddenSystem) {
            --m_totalFiles;
            continue;
        }

        bool deleted = false;
        if (m_recycleBin)
            deleted = pm::moveToTrash(folder, name).ok();
        else
            deleted = folder.remove(name).ok();
        if (deleted) {
            OnLog("Delete successful");
            const std::string below = relativeOf(path);
            const std::string folderBelow = pm::HostPath::fromNative(below).folder().native();
            // For "old/a.log" this tries "old". A file directly in the source folder has no slash
            // in its relative path, so the source folder is never a candidate.
            if (m_removeEmptiedFolders && !m_mask.empty() && folderBelow != "."
                && below.find('/') != std::string::npos)
                removeEmptiedFolder(folderBelow);
        } else {
            OnLog("Delete failed");
            success = false;
            goingOn = m_continueOnError;
            m_failedPaths += "," + path;
        }
    }

    // Emptied sub-folders go, and with them every emptied parent below the
    // source folder; a folder that still holds something stays.
    if (goingOn && !m_mask.empty()) {
        for (const CFileInfo &record : m_files) {
            if (!record.IsDirectory() || record.GetFilePath().empty())
                continue;
            // Each level from the folder up to the source folder, which stays.
            std::string below = relativeOf(record.GetFilePath());
            // Goes from the deepest level upwards, since a parent can only become empty once its
            // child is gone: "a/b/c" tries "a/b/c", "a/b", then "a", and the empty string ends the
            // loop. Each record retries its parents, so the order of the folder records does not
            // matter.
            while (!below.empty()) {
                removeEmptiedFolder(below);
                const std::size_t slash = below.rfind('/');
                below.resize(slash == std::string::npos ? 0 : slash);
            }
        }
    }

    // Only now, because the folder removals above still go through it.
    m_sourceHeld.close();
    if (m_failedPaths.starts_with(","))
        m_failedPaths.erase(0, 1);
    if (success) {
        if (m_progressBar)
            m_progressBar(100);
        if (m_fileWindow)
            m_fileWindow("Done");
    } else if (m_fileWindow) {
        m_fileWindow("Error");
    }
    return success;
}
