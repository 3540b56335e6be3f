#include "platform/LinksLeadingOut.h"

#include "platform/PathContainment.h"
#include "platform/PathNames.h"

#include <sys/stat.h>
#include <vector>

namespace pm {

LinksLeadingOut::LinksLeadingOut(HostPath folder)
    : m_base(folder.empty() ? std::string() : normaliseHostPath(folder.native()))
{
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

// Whether `path` is `folder` or lies below it, by whole names.
bool liesIn(const std::string &path, const std::string &folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            (folder == "/" || path[folder.size()] == '/'));
}

std::string below(const std::string &folder, std::string_view name)
{
    return (folder == "/" ? folder : folder + '/') + std::string(name);
}

} // namespace

std::optional<LinkLeadingOut> LinksLeadingOut::look(const std::string &prefix,
                                                    const std::string &above, bool &ends,
                                                    std::string &place)
{
    ends = false;
    place.clear();
    const std::string_view name = std::string_view(prefix).substr(prefix.rfind('/') + 1);
    struct stat info {};
    if (above.empty() || ::lstat(prefix.c_str(), &info) != 0) {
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
    if (liesIn(target, resolvedBase()))
        return std::nullopt;
    return LinkLeadingOut{prefix, target};
}

std::optional<LinkLeadingOut> LinksLeadingOut::find(const HostPath &path)
{
    if (m_base.empty() || path.empty() || path.isUnreachable() ||
        !path.isWithin(HostPath::fromNative(m_base)))
        return std::nullopt;
    const std::string whole = normaliseHostPath(path.native());
    if (whole == m_base)
        return std::nullopt;
    // The folders of the way not looked at yet, from the file's own upward.
    const std::size_t lastSlash = whole.rfind('/');
    std::string folder = whole.substr(0, lastSlash == 0 ? 1 : lastSlash);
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
    if (known.out || known.ends)
        return known.out;
    // The file itself may be the link.
    bool ends = false;
    std::string place;
    return look(whole, known.place, ends, place);
}

std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder)
{
    return LinksLeadingOut(folder).find(path);
}

} // namespace pm
