#include "foundation/files/CFileInfoArray.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

struct Entry
{
    std::string name;
    struct stat info;
    // The entry is a symbolic link (`info` tells what it leads to).
    bool link = false;
};

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};

// The entries of a folder, in name order, without "." and "..". Entries whose
// target cannot be read (a dangling link) are left out.
bool listFolder(const std::string &folder, std::vector<Entry> &entries, struct stat &self)
{
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir || ::fstat(::dirfd(dir.get()), &self) != 0)
        return false;
    std::vector<std::pair<std::string, unsigned char>> names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name, entry->d_type);
    }
    std::sort(names.begin(), names.end());
    for (auto &[name, type] : names) {
        Entry e{std::move(name), {}};
        if (::fstatat(::dirfd(dir.get()), e.name.c_str(), &e.info, 0) != 0)
            continue;
        e.link = type == DT_LNK;
        // Only a folder's way in matters; a file system that does not tell
        // the kind is asked.
        struct stat own{};
        if (type == DT_UNKNOWN && S_ISDIR(e.info.st_mode) &&
            ::fstatat(::dirfd(dir.get()), e.name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0)
            e.link = S_ISLNK(own.st_mode);
        entries.push_back(std::move(e));
    }
    return true;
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
    // An empty name is no folder; it must not turn into the file system's root.
    if (folder.empty())
        return 0;
    std::string normalised = folder.native();
    while (!normalised.empty() && normalised.back() == '/')
        normalised.pop_back();
    normalised += '/';

    ScanState state{std::string(pattern), recurse, sortCode, includeFolders, counter, {}, {}};
    m_abort = abort;
    const int count = scanFolder(normalised, state);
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

int CFileInfoArray::scanFolder(const std::string &folder, ScanState &state)
{
    std::vector<Entry> entries;
    struct stat self {};
    if (!listFolder(folder, entries, self))
        return 0;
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
            // A link back to a folder being scanned would never end; links
            // that lead to one folder again and again, level after level,
            // would take exponential time.
            bool skipped = std::any_of(state.openFolders.begin(), state.openFolders.end(), isEntry);
            if (!skipped && entry.link)
                skipped = !state.linkedFolders.emplace(entry.info.st_dev, entry.info.st_ino).second;
            if (!skipped) {
                if (state.includeFolders) {
                    addFound(entry.info, entry.name, folder, state);
                    ++count;
                }
                if (state.recurse)
                    count += scanFolder(folder + entry.name + '/', state);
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
