#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The desktop's own window for the network connection settings (where
// Windows has its Internet Options): a program and its arguments.
struct NetworkSettingsTool
{
    std::string name;      // what the user is told: "GNOME Settings", ...
    std::string program;
    std::vector<std::string> arguments;
};

// The tool for this desktop (`desktop`: $XDG_CURRENT_DESKTOP, names joined by
// ":"), the desktop's own first, then NetworkManager's connection editor;
// none when no known tool is installed (`installed` tells whether a program
// is on the PATH).
std::optional<NetworkSettingsTool>
findNetworkSettingsTool(std::string_view desktop,
                        const std::function<bool(const std::string &program)> &installed);

// Whether a program of this name is on $PATH.
bool programOnPath(const std::string &program);

} // namespace pm
