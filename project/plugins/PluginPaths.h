#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

// Plugin paths as projects and description files write them: Windows form,
// "\" between components, compared without regard to case. Written on any
// system, "\" and "/" count alike.
namespace pm {

// The text with every "/" turned into "\" (the form projects store).
std::string toPluginRelativeForm(std::string_view path);
// The plugin file `path` (a project's or a description's, in either form)
// names below `folder`, which stays as it stands.
HostPath pluginFileIn(const HostPath &folder, std::string_view path);
// True when both name the same plugin file: separators alike, case ignored.
bool samePluginPath(std::string_view a, std::string_view b);

} // namespace pm
