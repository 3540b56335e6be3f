#pragma once

#include "builder/BuildReporter.h"

#include <string>
#include <string_view>

class CBuildConfig;

namespace pm {

// What resource stamping takes from the build configuration and the designer
// preferences.
struct ResourceStampSettings
{
    bool suppressStampErrors = false; // SupressResourceStampError: failures only warn
    bool stampResources = false;      // StampResources
    std::string comments;             // ResourceComments
    std::string companyName;          // ResourceCompanyName
    std::string fileDescription;      // ResourceFileDescription
    std::string internalName;         // ResourceInternalName
    std::string copyright;            // ResourceCopyright
    std::string trademarks;           // ResourceTrademarks
    std::string productName;          // ResourceProductName
    std::string privateBuild;         // ResourcePrivateBuild
    std::string specialBuild;         // ResourceSpecialBuild
    std::string fileVersion;          // ResourceFileVersion
    std::string productVersion;       // ResourceProductVersion
    bool useCustomIcon = false;       // UseCustomIcon
    std::string customIconFile;       // CustomIconFile

    static ResourceStampSettings fromConfig(const CBuildConfig &config, bool suppressStampErrors);
};

// Stamps the launcher at `target` (the temporary archive while it holds only
// the launcher) with the configuration's version information and icon 101.
// Gives 0, 4100 or 4101; failures are reported to `reporter`.
int stampSetupResources(std::string_view target, const ResourceStampSettings &settings,
                        pm::BuildReporter &reporter);

// The manifest file for a launcher or engine: the as-invoker file when
// `asInvoker` is set, else the file of the privilege level (0 as invoker, 1
// highest available, 2 require administrator); platform 1 is 64-bit, any other
// 32-bit. Empty for any other level.
std::string getManifestFile(bool asInvoker, int platform, int privilegeLevel);

} // namespace pm
