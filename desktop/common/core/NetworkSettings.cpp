/*
 * Finds a program that shows the desktop's network connection settings. A fixed table pairs
 * desktop names with tools; it is walked in order, entries for other desktops are passed over, and
 * the first tool that the caller's check reports as installed is returned. A separate PATH search
 * has the right form to serve as that check.
 */
#include "desktop/common/core/NetworkSettings.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pm {

namespace {

struct Candidate
{
    const char *desktop;    // a name of $XDG_CURRENT_DESKTOP, or "" for any desktop
    NetworkSettingsTool tool;
};

// The order is the preference. The entry with the empty name fits every desktop, so it must stay
// last, or it would win over a desktop's own tool.
const std::vector<Candidate> &candidates()
{
    static const std::vector<Candidate> list = {
        {"GNOME", {"GNOME Settings", "gnome-control-center", {"network"}}},
        {"Unity", {"GNOME Settings", "gnome-control-center", {"network"}}},
        {"KDE", {"KDE System Settings", "systemsettings", {"kcm_networkmanagement"}}},
        {"KDE", {"KDE System Settings", "systemsettings5", {"kcm_networkmanagement"}}},
        {"", {"Network Connections", "nm-connection-editor", {}}},
    };
    return list;
}

// Compares whole names, ignoring case: "ubuntu:GNOME" is tried as "ubuntu", then as "GNOME".
// Without a colon, end is npos and substr takes all that is left.
bool desktopIs(std::string_view desktops, std::string_view name)
{
    while (!desktops.empty()) {
        const std::size_t end = desktops.find(':');
        if (equalsNoCase(desktops.substr(0, end), name))
            return true;
        desktops = end == std::string_view::npos ? std::string_view() : desktops.substr(end + 1);
    }
    return false;
}

} // namespace

std::optional<NetworkSettingsTool>
findNetworkSettingsTool(std::string_view desktop,
                        const std::function<bool(const std::string &program)> &installed)
{
    for (const Candidate &candidate : candidates()) {
        if (*candidate.desktop != '\0' && !desktopIs(desktop, candidate.desktop))
            continue;
        if (installed(candidate.tool.program))
            return candidate.tool;
    }
    return std::nullopt;
}

bool programOnPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    // The fallback serves only an unset PATH; one that is set but empty has no folders, and
    // nothing is found.
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t end = folders.find(':');
        const std::string folder(folders.substr(0, end));
        // Looked at as every file the program reads: one behind another
        // user's link is not there.
        struct stat info {};
        // Empty entries in PATH are skipped rather than read as the current folder. A folder of
        // the program's name does not count, and a regular file needs at least one execute bit,
        // whether for owner, group or others.
        if (!folder.empty() &&
            lookAtFile(HostPath::fromNative(folder + "/" + program), info).ok() &&
            S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0)
            return true;
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
    }
    return false;
}

} // namespace pm
