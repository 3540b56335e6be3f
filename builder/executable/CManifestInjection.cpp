#include "builder/executable/CManifestInjection.h"

#include "builder/executable/ResourceEditing.h"
#include "platform/HostFile.h"
#include "platform/pe/PeResources.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Windows' "not a valid application" error number, for an executable our
// writer cannot read.
constexpr std::uint32_t kBadExecutableFormat = 193;
constexpr std::uint32_t kManifestName = 1;
constexpr std::uint32_t kManifestLanguage = 1033;

bool exists(std::string_view hostPath, std::uint32_t &error)
{
    struct stat info {};
    if (::stat(std::string(hostPath).c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return true;
    error = errno ? static_cast<std::uint32_t>(errno) : ENOENT;
    return false;
}

// Something stands at the name (links followed), whatever it is: a manifest
// that cannot be read is told with its reason.
bool isThere(std::string_view hostPath, std::uint32_t &error)
{
    struct stat info {};
    if (::stat(std::string(hostPath).c_str(), &info) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        return true;
    error = static_cast<std::uint32_t>(errno);
    return false;
}

} // namespace

CManifestInjection::~CManifestInjection() = default;

bool CManifestInjection::InjectManifest(std::string_view executablePath,
                                        std::string_view manifestPath)
{
    m_ManifestReadError.clear();
    if (executablePath.empty() || manifestPath.empty())
        return false;
    if (!exists(executablePath, m_dwLastError) || !isThere(manifestPath, m_dwLastError))
        return false;
    std::string manifest;
    errno = 0;
    if (const pm::Status read = pm::readWholeFile(pm::HostPath::fromNative(manifestPath), manifest,
                                                  pm::kManifestFileLimit);
        !read.ok()) {
        m_dwLastError = errno ? static_cast<std::uint32_t>(errno) : EIO;
        m_ManifestReadError = read.message();
        return false;
    }
    errno = 0;
    const pm::Status status = pm::editExecutableResources(
        pm::HostPath::fromNative(executablePath), [&](std::vector<pm::PeResource> &resources) {
            std::erase_if(resources, [](const pm::PeResource &resource) {
                return resource.type.is(pm::PeManifestResource) &&
                       resource.name.is(kManifestName) && resource.language == kManifestLanguage;
            });
            pm::PeResource entry;
            entry.type = pm::PeResourceId::fromNumber(pm::PeManifestResource);
            entry.name = pm::PeResourceId::fromNumber(kManifestName);
            entry.language = kManifestLanguage;
            entry.data = std::move(manifest);
            resources.push_back(std::move(entry));
            return pm::Status::success();
        });
    if (!status.ok()) {
        m_dwLastError = errno ? static_cast<std::uint32_t>(errno) : kBadExecutableFormat;
        return false;
    }
    return true;
}
