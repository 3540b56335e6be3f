#include "platform/LinksLeadingOut.h"

#include "platform/PathContainment.h"
#include "platform/PathNames.h"
#include "platform/ReadWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {

LinksLeadingOut::LinksLeadingOut(HostPath folder)
    : m_base(folder.empty() ? std::string() : normaliseHostPath(folder.native()))
{
}

LinksLeadingOut::~LinksLeadingOut()
{
    if (m_lastFolderFd >= 0)
        ::close(m_lastFolderFd);
}

const std::string &LinksLeadingOut::resolvedBase()
{
    if (!m_resolvedBase) {
        std::string resolved;
        m_resolvedBase = resolveHostPathLinks(m_base, resolved).ok() ? resolved : std::string();
    }
    return *m_resolvedBase;
}

namespace {

std::string below(const std::string &folder, std::string_view name)
{
    return (folder == "/" ? folder : folder + '/') + std::string(name);
}

} // namespace

std::optional<LinkLeadingOut> LinksLeadingOut::look(const std::string &prefix,
                                                    const std::string &above, bool &ends,
                                                    std::string &place, const struct stat *seen)
{
    ends = false;
    place.clear();
    const std::string_view name = std::string_view(prefix).substr(prefix.rfind('/') + 1);
    struct stat info {};
    if (seen != nullptr)
        info = *seen;
    if (above.empty() || (seen == nullptr && ::lstat(prefix.c_str(), &info) != 0)) {
        ends = true;
        return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) {
        place = below(above, name);
        return std::nullopt;
    }
    // Where the link leads, walked from the folder that holds it; one that
    // leads nowhere is no way to a file.
    std::string target;
    if (!resolveLinkIn(above, name, target).ok() || resolvedBase().empty()) {
        ends = true;
        return std::nullopt;
    }
    place = target;
    // A link to the folder itself, or to anything in it, keeps the way inside.
    if (isWithinNormalHostPath(target, resolvedBase()))
        return std::nullopt;
    return LinkLeadingOut{prefix, target};
}

std::optional<LinkLeadingOut> LinksLeadingOut::find(const HostPath &path)
{
    if (m_base.empty() || path.empty() || path.isUnreachable())
        return std::nullopt;
    const std::string whole = normaliseHostPath(path.native());
    if (whole == m_base || !isWithinNormalHostPath(whole, m_base))
        return std::nullopt;
    // The files of one folder come one after the other: their folder's way
    // is known from the file before.
    const std::size_t lastSlash = whole.rfind('/');
    const std::string_view fileFolder =
        std::string_view(whole).substr(0, lastSlash == 0 ? 1 : lastSlash);
    if (!m_lastFolder || fileFolder != *m_lastFolder) {
        m_lastStep = wayTo(std::string(fileFolder));
        m_lastFolder = std::string(fileFolder);
        m_filesInLastFolder = 0;
        if (m_lastFolderFd >= 0)
            ::close(m_lastFolderFd);
        m_lastFolderFd = -1;
    }
    if (m_lastStep.out || m_lastStep.ends)
        return m_lastStep.out;
    // A link at the file's name that the build's read judged already is not
    // read again: where it led is known.
    if (const std::string where = keptLinkedFile(whole); !where.empty()) {
        if (m_lastStep.place.empty() || resolvedBase().empty() ||
            isWithinNormalHostPath(where, resolvedBase()))
            return std::nullopt;
        return LinkLeadingOut{whole, where};
    }
    // The file itself may be the link.
    struct stat own {};
    if (m_lastStep.place.empty() || !lookAtFile(whole, lastSlash + 1, own) ||
        !S_ISLNK(own.st_mode))
        return std::nullopt;
    bool ends = false;
    std::string place;
    return look(whole, m_lastStep.place, ends, place, &own);
}

bool LinksLeadingOut::lookAtFile(const std::string &whole, std::size_t nameAt, struct stat &info)
{
    // A folder of many files is walked to once, not once for each of them.
    if (++m_filesInLastFolder == 2)
        m_lastFolderFd = ::open(m_lastFolder->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_lastFolderFd >= 0)
        return ::fstatat(m_lastFolderFd, whole.c_str() + nameAt, &info, AT_SYMLINK_NOFOLLOW) == 0;
    return ::lstat(whole.c_str(), &info) == 0;
}

LinksLeadingOut::Step LinksLeadingOut::wayTo(std::string folder)
{
    // The folders of the way not looked at yet, from the file's own upward.
    std::vector<std::string> pending;
    Step known;
    known.place = resolvedBase();
    while (folder != m_base && folder.size() > m_base.size()) {
        if (const auto found = m_folders.find(folder); found != m_folders.end()) {
            known = found->second;
            break;
        }
        pending.push_back(folder);
        const std::size_t slash = folder.rfind('/');
        folder.resize(slash == 0 ? 1 : slash);
    }
    // Down again, each folder from the one above it.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (!known.out && !known.ends) {
            bool ends = false;
            std::string place;
            known.out = look(*it, known.place, ends, place);
            known.ends = ends;
            known.place = known.out || ends ? std::string() : place;
        }
        m_folders.emplace(*it, known);
    }
    return known;
}

std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder)
{
    return LinksLeadingOut(folder).find(path);
}

} // namespace pm
