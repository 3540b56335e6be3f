// Writes placeholder runtime files of the setup into a data folder: for each
// width (Data/x86, Data/x64) a launcher ("w32wiz.da1"), an engine
// ("w32wiz.da2"), a Lua runtime ("lua5.1.dll") and the three manifests of the
// privilege levels. The launcher, engine and runtime are small, well-formed
// Windows images written with the program's own PE writer: their code does
// nothing but return, and their version information says what they are. A
// setup built with them shows the layout of a real one but does not install
// anything; a real setup needs the real runtime files in their place.
//
//     mkplaceholders [--force] <data folder>
//
// A file already in the folder that is not one of these placeholders (a real
// runtime file put there) is kept, and named on standard error; --force
// replaces it too.

#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "platform/pe/PeWriter.h"
#include "platform/pe/VersionResource.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr std::uint16_t kUnicodeCodePage = 1200;
constexpr std::uint32_t kVersionMS = 0x00090000; // 9.0
constexpr std::uint32_t kCodeSection = 0x60000020;  // code, execute, read
constexpr std::uint32_t kVfsFileTypeApp = 1;
constexpr std::uint32_t kVfsFileTypeDll = 2;
constexpr std::uint32_t kVosNtWindows32 = 0x00040004;
constexpr const char *kPlaceholderNote =
    "Placeholder only: a real setup needs the real runtime file in its place.";
constexpr const char *kUsage = "usage: mkplaceholders [--force] <data folder>\n"
                               "Writes the placeholder runtime files into <data folder>/Data/x86 "
                               "and Data/x64;\nfiles there that are no placeholders are kept "
                               "unless --force is given.\n";

struct Placeholder
{
    const char *fileName;
    const char *description;
    bool isDll;
};

constexpr Placeholder kPlaceholders[] = {
    {"w32wiz.da1", "Pellmoor placeholder setup launcher", false},
    {"w32wiz.da2", "Pellmoor placeholder setup engine", false},
    {"lua5.1.dll", "Pellmoor placeholder Lua 5.1 runtime", true},
};

// The manifests by file name and the execution level each asks for.
constexpr std::pair<const char *, const char *> kManifests[] = {
    {"invokermanifest.bin", "asInvoker"},
    {"highestavailablemanifest.bin", "highestAvailable"},
    {"requireadminmanifest.bin", "requireAdministrator"},
};

pm::VersionBlock textBlock(const char *key, const std::string &value)
{
    pm::VersionBlock block;
    block.keyUtf16 = pm::asciiKeyUtf16(key);
    block.isText = true;
    block.value = pm::utf8ToUtf16le(value);
    return block;
}

std::string versionResource(const Placeholder &file, bool is64)
{
    pm::VersionResource resource;
    pm::FixedFileVersion fixed;
    fixed.fileVersionMS = kVersionMS;
    fixed.productVersionMS = kVersionMS;
    fixed.os = kVosNtWindows32;
    fixed.fileType = file.isDll ? kVfsFileTypeDll : kVfsFileTypeApp;
    resource.fixed = fixed;

    pm::VersionBlock table;
    table.keyUtf16 = pm::asciiKeyUtf16("040904b0");
    table.isText = true;
    const std::string width = is64 ? " (x64)" : " (x86)";
    table.children = {
        textBlock("Comments", kPlaceholderNote),
        textBlock("CompanyName", "Brackwater"),
        textBlock("FileDescription", std::string(file.description) + width),
        textBlock("FileVersion", "9.0.0.0"),
        textBlock("OriginalFilename", file.fileName),
        textBlock("ProductName", "Pellmoor"),
        textBlock("ProductVersion", "9.0.0.0"),
    };
    pm::VersionBlock strings;
    strings.keyUtf16 = pm::asciiKeyUtf16("StringFileInfo");
    strings.isText = true;
    strings.children.push_back(std::move(table));

    pm::VersionBlock translation;
    translation.keyUtf16 = pm::asciiKeyUtf16("Translation");
    translation.value = {static_cast<char>(kEnglishUs & 0xFF), static_cast<char>(kEnglishUs >> 8),
                         static_cast<char>(kUnicodeCodePage & 0xFF),
                         static_cast<char>(kUnicodeCodePage >> 8)};
    pm::VersionBlock vars;
    vars.keyUtf16 = pm::asciiKeyUtf16("VarFileInfo");
    vars.isText = true;
    vars.children.push_back(std::move(translation));

    resource.blocks.push_back(std::move(strings));
    resource.blocks.push_back(std::move(vars));
    return pm::serializeVersionResource(resource);
}

std::string image(const Placeholder &file, bool is64)
{
    pm::PeImage pe;
    pe.is64 = is64;
    pe.isDll = file.isDll;
    // The entry point returns at once (a DLL's with "true" in eax is not
    // needed: nothing loads it); the rest of the section is padding.
    pe.sections.push_back({".text", pm::kPeSectionAlignment, std::string(16, '\xC3'), kCodeSection});
    pe.entryPoint = pm::kPeSectionAlignment;

    pm::PeResource version;
    version.type = pm::PeResourceId::fromNumber(pm::PeVersionResourceType);
    version.name = pm::PeResourceId::fromNumber(1);
    version.language = kEnglishUs;
    version.data = versionResource(file, is64);
    pe.addResourceSection({version});
    return pm::writePeImage(pe);
}

std::string manifest(const char *level)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
                       "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
                       "    <security>\r\n"
                       "      <requestedPrivileges>\r\n"
                       "        <requestedExecutionLevel level=\"")
           + level
           + "\" uiAccess=\"false\"/>\r\n"
             "      </requestedPrivileges>\r\n"
             "    </security>\r\n"
             "  </trustInfo>\r\n"
             "</assembly>\r\n";
}

// True when the file at `path` is one this program wrote: the same bytes, or
// an image whose version information says it is a placeholder (an older one).
bool isOurs(const std::string &path, const std::string &bytes)
{
    std::string present;
    if (!pm::readWholeFile(pm::HostPath::fromNative(path), present,
                           pm::kExecutableFileLimit)
             .ok())
        return false;
    if (present == bytes)
        return true;
    return present.compare(0, 2, "MZ") == 0 &&
           present.find(pm::utf8ToUtf16le(kPlaceholderNote)) != std::string::npos;
}

// Writes a placeholder unless a file that is none stands there (kept unless
// `force`); false when a write failed.
bool place(const std::string &path, const std::string &bytes, bool force)
{
    std::error_code error;
    if (!force && fs::exists(fs::symlink_status(path, error)) && !isOurs(path, bytes)) {
        std::fprintf(stderr, "mkplaceholders: kept %s: not a placeholder (--force replaces it)\n",
                     path.c_str());
        return true;
    }
    const pm::Status saved = pm::saveFileContents(pm::HostPath::fromNative(path), bytes);
    if (!saved.ok())
        std::fprintf(stderr, "mkplaceholders: %s: %s\n", path.c_str(), saved.message().c_str());
    return saved.ok();
}

} // namespace

int main(int argc, char **argv)
{
    bool force = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--force" && !force) {
            force = true;
        } else if (argument.empty() || argument[0] == '-' || !folder.empty()) {
            // --help, -h and any other option (or a second folder): the usage.
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            folder = argument;
        }
    }
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool ok = true;
    for (const auto &[width, is64] : {std::pair{"x86", false}, std::pair{"x64", true}}) {
        const std::string target = folder + "/Data/" + width;
        std::error_code error;
        fs::create_directories(target, error);
        for (const Placeholder &file : kPlaceholders)
            ok = place(target + "/" + file.fileName, image(file, is64), force) && ok;
        for (const auto &[name, level] : kManifests)
            ok = place(target + "/" + name, manifest(level), force) && ok;
    }
    return ok ? 0 : 1;
}
