#include "project/plugins/PluginPaths.h"

#include "foundation/text/CaseFold.h"

#include <algorithm>
#include <sys/stat.h>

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

bool isExistingFile(const HostPath &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool samePluginPath(std::string_view a, std::string_view b)
{
    return equalsNoCase(toPluginRelativeForm(a), toPluginRelativeForm(b));
}

} // namespace pm
