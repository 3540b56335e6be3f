#include "project/plugins/PluginPaths.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace pm {

std::string toPluginRelativeForm(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string toPluginHostForm(std::string_view path)
{
    return toNativePath(path);
}

bool isExistingFile(const std::string &hostPath)
{
    struct stat info {};
    return ::stat(toNativePath(hostPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool samePluginPath(std::string_view a, std::string_view b)
{
    return equalsNoCase(toPluginRelativeForm(a), toPluginRelativeForm(b));
}

} // namespace pm
