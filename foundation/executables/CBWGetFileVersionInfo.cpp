/*
 * Answers questions about a file's version by mapping it, finding its version resource and parsing
 * that into blocks. The public methods take either the fixed numbers or a named text of the first
 * translation from the result. Nothing is kept between calls, so each one reads the file again.
 * Failures come back as an empty string or false, without a reason.
 */
#include "foundation/executables/CBWGetFileVersionInfo.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "platform/LittleEndian.h"
#include "platform/pe/CMappedFile.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/VersionResource.h"

#include <cstdio>
#include <vector>

namespace {

// Windows stores version information under resource type 16 (RT_VERSION), with the resource id 1.
constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceName = 1;

// Each step runs only when the one before it succeeded; on false, the callers give up without
// looking at the resource.
bool readVersionResource(std::string_view hostPath, pm::VersionResource &resource)
{
    CMappedFile file(hostPath);
    if (!file.IsMapped())
        return false;
    pm::PeFile pe;
    pm::ByteView data;
    return pe.read(file.GetBytes()).ok() &&
           pe.findResource(kVersionResourceType, kVersionResourceName, data).ok() &&
           pm::parseVersionResource(data, resource).ok();
}

std::string formatVersion(std::uint32_t high, std::uint32_t low)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", high >> 16, high & 0xFFFF, low >> 16,
                  low & 0xFFFF);
    return text;
}

// A child block by key; keys are compared without regard to case, as the
// system's version query does ("040904B0" and "040904b0" name the same table).
const pm::VersionBlock *findBlock(const std::vector<pm::VersionBlock> &blocks,
                                  std::string_view key)
{
    for (const pm::VersionBlock &block : blocks) {
        if (pm::equalsNoCase(pm::utf16leToUtf8(block.keyUtf16), key))
            return &block;
    }
    return nullptr;
}

// The text "\StringFileInfo\<language><code page>\<name>" of the first
// translation; false when the file has no translation table.
bool readString(const pm::VersionResource &resource, std::string_view name, std::string &text)
{
    // Cleared first, so that true with an empty text tells the caller that the entry is missing or
    // empty.
    text.clear();
    const pm::VersionBlock *vars = findBlock(resource.blocks, "VarFileInfo");
    const pm::VersionBlock *translation =
        vars ? findBlock(vars->children, "Translation") : nullptr;
    // A translation is a pair of 16-bit numbers, language then code page, so fewer than 4 bytes
    // hold none. Further pairs are not looked at.
    if (!translation || translation->value.size() < 4)
        return false;
    const char *language = translation->value.data();
    char tableKey[16];
    // The bytes 09 04 B0 04 read as 0x0409 and 0x04B0 and give the key "040904b0".
    std::snprintf(tableKey, sizeof tableKey, "%04x%04x", pm::readLe16(language),
                  pm::readLe16(language + 2));
    const pm::VersionBlock *strings = findBlock(resource.blocks, "StringFileInfo");
    const pm::VersionBlock *table = strings ? findBlock(strings->children, tableKey) : nullptr;
    const pm::VersionBlock *entry = table ? findBlock(table->children, name) : nullptr;
    if (entry)
        text = pm::utf16leToUtf8(entry->value);
    // Also true when the string table or the entry is missing; only the lack of a translation
    // gives false.
    return true;
}

} // namespace

std::string CBWGetFileVersionInfo::GetFileVersion(std::string_view hostPath) const
{
    pm::VersionResource resource;
    // A resource can be parsed and still have no fixed block, so this is tested before it is used.
    if (!readVersionResource(hostPath, resource) || !resource.fixed)
        return {};
    return formatVersion(resource.fixed->fileVersionMS, resource.fixed->fileVersionLS);
}

std::string CBWGetFileVersionInfo::GetProductVersion(std::string_view hostPath) const
{
    pm::VersionResource resource;
    std::string text;
    if (!readVersionResource(hostPath, resource) || !readString(resource, "ProductVersion", text))
        return {};
    // One test covers both a missing and an empty entry, as readString leaves the text empty for
    // either.
    if (text.empty() && resource.fixed)
        return formatVersion(resource.fixed->productVersionMS, resource.fixed->productVersionLS);
    return text;
}

std::string CBWGetFileVersionInfo::GetPrivateBuild(std::string_view hostPath) const
{
    return GetVersionString(hostPath, "PrivateBuild");
}

std::string CBWGetFileVersionInfo::GetVersionString(std::string_view hostPath,
                                                    std::string_view name) const
{
    pm::VersionResource resource;
    std::string text;
    // Unlike GetProductVersion, this has no fallback to the fixed numbers, so an absent text stays
    // empty.
    if (!readVersionResource(hostPath, resource) || !readString(resource, name, text))
        return {};
    return text;
}

bool CBWGetFileVersionInfo::GetFixedVersion(std::string_view hostPath,
                                           pm::FixedFileVersion &fixed) const
{
    pm::VersionResource resource;
    // On failure the caller's `fixed` keeps its former value.
    if (!readVersionResource(hostPath, resource) || !resource.fixed)
        return false;
    fixed = *resource.fixed;
    return true;
}
