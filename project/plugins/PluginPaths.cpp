/*
 * Turns plugin paths into backslash form for comparing, and resolves them below a folder through
 * StoredPathResolver.
 */
#include "project/plugins/PluginPaths.h"

#include "foundation/text/CaseFold.h"

#include <algorithm>

namespace pm {

std::string toPluginRelativeForm(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

HostPath pluginFileIn(const HostPath &folder, std::string_view path)
{
    return StoredPathResolver(folder).resolve(StoredPath(std::string(path)));
}

bool samePluginPath(std::string_view a, std::string_view b)
{
    // Both sides are converted first, so "a/B.lmd" matches "A\b.lmd".
    return equalsNoCase(toPluginRelativeForm(a), toPluginRelativeForm(b));
}

} // namespace pm
