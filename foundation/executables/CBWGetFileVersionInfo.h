#pragma once

#include "platform/pe/VersionResource.h"

#include <string>
#include <string_view>

// Reads the version of an executable or library from its version resource,
// reading the file as data.
class CBWGetFileVersionInfo
{
public:
    virtual ~CBWGetFileVersionInfo() = default;

    // The fixed file version as "%d.%d.%d.%d", or "" for a missing file or one
    // without a sound version resource.
    std::string GetFileVersion(std::string_view hostPath) const;
    // The "ProductVersion" text of the first translation; when it is missing or
    // empty, the fixed product version; "" without a translation table.
    std::string GetProductVersion(std::string_view hostPath) const;
    // The "PrivateBuild" text of the first translation, or "".
    std::string GetPrivateBuild(std::string_view hostPath) const;
    // The text of `name` ("FileDescription", "ProductName", ...) of the first
    // translation, or "".
    std::string GetVersionString(std::string_view hostPath, std::string_view name) const;
    // The fixed version block; false for a file without a sound version resource.
    bool GetFixedVersion(std::string_view hostPath, pm::FixedFileVersion &fixed) const;
};
