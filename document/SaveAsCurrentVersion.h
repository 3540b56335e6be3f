#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

// Projects of the two previous versions ("pm7", "pm8") are opened through a
// copy under the current extension; the original file is never changed.
namespace pm {

// The extension of the current version's project files, without its dot.
inline constexpr std::string_view kProjectExtension = "pmr";

// Whether the path's extension is "pm7" respectively "pm8", ignoring case.
bool IsVersion7Project(std::string_view path);
bool IsVersion8Project(std::string_view path);

// "Pellmoor 7.0", "Pellmoor 8.0", or "" for a path of neither version.
std::string previousVersionName(std::string_view path);

// The Notice shown before a previous version's project is copied.
std::string previousVersionNotice(std::string_view versionName);

// The error of an unattended run that meets a previous version's project.
std::string previousVersionRefusal(std::string_view path);

// A project file larger than this is copied byte for byte, not converted.
inline constexpr std::uint64_t kLargeProjectFileSize = 0xA00000;
bool isLargeProjectFile(const HostPath &path);

// Writes the copy of `oldPath` to `newPath` through the save helper. A file of
// up to kLargeProjectFileSize bytes is decoded by its own byte-order mark or
// declaration and written as Windows-1252 under exactly one iso-8859-1
// declaration (characters that code page lacks become references); a larger
// one is copied unchanged. A target that is the old file itself is refused,
// and the old file is only read.
Status copyProjectAsCurrentVersion(const HostPath &oldPath, const HostPath &newPath);

} // namespace pm
