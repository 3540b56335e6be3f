#include "foundation/files/CFileInfoArray.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/text/MatchWildcard.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

struct Entry
{
    std::string name;
    // What the entry is, links followed.
    struct stat info;
    // The entry is a link.
    bool link = false;
    // A link followed as the walk follows it: where it leads, its links
    // resolved.
    std::string place;
};

// A link among the entries that cannot be followed, and why; `refusal`: the
// walk's text of a link of another user it met.
struct LinkFault
{
    std::string name;
    int error;
    std::string refusal = {};
};

// A link that leads to nothing: to no file, through a file, or round a loop
// of links. Any other link that cannot be followed leads somewhere this user
// may not look.
bool leadsNowhere(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// A scan holds the folders on its way down open, so that each sub-folder is
// reached by its name in the folder held rather than by its whole path again;
// past this depth (a descriptor each) a folder is walked to by its path.
constexpr int kMostHeldFolders = 128;

// The error number of a walk's failure (0 when it did not fail); `refusal`
// gets the walk's text when it refused another user's link.
int walkError(const pm::Status &walked, std::string &refusal)
{
    if (walked.ok())
        return 0;
    if (walked.code() == pm::WriteLinkRefused) {
        refusal = walked.message();
        return EACCES;
    }
    return walked.code() > 0 ? walked.code() : ELOOP;
}

// Opens the folder to scan at `folder` (its path as the scan names it), at
// `place` (its path with its links resolved): by its name in `parent` when
// the folder above is held, a link there followed as the walk follows links,
// else walked to from the first name of `place`. It is taken only when it is
// the folder `seen` that the listing above saw, however its names were
// reached. Returns 0 or the error number; `refusal` gets the walk's text when
// it refused a link.
int openFolderBelow(const pm::HeldFolder *parent, const std::string &name,
                    const struct stat &seen, const std::string &folder,
                    const std::string &place, pm::HeldFolder &held, std::string &refusal)
{
    // As a scan by paths: files no one could open by their paths are none.
    if (folder.size() >= PATH_MAX || place.size() >= PATH_MAX)
        return ENAMETOOLONG;
    const pm::Status walked = parent != nullptr
                                  ? parent->openBelow(name, held)
                                  : pm::HeldFolder::openToRead(pm::HostPath::fromNative(place), held);
    if (const int error = walkError(walked, refusal); error != 0)
        return error;
    struct stat opened {};
    if (!held.info(opened).ok() || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        held.close();
        return ESTALE;
    }
    return 0;
}

// What the link `name` of the folder `folder` holds leads to, followed as
// the walk follows links: false with the fault when it cannot be.
bool followLink(const pm::HeldFolder &folder, Entry &entry, LinkFault &fault)
{
    int fd = -1;
    const pm::Status followed = folder.openFollowing(entry.name, O_PATH, fd, &entry.place);
    if (!followed.ok()) {
        fault = {entry.name, followed.code()};
        if (followed.code() == pm::WriteLinkRefused)
            fault.refusal = followed.message();
        return false;
    }
    const bool looked = ::fstat(fd, &entry.info) == 0;
    const int error = errno;
    ::close(fd);
    if (!looked)
        fault = {entry.name, error};
    return looked;
}

// The entries of the folder held, in name order, without "." and "..". A
// link is followed as the walk follows links, from the folder held; one that
// cannot be followed is no entry: it goes to `links`. Returns 0, or the error
// number that kept the folder from being read to its end, or kept its
// entries from being looked at (a folder that can be listed but not entered).
int listFolder(const pm::HeldFolder &folder, std::vector<Entry> &entries,
               std::vector<LinkFault> &links, struct stat &self)
{
    if (const pm::Status looked = folder.info(self); !looked.ok())
        return looked.code();
    std::vector<std::string> names;
    if (const pm::Status listed = folder.list(names); !listed.ok())
        return listed.code();
    for (std::string &name : names) {
        Entry e{std::move(name), {}, false, {}};
        // What stands at the name itself; a link is followed from here.
        if (const pm::Status looked = folder.stat(e.name, e.info); !looked.ok()) {
            // Gone since the folder was listed: nothing to take.
            if (looked.code() == ENOENT)
                continue;
            return looked.code();
        }
        e.link = S_ISLNK(e.info.st_mode);
        LinkFault fault{};
        if (e.link && !followLink(folder, e, fault)) {
            links.push_back(std::move(fault));
            continue;
        }
        entries.push_back(std::move(e));
    }
    return 0;
}

// Takes out of `entries` (the folder `dir` holds, at `folder`) the links that
// lead out of the folder a scan stays inside (`inside`, its links resolved),
// where they would be taken (a folder when folders are, a file the pattern
// fits), keeping each in `out`. A link's place is where the walk followed it.
void leaveOutLinksLeadingOut(const pm::HeldFolder &dir, const std::string &folder,
                             std::vector<Entry> &entries, bool foldersTaken,
                             const std::string &pattern, const std::string &inside,
                             std::vector<CFileInfoArray::LinkLeadingOut> &out)
{
    std::erase_if(entries, [&](const Entry &entry) {
        // A link out to a device or a named pipe is told too, though the
        // scan would take nothing from it.
        const bool taken =
            S_ISDIR(entry.info.st_mode) ? foldersTaken : MatchWildcard(entry.name, pattern);
        if (!taken || !entry.link || inside.empty() || entry.place.empty())
            return false;
        // A link that stays inside is taken; a link back to the folder
        // itself leads nowhere new: the scan cuts it as any loop.
        const std::string &resolved = entry.place;
        if (resolved == inside
            || (resolved.size() > inside.size() && resolved.compare(0, inside.size(), inside) == 0
                && (inside == "/" || resolved[inside.size()] == '/')))
            return false;
        std::string target;
        if (!dir.readLink(entry.name, target).ok())
            target.clear();
        out.push_back({folder + entry.name, target});
        return true;
    });
}

// `path` with its links followed, as the walk finds it; empty when it cannot
// be reached.
std::string resolvedPath(const pm::HostPath &path)
{
    pm::HeldFolder held;
    return pm::HeldFolder::openToRead(path, held).ok() ? held.path().native() : std::string();
}

// The resolved path of `name` in the folder whose resolved path is `folder`,
// the name being no link.
std::string below(const std::string &folder, const std::string &name)
{
    return folder == "/" ? folder + name : folder + '/' + name;
}

// Adds `line` to `text` on a line of its own.
void appendLine(std::string &text, const std::string &line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

} // namespace

bool CFileInfoArray::liesIn(const std::string &resolved, const std::string &folder)
{
    if (resolved.empty() || folder.empty())
        return false;
    return resolved == folder
           || (resolved.size() > folder.size() && resolved.compare(0, folder.size(), folder) == 0
               && (folder == "/" || resolved[folder.size()] == '/'));
}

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
    m_refusedLinks.clear();
    m_linksLeadingOut.clear();
    m_linksFollowedOut.clear();
    m_leftOutCount = 0;
    // An empty name is no folder; it must not turn into the file system's root.
    if (folder.empty())
        return 0;
    std::string normalised = folder.native();
    while (!normalised.empty() && normalised.back() == '/')
        normalised.pop_back();
    normalised += '/';

    ScanState state{std::string(pattern), recurse, sortCode, includeFolders, counter, {},
                    normalised.size() > 1 ? normalised.substr(0, normalised.size() - 1)
                                          : normalised,
                    {}, 0, {}, {}};
    if (!m_leftOutFolder.empty())
        state.leftOut = resolvedPath(m_leftOutFolder);
    // The folder is walked to once; the scan lists it through the folder
    // held, and places everything below from where the walk ended.
    pm::HeldFolder held;
    std::string refusal;
    const int error = normalised.size() >= PATH_MAX
                          ? ENAMETOOLONG
                          : walkError(pm::HeldFolder::openToRead(folder, held), refusal);
    if (!held.isOpen()) {
        // A named folder that is not there holds nothing.
        if (error != ENOENT && error != ENOTDIR)
            m_unreadFolders.push_back(
                {state.top, refusal.empty() ? pm::errorText(error) : refusal});
        return 0;
    }
    const std::string resolvedTop = held.path().native();
    state.resolvedTop = resolvedTop;
    if (m_tellLinksOut)
        state.topPlace = resolvedTop;
    m_abort = abort;
    const int count = scanFolder(held, normalised, resolvedTop, state, true);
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

std::string CFileInfoArray::RefusedLinkText(const SkippedLink &link)
{
    return "Skipped a link: " + link.path + " (" + link.reason + ")";
}

std::string CFileInfoArray::LinkLeadingOutText(const LinkLeadingOut &link)
{
    return "Skipped a link that leads out of the folder: " + link.path + " (to " + link.leadsTo +
           ")";
}

void CFileInfoArray::TellUnreadFolders() const
{
    Tell(m_unreadFolders, m_skippedLinks, m_linksLeadingOut, m_refusedLinks);
}

void CFileInfoArray::Tell(const std::vector<UnreadFolder> &folders,
                          const std::vector<SkippedLink> &links,
                          const std::vector<LinkLeadingOut> &leadingOut,
                          const std::vector<SkippedLink> &refused)
{
    if (folders.empty() && links.empty() && leadingOut.empty() && refused.empty())
        return;
    std::string text;
    for (const UnreadFolder &folder : folders)
        appendLine(text, UnreadFolderText(folder));
    for (const SkippedLink &link : links)
        appendLine(text, SkippedLinkText(link));
    for (const LinkLeadingOut &link : leadingOut)
        appendLine(text, LinkLeadingOutText(link));
    for (const SkippedLink &link : refused)
        appendLine(text, RefusedLinkText(link));
    pm::userInteraction().showMessage(text, "Warning", pm::MessageIcon::Warning);
}

int CFileInfoArray::enterFolder(const pm::HeldFolder *parent, const std::string &name,
                                const struct stat &seen, const std::string &folder,
                                const std::string &place, ScanState &state)
{
    pm::HeldFolder held;
    std::string refusal;
    const int error = openFolderBelow(parent, name, seen, folder, place, held, refusal);
    const std::string shown = folder.substr(0, folder.size() - 1);
    if (!refusal.empty()) {
        // Swapped for another user's link since the folder above was listed.
        m_refusedLinks.push_back({shown, refusal});
        return 0;
    }
    if (error != 0) {
        m_unreadFolders.push_back({shown, pm::errorText(error)});
        return 0;
    }
    return scanFolder(held, folder, place, state, false);
}

void CFileInfoArray::Notes::add(const CFileInfoArray &scan)
{
    const auto addNew = [](auto &kept, const auto &found) {
        for (const auto &item : found) {
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const auto &k) { return k.path == item.path; }))
                kept.push_back(item);
        }
    };
    addNew(unread, scan.GetUnreadFolders());
    addNew(skipped, scan.GetSkippedLinks());
    addNew(leadingOut, scan.GetLinksLeadingOut());
    addNew(refused, scan.GetRefusedLinks());
}

int CFileInfoArray::scanFolder(pm::HeldFolder &held, const std::string &folder,
                               const std::string &resolved, ScanState &state, bool top)
{
    std::vector<Entry> entries;
    std::vector<LinkFault> links;
    struct stat self {};
    const int error = listFolder(held, entries, links, self);
    const std::string shown = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    if (error != 0) {
        // A named folder that is not there holds nothing; any other folder
        // that cannot be read leaves its files out, which the caller must
        // be able to tell.
        if (!top || (error != ENOENT && error != ENOTDIR))
            m_unreadFolders.push_back({shown, pm::errorText(error)});
        return 0;
    }
    // A link that cannot be followed is told where it could have been taken
    // (a name the pattern fits, or any name when sub-folders are entered):
    // one that leads nowhere is passed over, one that leads where this user
    // may not look leaves out what is there, as a folder that cannot be read.
    for (const LinkFault &link : links) {
        if (!state.recurse && !MatchWildcard(link.name, state.pattern))
            continue;
        if (!link.refusal.empty())
            m_refusedLinks.push_back({folder + link.name, link.refusal});
        else if (leadsNowhere(link.error))
            m_skippedLinks.push_back({folder + link.name, pm::errorText(link.error)});
        else
            m_unreadFolders.push_back({folder + link.name, pm::errorText(link.error), true});
    }
    if (m_stayInside)
        leaveOutLinksLeadingOut(held, folder, entries, state.recurse || state.includeFolders,
                                state.pattern, state.resolvedTop, m_linksLeadingOut);
    state.openFolders.push_back({self.st_dev, self.st_ino});
    if (m_folderWindow)
        m_folderWindow(CompactDisplayPath(folder + "*", kDisplayLength));
    // The folder stays held while its sub-folders are scanned, unless the
    // scan holds as many as it may already.
    const bool kept = state.recurse && state.heldFolders < kMostHeldFolders;
    if (kept)
        ++state.heldFolders;
    else
        held.close();

    // Where an entry lies, its links followed: from this folder's place, or
    // where the walk followed its link.
    const auto placeOf = [&](const Entry &entry) {
        return entry.link ? entry.place : below(resolved, entry.name);
    };
    // Where a folder is left out, or the links that lead out are told.
    const auto resolvedEntry = [&](const Entry &entry) {
        if (state.leftOut.empty() && state.topPlace.empty())
            return std::string();
        return placeOf(entry);
    };
    // A link taken here that leads out of the folder scanned, from a folder
    // that lies in it: the first link on that way out.
    const auto tellIfLeadingOut = [&](const Entry &entry, const std::string &place) {
        if (!entry.link || place.empty() || !liesIn(resolved, state.topPlace) ||
            liesIn(place, state.topPlace))
            return;
        m_linksFollowedOut.push_back({folder + entry.name, place});
    };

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
                const std::string place = resolvedEntry(entry);
                const bool leftOut = liesIn(place, state.leftOut);
                if (!leftOut && (state.includeFolders || state.recurse))
                    tellIfLeadingOut(entry, place);
                if (state.includeFolders) {
                    if (leftOut) {
                        ++m_leftOutCount;
                    } else {
                        addFound(entry.info, entry.name, folder, state);
                        ++count;
                    }
                }
                if (state.recurse)
                    count += enterFolder(held.isOpen() ? &held : nullptr, entry.name, entry.info,
                                         folder + entry.name + '/', placeOf(entry), state);
            }
        }
        if (shouldStop())
            break;
    }
    if (kept)
        --state.heldFolders;

    if (!shouldStop()) {
        for (const Entry &entry : entries) {
            if (!S_ISREG(entry.info.st_mode) || !MatchWildcard(entry.name, state.pattern))
                continue;
            if (m_fileWindow) {
                m_fileWindow(CompactDisplayPath(folder + entry.name, kDisplayLength));
                PumpMessages();
            }
            const std::string place = resolvedEntry(entry);
            if (liesIn(place, state.leftOut)) {
                ++m_leftOutCount;
            } else {
                tellIfLeadingOut(entry, place);
                addFound(entry.info, entry.name, folder, state);
                ++count;
            }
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
    // Without a sort code the record goes at the end: no walk of the records.
    if (sortCode != SortBySizeAscending && sortCode != SortBySizeDescending
        && sortCode != SortByPathAscending && sortCode != SortByPathDescending) {
        m_records.push_back(info);
        return GetSize() - 1;
    }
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
