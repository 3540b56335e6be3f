#include "foundation/files/CFileInfoArray.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

struct Entry
{
    std::string name;
    // What the entry is, links followed.
    struct stat info;
};

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};

// The entries of a folder, in name order, without "." and "..". Entries whose
// target cannot be read (a dangling link) are left out. Returns 0, or the
// error number that kept the folder from being opened or read to its end.
int listFolder(const std::string &folder, std::vector<Entry> &entries, struct stat &self)
{
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir || ::fstat(::dirfd(dir.get()), &self) != 0)
        return errno;
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0)
                return errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    for (std::string &name : names) {
        Entry e{std::move(name), {}};
        if (::fstatat(::dirfd(dir.get()), e.name.c_str(), &e.info, 0) == 0)
            entries.push_back(std::move(e));
    }
    return 0;
}

} // namespace

bool CFileInfoArray::shouldStop()
{
    if (m_aborted)
        return true;
    if ((m_abort && m_abort->load() != 0) ||
        (m_abortOnCancel && !m_noPump && pm::userInteraction().isCancelled()) ||
        (m_stopQuery && m_stopQuery()))
        m_aborted = true;
    return m_aborted;
}

int CFileInfoArray::AddDir(const pm::HostPath &folder, std::string_view pattern, bool recurse,
                           int sortCode, bool includeFolders, const std::atomic<int> *abort,
                           std::atomic<long> *counter)
{
    m_aborted = false;
    m_unreadFolders.clear();
    // An empty name is no folder; it must not turn into the file system's root.
    if (folder.empty())
        return 0;
    std::string normalised = folder.native();
    while (!normalised.empty() && normalised.back() == '/')
        normalised.pop_back();
    normalised += '/';

    ScanState state{std::string(pattern), recurse, sortCode, includeFolders, counter, {}};
    m_abort = abort;
    const int count = scanFolder(normalised, state, true);
    m_abort = nullptr;
    return count;
}

void CFileInfoArray::addFound(const struct stat &info, const std::string &name,
                              const std::string &folder, const ScanState &state)
{
    CFileInfo record;
    record.CreateFromFindData(info, name, folder, 0);
    AddFileInfo(record, state.sortCode);
    if (state.counter)
        state.counter->fetch_add(1);
}

std::string CFileInfoArray::UnreadFolderText(const UnreadFolder &folder)
{
    return "Could not read folder: " + folder.path + " (" + folder.reason + ")";
}

void CFileInfoArray::TellUnreadFolders() const
{
    if (m_unreadFolders.empty())
        return;
    std::string text;
    for (const UnreadFolder &folder : m_unreadFolders)
        text += (text.empty() ? "" : "\n") + UnreadFolderText(folder);
    pm::userInteraction().showMessage(text, "Warning", pm::MessageIcon::Warning);
}

int CFileInfoArray::scanFolder(const std::string &folder, ScanState &state, bool top)
{
    std::vector<Entry> entries;
    struct stat self {};
    if (const int error = listFolder(folder, entries, self); error != 0) {
        // A named folder that is not there holds nothing; any other folder
        // that cannot be read leaves its files out, which the caller must
        // be able to tell.
        if (!top || (error != ENOENT && error != ENOTDIR))
            m_unreadFolders.push_back(
                {folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder,
                 pm::errorText(error)});
        return 0;
    }
    state.openFolders.push_back({self.st_dev, self.st_ino});
    if (m_folderWindow)
        m_folderWindow(CompactDisplayPath(folder + "*", kDisplayLength));

    int count = 0;
    for (const Entry &entry : entries) {
        PumpMessages();
        if (S_ISDIR(entry.info.st_mode)) {
            const auto isEntry = [&](const FolderId &id) {
                return id.device == entry.info.st_dev && id.inode == entry.info.st_ino;
            };
            // A link back to a folder being scanned would never end. Any
            // other folder is entered, through each link that leads to it.
            if (!std::any_of(state.openFolders.begin(), state.openFolders.end(), isEntry)) {
                if (state.includeFolders) {
                    addFound(entry.info, entry.name, folder, state);
                    ++count;
                }
                if (state.recurse)
                    count += scanFolder(folder + entry.name + '/', state, false);
            }
        }
        if (shouldStop())
            break;
    }

    if (!shouldStop()) {
        for (const Entry &entry : entries) {
            if (!S_ISREG(entry.info.st_mode) || !MatchWildcard(entry.name, state.pattern))
                continue;
            if (m_fileWindow) {
                m_fileWindow(CompactDisplayPath(folder + entry.name, kDisplayLength));
                PumpMessages();
            }
            addFound(entry.info, entry.name, folder, state);
            ++count;
            if (shouldStop())
                break;
        }
    }
    state.openFolders.pop_back();
    return count;
}

int CFileInfoArray::AddFile(const pm::HostPath &path, int sortCode)
{
    CFileInfo record;
    (void)record.Create(path, 0);
    return AddFileInfo(record, sortCode);
}

int CFileInfoArray::AddFileInfo(const CFileInfo &info, int sortCode)
{
    const auto placeBefore = [&](const CFileInfo &existing) {
        switch (sortCode) {
        case SortBySizeAscending:
            return existing.GetLength() >= info.GetLength();
        case SortBySizeDescending:
            return existing.GetLength() <= info.GetLength();
        case SortByPathAscending:
            return existing.GetFilePath() >= info.GetFilePath();
        case SortByPathDescending:
            return existing.GetFilePath() <= info.GetFilePath();
        default:
            return false;
        }
    };
    auto at = std::find_if(m_records.begin(), m_records.end(), placeBefore);
    at = m_records.insert(at, info);
    return static_cast<int>(at - m_records.begin());
}

void CFileInfoArray::PumpMessages()
{
    if (!m_noPump)
        pm::userInteraction().stayResponsive();
}

void CFileInfoArray::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_records.erase(m_records.begin() + index);
}
