/*
 * Writes version information and an icon into a launcher, and picks manifest files by privilege
 * level and platform. The configuration is first copied into a plain settings struct, which the
 * stamping function then applies through CBWResourceReplace, the version record before the icon.
 * One flag in those settings turns a reported failure from an error with its code into a warning.
 * The manifest lookup stands apart and needs none of these settings.
 */
#include "builder/executable/ResourceStamping.h"
#include "builder/BuildCodes.h"

#include "builder/executable/CBWResourceReplace.h"
#include "foundation/files/CDirectoryManager.h"
#include "project/build/CBuildConfig.h"

#include <cstdio>
#include <string>

namespace codes = pm::build_codes;

namespace pm {

namespace {

constexpr int kResourceStampFailed = codes::kResourceStampFailed;
constexpr int kResourceStampUnsupported = codes::kResourceStampUnsupported;
constexpr int kResourceStampSkippedWarning = codes::kResourceStampSkipped;
constexpr int kResourceStampFailedWarning = codes::kResourceStampFailedWarning;
constexpr int kSetupIconId = 101;
// The folder manager's files: the 32-bit as-invoker manifest, then the other
// two levels, then the same three of the 64-bit runtime folder.
constexpr int kFirstManifestFile = 27;

// Runs snprintf twice: the first call only measures, the second writes. The pattern must take an
// int and then a string, in that order. For a text of 5 characters the buffer has 6 bytes, the
// last for the terminating null, which the resize cuts off again. A negative length from the first
// call ends as an empty string.
std::string format(const char *pattern, int result, const std::string &text)
{
    const int length = std::snprintf(nullptr, 0, pattern, result, text.c_str());
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, result, text.c_str());
    out.resize(out.size() - 1);
    return out;
}

std::string libraryFolder()
{
    // "Data/" is joined without a separator, so the folder before it has to end in one.
    return CDirectoryManager::GetFolder(0) + "Data/";
}

} // namespace

ResourceStampSettings ResourceStampSettings::fromConfig(const CBuildConfig &config,
                                                        bool suppressStampErrors)
{
    ResourceStampSettings s;
    s.suppressStampErrors = suppressStampErrors;
    // The configuration keeps this flag as a number: any value but 0 turns it on.
    s.stampResources = config.m_StampResources != 0;
    s.comments = config.m_ResourceComments;
    s.companyName = config.m_ResourceCompanyName;
    s.fileDescription = config.m_ResourceFileDescription;
    s.internalName = config.m_ResourceInternalName;
    s.copyright = config.m_ResourceCopyright;
    s.trademarks = config.m_ResourceTrademarks;
    s.productName = config.m_ResourceProductName;
    s.privateBuild = config.m_ResourcePrivateBuild;
    s.specialBuild = config.m_ResourceSpecialBuild;
    s.fileVersion = config.m_ResourceFileVersion;
    s.productVersion = config.m_ResourceProductVersion;
    s.useCustomIcon = config.m_UseCustomIcon != 0;
    s.customIconFile = config.m_CustomIconFile;
    return s;
}

int stampSetupResources(std::string_view target, const ResourceStampSettings &settings,
                        pm::BuildReporter &reporter)
{
    const bool warnOnly = settings.suppressStampErrors;
    // Asked before the settings are looked at, so an unsupported system is reported even when both
    // stamping and the custom icon are off.
    if (CBWResourceReplace::IsReplaceSupported(libraryFolder()) == 0) {
        if (warnOnly) {
            reporter.Warning("Warning: Resource Stamping Skipped - operation not supported on "
                             "build operating system.",
                             kResourceStampSkippedWarning);
            return 0;
        }
        reporter.Error(
            "Failed to update setup resources - operation not supported on build operating system.",
            kResourceStampUnsupported);
        return kResourceStampUnsupported;
    }

    CBWResourceReplace::VersionRecord record;
    // The record starts from what the target already holds, so whatever is not assigned below is
    // carried over.
    CBWResourceReplace::ReadVersionInfo(target, record);

    if (settings.stampResources) {
        auto &texts = record.texts;
        // The texts are assigned without a test for empty: a blank setting replaces the launcher's
        // own text too.
        texts[CBWResourceReplace::Comments] = settings.comments;
        texts[CBWResourceReplace::CompanyName] = settings.companyName;
        texts[CBWResourceReplace::FileDescription] = settings.fileDescription;
        texts[CBWResourceReplace::InternalName] = settings.internalName;
        texts[CBWResourceReplace::LegalCopyright] = settings.copyright;
        texts[CBWResourceReplace::LegalTrademarks] = settings.trademarks;
        texts[CBWResourceReplace::ProductName] = settings.productName;
        texts[CBWResourceReplace::PrivateBuild] = settings.privateBuild;
        texts[CBWResourceReplace::SpecialBuild] = settings.specialBuild;
        CBWResourceReplace::ParseVersionWords(settings.fileVersion, record.fileVersionMS,
                                              record.fileVersionLS);
        CBWResourceReplace::ParseVersionWords(settings.productVersion, record.productVersionMS,
                                              record.productVersionLS);
        std::string error;
        const int result =
            CBWResourceReplace::ReplaceVersionResources(libraryFolder(), target, record, error);
        if (result != 0) {
            if (!warnOnly) {
                reporter.Error(format("Failed to resource stamp setup runtime. (%d) %s", result,
                                      error),
                               kResourceStampFailed);
                return kResourceStampFailed;
            }
            // With warnings only, control goes on to the icon: one run can warn twice and still
            // return 0.
            reporter.Warning(
                format("Warning: Failed to resource stamp setup runtime. (%d) %s", result, error),
                kResourceStampFailedWarning);
        }
    }

    if (settings.useCustomIcon) {
        std::string error;
        // This is a second, separate edit of the target. If it fails, the version information
        // written above is not rolled back here.
        const int result = CBWResourceReplace::ReplaceIcon(
            libraryFolder(), target, settings.customIconFile, kSetupIconId, error);
        if (result != 0) {
            if (!warnOnly) {
                reporter.Error(
                    format("Failed to resource stamp setup runtime (%d) %s", result, error),
                    kResourceStampFailed);
                return kResourceStampFailed;
            }
            reporter.Warning(
                format("Warning: Failed to resource stamp setup runtime. (%d) %s", result, error),
                kResourceStampFailedWarning);
        }
    }
    return 0;
}

std::string getManifestFile(bool asInvoker, int platform, int privilegeLevel)
{
    // As-invoker wins over the privilege level, even over one that is out of range.
    const int level = asInvoker ? 0 : privilegeLevel;
    // The bounds keep the two groups of three apart: 32-bit level 3 would give 27 + 0 + 3 = 30,
    // which is the 64-bit as-invoker file. WriteArchiveHeader turns the empty result into a
    // warning.
    if (level < 0 || level > 2)
        return {};
    // For example, 64-bit with level 2 gives 27 + 3 + 2 = 32, the last of the six files.
    return CDirectoryManager::GetFile(kFirstManifestFile + (platform == 1 ? 3 : 0) + level);
}

} // namespace pm
