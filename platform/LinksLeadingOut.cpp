#include "platform/LinksLeadingOut.h"

#include "platform/PathContainment.h"
#include "platform/PathNames.h"

#include <sys/stat.h>

namespace pm {

std::optional<LinkLeadingOut> linkLeadingOut(const HostPath &path, const HostPath &folder)
{
    if (folder.empty() || path.empty() || path.isUnreachable() || !path.isWithin(folder))
        return std::nullopt;
    const std::string base = normaliseHostPath(folder.native());
    const std::string whole = normaliseHostPath(path.native());
    std::string resolvedBase;
    bool baseResolved = false;
    // Each name below the folder, from the first: the way the disk goes.
    std::string prefix = base;
    std::size_t start = base == "/" ? 1 : base.size() + 1;
    while (start < whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        prefix = joinPath(prefix, std::string_view(whole).substr(start, end - start),
                          PathStyle::Host);
        start = end + 1;
        struct stat info {};
        if (::lstat(prefix.c_str(), &info) != 0)
            return std::nullopt;
        if (!S_ISLNK(info.st_mode))
            continue;
        // A link that leads nowhere is no way to a file.
        if (::stat(prefix.c_str(), &info) != 0)
            return std::nullopt;
        if (isPathInside(prefix, base))
            continue;
        std::string target;
        if (!resolveHostPathLinks(prefix, target).ok())
            return std::nullopt;
        if (!baseResolved) {
            baseResolved = true;
            if (!resolveHostPathLinks(base, resolvedBase).ok())
                return std::nullopt;
        }
        // A link back to the folder itself keeps the way inside it.
        if (target == resolvedBase)
            continue;
        return LinkLeadingOut{prefix, target};
    }
    return std::nullopt;
}

} // namespace pm
