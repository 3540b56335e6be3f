/*
 * Replaces an executable's version resource or one of its icon groups, and reads version
 * information back. Both replacements work alike: a callback given to editExecutableResources
 * changes the list of resources, and a failed status becomes result 1 with a text in `error`. The
 * version path looks up the existing resource first, since its fixed flags, language and table key
 * carry over into the new one. Reading uses the same lookups, so it finds the strings in the table
 * the writer fills. No state is kept between calls.
 */
#include "builder/executable/CBWResourceReplace.h"

#include "builder/executable/ResourceEditing.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/pe/IconFile.h"
#include "platform/pe/PeFile.h"
#include "platform/pe/VersionResource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using pm::PeResource;
using pm::PeResourceId;
using pm::VersionBlock;
using pm::VersionResource;

// Indexed by the TextField values, so the order here has to follow that enum. Each entry is also
// the key written to and looked up in the string table: an entry out of place would put a text
// under another field's name.
constexpr std::string_view kFieldNames[] = {
    "Comments",       "InternalName",    "ProductName",     "CompanyName",  "LegalCopyright",
    "FileDescription", "LegalTrademarks", "PrivateBuild",   "OriginalFilename", "SpecialBuild",
};
// A record's text holds at most this many characters.
constexpr std::size_t kMaxTextUnits = 254;
// Used when the old resource names no translation: US English with the Unicode code page 1200,
// which together make the table key 040904B0.
constexpr std::uint16_t kDefaultLanguage = 0x0409;
constexpr std::uint16_t kDefaultCodePage = 0x04B0;

// A child block by key, compared without regard to case as the system's
// version query does ("040904B0" and "040904b0" name the same table).
const VersionBlock *findBlock(const std::vector<VersionBlock> &blocks, std::string_view key)
{
    // Keys are held as UTF-16LE, so each is converted before the comparison. Of two blocks with
    // equal keys the first is returned. The pointer leads into `blocks` and is good only while
    // that vector is unchanged.
    for (const VersionBlock &block : blocks) {
        if (pm::equalsNoCase(pm::utf16leToUtf8(block.keyUtf16), key))
            return &block;
    }
    return nullptr;
}

// The first translation (language, code page), when the resource has one.
bool firstTranslation(const VersionResource &resource, std::uint16_t &language,
                      std::uint16_t &codePage)
{
    const VersionBlock *vars = findBlock(resource.blocks, "VarFileInfo");
    const VersionBlock *translation = vars ? findBlock(vars->children, "Translation") : nullptr;
    // The value starts with two 16-bit words, language before code page; with fewer than 4 bytes
    // there is no translation. On false the outputs are untouched, which lets a caller keep its
    // own defaults in them.
    if (!translation || translation->value.size() < 4)
        return false;
    language = pm::readLe16(translation->value.data());
    codePage = pm::readLe16(translation->value.data() + 2);
    return true;
}

// Four hexadecimal digits each: 0x0409 and 0x04B0 give "040904b0". The digits are lower case,
// which does not matter to findBlock.
std::string tableKeyOf(std::uint16_t language, std::uint16_t codePage)
{
    char key[16];
    std::snprintf(key, sizeof key, "%04x%04x", language, codePage);
    return key;
}

// The string table the first translation selects.
const VersionBlock *selectedTable(const VersionResource &resource)
{
    std::uint16_t language = 0, codePage = 0;
    if (!firstTranslation(resource, language, codePage))
        return nullptr;
    // Null when the translation, the StringFileInfo block or the table under that key is missing;
    // a table under some other key is not taken instead.
    const VersionBlock *strings = findBlock(resource.blocks, "StringFileInfo");
    return strings ? findBlock(strings->children, tableKeyOf(language, codePage)) : nullptr;
}

// The launcher's version resource, when it has one that reads.
const PeResource *versionResourceOf(const std::vector<PeResource> &resources,
                                    VersionResource &parsed)
{
    // A version resource that does not parse is passed over, so a later one can still serve.
    // `parsed` belongs to the returned resource and is not to be used when the result is null.
    for (const PeResource &resource : resources) {
        if (resource.type.is(pm::PeVersionResourceType) &&
            pm::parseVersionResource(pm::ByteView(resource.data.data(), resource.data.size()),
                                     parsed)
                .ok())
            return &resource;
    }
    return nullptr;
}

// UTF-16LE of a record text, cut to the record's 254 characters (never
// between the two halves of a surrogate pair).
std::string recordText(std::string_view utf8)
{
    std::string utf16 = pm::utf8ToUtf16le(utf8);
    // 254 units are 508 bytes. When the last unit kept is a high surrogate (D800 to DBFF), its
    // second half was just cut off, so it goes too and 253 units remain.
    if (utf16.size() > 2 * kMaxTextUnits) {
        utf16.resize(2 * kMaxTextUnits);
        const std::uint16_t last = pm::readLe16(utf16.data() + utf16.size() - 2);
        if (last >= 0xD800 && last <= 0xDBFF)
            utf16.resize(utf16.size() - 2);
    }
    return utf16;
}

std::string formatVersion(std::uint32_t ms, std::uint32_t ls)
{
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

// `valueUtf16` must already be UTF-16LE, while the key is converted here. With an empty value the
// block serves as a container for the children added later.
VersionBlock textBlock(std::string_view key, std::string valueUtf16)
{
    VersionBlock block;
    block.keyUtf16 = pm::asciiKeyUtf16(key);
    block.isText = true;
    block.value = std::move(valueUtf16);
    return block;
}

// The new version resource: the launcher's fixed flags with the record's
// words, one string table under the launcher's first translation (its key
// kept), and the translation.
std::string newVersionResource(const VersionResource *old,
                               const CBWResourceReplace::VersionRecord &record)
{
    VersionResource fresh;
    pm::FixedFileVersion fixed;
    // An old fixed part is taken over whole, so that its flags and file type survive; only the
    // four version words are overwritten afterwards.
    if (old && old->fixed) {
        fixed = *old->fixed;
    } else {
        fixed.flagsMask = 0x3F;
        fixed.os = 0x00040004u; // NT, Win32
        fixed.fileType = 1;     // application
    }
    fixed.fileVersionMS = record.fileVersionMS;
    fixed.fileVersionLS = record.fileVersionLS;
    fixed.productVersionMS = record.productVersionMS;
    fixed.productVersionLS = record.productVersionLS;
    fresh.fixed = fixed;

    std::uint16_t language = kDefaultLanguage, codePage = kDefaultCodePage;
    // On false the two defaults are still in place, so the translation written at the end agrees
    // with the key 040904B0 set next.
    const bool translated = old && firstTranslation(*old, language, codePage);
    std::string tableKey = pm::asciiKeyUtf16("040904B0");
    if (translated) {
        const VersionBlock *table = selectedTable(*old);
        // The old table's key is copied as it is spelled, such as with upper-case digits. Without
        // a table the key is formed from the translation, so that selectedTable can find the new
        // table by it.
        tableKey = table ? table->keyUtf16 : pm::asciiKeyUtf16(tableKeyOf(language, codePage));
    }

    VersionBlock table;
    table.keyUtf16 = tableKey;
    table.isText = true;
    for (int field = 0; field < CBWResourceReplace::TextFieldCount; ++field) {
        // No string is copied from the old table, so a text left empty here disappears from the
        // executable even if the old resource had one.
        if (!record.texts[field].empty())
            table.children.push_back(
                textBlock(kFieldNames[field], recordText(record.texts[field])));
    }
    // The strings go with the words: readers prefer them to the fixed part.
    table.children.push_back(textBlock(
        "FileVersion",
        pm::utf8ToUtf16le(formatVersion(record.fileVersionMS, record.fileVersionLS))));
    table.children.push_back(textBlock(
        "ProductVersion",
        pm::utf8ToUtf16le(formatVersion(record.productVersionMS, record.productVersionLS))));
    VersionBlock strings = textBlock("StringFileInfo", {});
    strings.children.push_back(std::move(table));
    fresh.blocks.push_back(std::move(strings));

    VersionBlock translation;
    translation.keyUtf16 = pm::asciiKeyUtf16("Translation");
    translation.value.resize(4);
    // Little-endian, as firstTranslation reads it back: 0x0409 and 0x04B0 are stored as 09 04 B0
    // 04.
    translation.value[0] = static_cast<char>(language & 0xFF);
    translation.value[1] = static_cast<char>(language >> 8);
    translation.value[2] = static_cast<char>(codePage & 0xFF);
    translation.value[3] = static_cast<char>(codePage >> 8);
    VersionBlock vars = textBlock("VarFileInfo", {});
    vars.children.push_back(std::move(translation));
    fresh.blocks.push_back(std::move(vars));
    return pm::serializeVersionResource(fresh);
}

int failed(std::string &error, const pm::Status &status)
{
    error = status.message();
    return 1;
}

} // namespace

std::string_view CBWResourceReplace::TextFieldName(int field)
{
    // A number below 0 or from TextFieldCount up gives an empty view instead of a read outside the
    // table.
    return field >= 0 && field < TextFieldCount ? kFieldNames[field] : std::string_view();
}

int CBWResourceReplace::IsReplaceSupported(std::string_view libraryFolder)
{
    (void)libraryFolder;
    return 1;
}

int CBWResourceReplace::ReplaceVersionResources(std::string_view libraryFolder,
                                                std::string_view target,
                                                const VersionRecord &record, std::string &error)
{
    (void)libraryFolder;
    error.clear();
    const pm::Status status =
        pm::editExecutableResources(pm::HostPath::fromNative(target), [&](std::vector<PeResource> &resources) {
            VersionResource old;
            // `existing` points into `resources`, so all that is needed of it is copied out before
            // entries are erased or added; after that it must not be used. Without an old resource
            // the new one gets number 1 and language 1033.
            const PeResource *existing = versionResourceOf(resources, old);
            PeResource version;
            version.type = PeResourceId::fromNumber(pm::PeVersionResourceType);
            version.name = existing ? existing->name : PeResourceId::fromNumber(1);
            version.language = existing ? existing->language : 1033;
            version.codePage = existing ? existing->codePage : 0;
            version.data = newVersionResource(existing ? &old : nullptr, record);
            // One version resource: every other language's copy would show old values.
            std::erase_if(resources, [](const PeResource &resource) {
                return resource.type.is(pm::PeVersionResourceType);
            });
            resources.push_back(std::move(version));
            return pm::Status::success();
        });
    return status.ok() ? 0 : failed(error, status);
}

int CBWResourceReplace::ReplaceIcon(std::string_view libraryFolder, std::string_view target,
                                    std::string_view iconFile, int iconId, std::string &error)
{
    (void)libraryFolder;
    error.clear();
    // What is wrong with the icon file names it: the author chose it.
    const auto iconFailed = [&](const pm::Status &status) {
        error = "Icon file \"" + pm::shownHostPath(iconFile) + "\": " + status.message();
        return 1;
    };
    // The icon file is read and parsed before the edit starts, so a bad icon file leaves the
    // executable as it was.
    std::string icon;
    if (pm::Status status =
            pm::readWholeFile(pm::HostPath::fromNative(iconFile), icon, pm::kIconFileLimit);
        !status.ok())
        return iconFailed(status);
    std::vector<pm::IconImage> images;
    if (pm::Status status = pm::parseIconFile(pm::ByteView(icon.data(), icon.size()), images);
        !status.ok())
        return iconFailed(status);
    const PeResourceId groupName = PeResourceId::fromNumber(static_cast<std::uint32_t>(iconId));

    const pm::Status status =
        pm::editExecutableResources(pm::HostPath::fromNative(target), [&](std::vector<PeResource> &resources) {
            // New numbers lie above every icon the file had, the replaced ones
            // included, so nothing can mistake a new icon for an old one.
            std::uint32_t highest = 0;
            // Icons with a name instead of a number do not count. Without a numbered icon
            // `highest` stays 0 and the new numbers start at 1.
            for (const PeResource &resource : resources) {
                if (resource.type.is(pm::PeIconResource) && !resource.name.named)
                    highest = std::max(highest, resource.name.number);
            }
            // Icons the old group used, and those some other group still uses.
            std::vector<std::uint16_t> oldIcons, keptIcons;
            std::uint32_t language = 1033;
            for (const PeResource &resource : resources) {
                if (!resource.type.is(pm::PeIconGroupResource))
                    continue;
                std::vector<std::uint16_t> ids;
                (void)pm::parseIconGroup(pm::ByteView(resource.data.data(), resource.data.size()),
                                         ids);
                if (resource.name == groupName) {
                    // The new group and its images take the old group's language. If groups of
                    // this name exist in several languages, the last one's is used, and the icons
                    // of all of them are collected.
                    language = resource.language;
                    oldIcons.insert(oldIcons.end(), ids.begin(), ids.end());
                } else {
                    keptIcons.insert(keptIcons.end(), ids.begin(), ids.end());
                }
            }
            const auto onlyOldGroup = [&](const PeResource &resource) {
                if (!resource.type.is(pm::PeIconResource) || resource.name.named)
                    return false;
                const auto id = static_cast<std::uint16_t>(resource.name.number);
                // An icon goes only if a replaced group lists it and no other group does. With 1,
                // 2 and 3 in the old group and 3 also in another, 1 and 2 are removed. Icons that
                // no group lists stay.
                return std::find(oldIcons.begin(), oldIcons.end(), id) != oldIcons.end() &&
                       std::find(keptIcons.begin(), keptIcons.end(), id) == keptIcons.end();
            };
            std::erase_if(resources, onlyOldGroup);
            // The group is removed in every language, so that no old copy of it remains beside the
            // new one.
            std::erase_if(resources, [&](const PeResource &resource) {
                return resource.type.is(pm::PeIconGroupResource) && resource.name == groupName;
            });

            // Icon numbers have 16 bits: with 65530 as the highest, five images still fit, up to
            // 65535, but six do not. The test also keeps the narrowing of `firstId` below from
            // losing bits.
            if (highest + images.size() > 0xFFFF)
                return pm::Status::failure("The executable has no free icon numbers left.");
            const auto firstId = static_cast<std::uint16_t>(highest + 1);
            // Image i gets the number firstId + i. The group is built from the same vector and the
            // same first number, so the images must be added in this order for its entries to
            // match them.
            for (std::size_t i = 0; i < images.size(); ++i) {
                PeResource image;
                image.type = PeResourceId::fromNumber(pm::PeIconResource);
                image.name = PeResourceId::fromNumber(firstId + static_cast<std::uint32_t>(i));
                image.language = language;
                image.data = images[i].data;
                resources.push_back(std::move(image));
            }
            PeResource group;
            group.type = PeResourceId::fromNumber(pm::PeIconGroupResource);
            group.name = groupName;
            group.language = language;
            group.data = pm::buildIconGroup(images, firstId);
            resources.push_back(std::move(group));
            return pm::Status::success();
        });
    return status.ok() ? 0 : failed(error, status);
}

void CBWResourceReplace::ReadVersionInfo(std::string_view path, VersionRecord &record)
{
    // Emptied first, so nothing of an earlier file remains. No failure is reported: a file that
    // cannot be read leaves an empty record, and a resource without a usable table leaves just the
    // fixed version words.
    record = VersionRecord();
    std::string bytes;
    if (!pm::readWholeFile(pm::HostPath::fromNative(path), bytes, pm::kExecutableFileLimit).ok())
        return;
    pm::PeFile pe;
    std::vector<PeResource> resources;
    if (!pe.read(pm::ByteView(bytes.data(), bytes.size())).ok() ||
        !pe.readResources(resources).ok())
        return;
    VersionResource version;
    if (!versionResourceOf(resources, version))
        return;
    // These words stand unless the string table has a ProductVersion, which then replaces the
    // product words. The file version is taken from here alone.
    if (version.fixed) {
        record.fileVersionMS = version.fixed->fileVersionMS;
        record.fileVersionLS = version.fixed->fileVersionLS;
        record.productVersionMS = version.fixed->productVersionMS;
        record.productVersionLS = version.fixed->productVersionLS;
    }
    const VersionBlock *table = selectedTable(version);
    if (!table)
        return;
    if (const VersionBlock *product = findBlock(table->children, "ProductVersion")) {
        int parts[4] = {0, 0, 0, 0};
        std::sscanf(pm::utf16leToUtf8(product->value).c_str(), "%d.%d.%d.%d", &parts[0],
                    &parts[1], &parts[2], &parts[3]);
        const auto word = [](int high, int low) {
            return static_cast<std::uint32_t>(high) * 65536u +
                   (static_cast<std::uint32_t>(low) & 0xFFFF);
        };
        record.productVersionMS = word(parts[0], parts[1]);
        record.productVersionLS = word(parts[2], parts[3]);
    }
    for (int field = 0; field < TextFieldCount; ++field) {
        // A text the table lacks stays empty, which makes the writer leave it out again.
        if (const VersionBlock *text = findBlock(table->children, kFieldNames[field]))
            record.texts[field] = pm::utf16leToUtf8(text->value);
    }
}

void CBWResourceReplace::ParseVersionWords(std::string_view text, std::uint32_t &ms,
                                           std::uint32_t &ls)
{
    std::uint32_t parts[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    // Parts after the fourth are ignored. `start` may equal the size, which reads an empty last
    // part as 0: "2." gives 2 and 0. After the last part `start` lies past the end, which stops
    // the loop.
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Copied because strtoul needs a terminated string and a view into the text has no end of
        // its own. It stops at the first character that is no digit, so "7b" reads as 7.
        const std::string piece(text.substr(start, end - start));
        parts[part] = static_cast<std::uint32_t>(std::strtoul(piece.c_str(), nullptr, 10));
        start = end + 1;
    }
    ms = parts[0] * 65536u + (parts[1] & 0xFFFF);
    ls = parts[2] * 65536u + (parts[3] & 0xFFFF);
}
