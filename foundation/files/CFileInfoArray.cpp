#include "foundation/files/CFileInfoArray.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// A link among the entries that cannot be followed, and why.
struct LinkFault
{
    std::string name;
    int error;
};

// A link that leads to nothing: to no file, through a file, or round a loop
// of links. Any other link that cannot be followed leads somewhere this user
// may not look.
bool leadsNowhere(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// The entries of a folder, in name order, without "." and "..". A link that
// cannot be followed is no entry: it goes to `links`. Returns 0, or the
// error number that kept the folder from being opened or read to its end, or
// kept its entries from being looked at (a folder that can be listed but not
// entered).
int listFolder(const std::string &folder, std::vector<Entry> &entries,
               std::vector<LinkFault> &links, struct stat &self)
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
        if (::fstatat(::dirfd(dir.get()), e.name.c_str(), &e.info, 0) == 0) {
            entries.push_back(std::move(e));
            continue;
        }
        const int followed = errno;
        struct stat own {};
        if (::fstatat(::dirfd(dir.get()), e.name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the folder was listed: nothing to take.
            if (errno == ENOENT)
                continue;
            // Listed, but its entries cannot be looked at: a folder that may
            // be read but not entered holds files all the same.
            return errno;
        }
        if (S_ISLNK(own.st_mode))
            links.push_back({std::move(e.name), followed});
    }
    return 0;
}

// Takes out of `entries` the links that lead out of `top`, the folder a scan
// stays inside, where they would be taken (a folder when folders are, a file
// the pattern fits), keeping each in `out`.
void leaveOutLinksLeadingOut(const std::string &folder, std::vector<Entry> &entries,
                             bool foldersTaken, const std::string &pattern,
                             const std::string &top,
                             std::vector<CFileInfoArray::LinkLeadingOut> &out)
{
    std::erase_if(entries, [&](const Entry &entry) {
        const bool taken = S_ISDIR(entry.info.st_mode)
                               ? foldersTaken
                               : S_ISREG(entry.info.st_mode) && MatchWildcard(entry.name, pattern);
        if (!taken)
            return false;
        const std::string path = folder + entry.name;
        struct stat own {};
        if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)
            || pm::isPathInside(path, top))
            return false;
        // A link back to the folder itself leads nowhere new: the scan cuts it
        // as any loop.
        std::string resolved;
        std::string resolvedTop;
        if (pm::resolveHostPathLinks(path, resolved).ok()
            && pm::resolveHostPathLinks(top, resolvedTop).ok() && resolved == resolvedTop)
            return false;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        out.push_back({path, target});
        return true;
    });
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
    m_skippedLinks.clear();
    m_linksLeadingOut.clear();
    // An empty name is no folder; it must not turn into the file system's root.
    if (folder.empty())
        return 0;
    std::string normalised = folder.native();
    while (!normalised.empty() && normalised.back() == '/')
        normalised.pop_back();
    normalised += '/';

    ScanState state{std::string(pattern), recurse, sortCode, includeFolders, counter, {},
                    normalised.size() > 1 ? normalised.substr(0, normalised.size() - 1)
                                          : normalised};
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
    return std::string(folder.link ? "Could not follow link: " : "Could not read folder: ") +
           folder.path + " (" + folder.reason + ")";
}

std::string CFileInfoArray::SkippedLinkText(const SkippedLink &link)
{
    return "Skipped a link that leads nowhere: " + link.path + " (" + link.reason + ")";
}

std::string CFileInfoArray::LinkLeadingOutText(const LinkLeadingOut &link)
{
    return "Skipped a link that leads out of the folder: " + link.path + " (to " + link.leadsTo +
           ")";
}

void CFileInfoArray::TellUnreadFolders() const
{
    if (m_linksLeadingOut.empty()) {
        Tell(m_unreadFolders, m_skippedLinks);
        return;
    }
    std::string text;
    for (const UnreadFolder &folder : m_unreadFolders)
        text += (text.empty() ? "" : "\n") + UnreadFolderText(folder);
    for (const SkippedLink &link : m_skippedLinks)
        text += (text.empty() ? "" : "\n") + SkippedLinkText(link);
    for (const LinkLeadingOut &link : m_linksLeadingOut)
        text += (text.empty() ? "" : "\n") + LinkLeadingOutText(link);
    pm::userInteraction().showMessage(text, "Warning", pm::MessageIcon::Warning);
}

void CFileInfoArray::Tell(const std::vector<UnreadFolder> &folders,
                          const std::vector<SkippedLink> &links)
{
    if (folders.empty() && links.empty())
        return;
    std::string text;
    for (const UnreadFolder &folder : folders)
        text += (text.empty() ? "" : "\n") + UnreadFolderText(folder);
    for (const SkippedLink &link : links)
        text += (text.empty() ? "" : "\n") + SkippedLinkText(link);
    pm::userInteraction().showMessage(text, "Warning", pm::MessageIcon::Warning);
}

int CFileInfoArray::scanFolder(const std::string &folder, ScanState &state, bool top)
{
    std::vector<Entry> entries;
    std::vector<LinkFault> links;
    struct stat self {};
    if (const int error = listFolder(folder, entries, links, self); error != 0) {
        // A named folder that is not there holds nothing; any other folder
        // that cannot be read leaves its files out, which the caller must
        // be able to tell.
        if (!top || (error != ENOENT && error != ENOTDIR))
            m_unreadFolders.push_back(
                {folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder,
                 pm::errorText(error)});
        return 0;
    }
    // A link that cannot be followed is told where it could have been taken
    // (a name the pattern fits, or any name when sub-folders are entered):
    // one that leads nowhere is passed over, one that leads where this user
    // may not look leaves out what is there, as a folder that cannot be read.
    for (const LinkFault &link : links) {
        if (!state.recurse && !MatchWildcard(link.name, state.pattern))
            continue;
        if (leadsNowhere(link.error))
            m_skippedLinks.push_back({folder + link.name, pm::errorText(link.error)});
        else
            m_unreadFolders.push_back({folder + link.name, pm::errorText(link.error), true});
    }
    if (m_stayInside)
        leaveOutLinksLeadingOut(folder, entries, state.recurse || state.includeFolders,
                                state.pattern, state.top, m_linksLeadingOut);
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
