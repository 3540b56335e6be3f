/*
 * Puts a manifest file into an executable's resources. InjectManifest checks that a manifest was
 * named and that the executable is a regular file, reads the manifest whole, and only then has
 * editExecutableResources change the resource list, so an unreadable manifest is reported before
 * any rewriting starts. The error number and text are cleared at the start of each call and set
 * together on a failure, so they describe the latest call only.
 */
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
// These two, with the manifest type, pick the entry to be replaced and label the new one, so a
// manifest under another name or language stays.
constexpr std::uint32_t kManifestName = 1;
constexpr std::uint32_t kManifestLanguage = 1033;

// A regular file stands at the name (links followed); otherwise the error
// number and why.
bool exists(std::string_view hostPath, std::uint32_t &error, std::string &why)
{
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(hostPath), info);
        !looked.ok()) {
        error = static_cast<std::uint32_t>(looked.code());
        why = looked.message();
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    // The lookup itself succeeded, so there is no system error to pass on: a folder gets its own
    // number and other kinds, such as a pipe, get EINVAL.
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    why = "Not a regular file: " + pm::fileKindText(info.st_mode);
    return false;
}

} // namespace

CManifestInjection::~CManifestInjection() = default;

bool CManifestInjection::InjectManifest(std::string_view executablePath,
                                        std::string_view manifestPath)
{
    m_dwLastError = 0;
    m_FailureText.clear();
    const std::string executable(executablePath);
    const std::string manifestFile(manifestPath);
    if (manifestPath.empty()) {
        m_dwLastError = ENOENT;
        m_FailureText = "No manifest file was chosen";
        return false;
    }
    std::string why;
    if (!exists(executablePath, m_dwLastError, why)) {
        m_FailureText = "Could not find the executable to write it into: " + executable + " (" +
                        why + ")";
        return false;
    }
    // The manifest is read whole: a pipe, a device or a folder at its name is
    // told with what it is, as a missing one is.
    std::string manifest;
    if (const pm::Status read =
            pm::readWholeFile(pm::HostPath::fromNative(manifestPath), manifest,
                              pm::kManifestFileLimit);
        !read.ok()) {
        // A failure that carries no system number is given EIO, so that the number is not 0 after
        // a failed call.
        m_dwLastError = read.code() != 0 ? static_cast<std::uint32_t>(read.code()) : EIO;
        m_FailureText = "Could not read manifest file: " + manifestFile + " (" + read.message() +
                        ")";
        return false;
    }
    // Cleared so that a value left by an earlier call is not taken for the cause of a failed edit.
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
            // The text is moved out of the enclosing function, so this callback can supply it only
            // once.
            entry.data = std::move(manifest);
            resources.push_back(std::move(entry));
            return pm::Status::success();
        });
    if (!status.ok()) {
        // With errno still 0 no system call gave a reason, and the failure is put down to the
        // executable's format.
        m_dwLastError = errno ? static_cast<std::uint32_t>(errno) : kBadExecutableFormat;
        m_FailureText =
            "Could not write the manifest into " + executable + " (" + status.message() + ")";
        return false;
    }
    return true;
}
