// The register of the names the setup finds its files by.

#include "builder/SetupNames.h"

#include "platform/HostFile.h"
#include "platform/RuntimePath.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/WindowsFileNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pm {

namespace {

// The setup's own names, upper-cased, and what they are.
struct OwnName
{
    const char *name;
    const char *use;
};
// OwnNameUse compares these directly with the folded name, so an entry has to be written in that
// folded, upper-case form or it would never match.
constexpr std::array<OwnName, 9> kOwnNames = {{
    {"BWSETUP.DAT", "the name of its configuration file"},
    {"BWSETUP.ICO", "the name of its icon"},
    {"BWSETUP.SKIN", "the name of its skin"},
    {"W32WIZ.DA1", "the name of its launcher"},
    {"W32WIZ.DA2", "the name of its engine"},
    {"LUA5.1.DLL", "the name of its Lua runtime"},
    {"INVOKERMANIFEST.BIN", "the name of a manifest of its runtime"},
    {"HIGHESTAVAILABLEMANIFEST.BIN", "the name of a manifest of its runtime"},
    {"REQUIREADMINMANIFEST.BIN", "the name of a manifest of its runtime"},
}};

// Converted images are "BWIMG<n>.<extension>".
bool isConvertedImageName(std::string_view upper)
{
    constexpr std::string_view prefix = "BWIMG";
    if (!upper.starts_with(prefix))
        return false;
    std::size_t at = prefix.size();
    const std::size_t digits = at;
    while (at < upper.size() && upper[at] >= '0' && upper[at] <= '9')
        ++at;
    // At least one digit and then a dot are needed: "BWIMG12.PNG" matches, while "BWIMG.PNG" and
    // "BWIMG12" stay free for other files.
    return at > digits && at < upper.size() && upper[at] == '.';
}

// A name or folder as the runtime's file system takes it.
std::string nameKey(std::string_view name)
{
    // Find, Place, Rename and OwnNameUse all have to build their keys here; a key made another way
    // would miss names that differ only in letter case.
    return windowsFoldedPath(name);
}

// Whether two files of this machine hold the same bytes, each opened as the
// build reads its sources; a file that cannot be read is no other's.
bool sameBytes(const std::string &first, const std::string &second)
{
    int a = -1;
    int b = -1;
    struct stat infoA{};
    struct stat infoB{};
    if (!openRegularFile(HostPath::fromNative(first), a, &infoA).ok())
        return false;
    if (!openRegularFile(HostPath::fromNative(second), b, &infoB).ok()) {
        ::close(a);
        return false;
    }
    // Files of different sizes are settled without reading: the buffers stay empty and the loop is
    // not entered.
    bool same = infoA.st_size == infoB.st_size;
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<char> bytesA(same ? kBlock : 0);
    std::vector<char> bytesB(same ? kBlock : 0);
    while (same) {
        const long long readA = readUpTo(a, bytesA.data(), kBlock);
        const long long readB = readUpTo(b, bytesB.data(), kBlock);
        // The sign is tested first, so a failed read ends the comparison as "different" before its
        // negative count could become a huge length for memcmp.
        same = readA >= 0 && readA == readB &&
               std::memcmp(bytesA.data(), bytesB.data(), static_cast<std::size_t>(readA)) == 0;
        // At the end of both files the two reads give 0, memcmp over no bytes leaves `same` true,
        // and the loop ends here.
        if (readA <= 0)
            break;
    }
    ::close(a);
    ::close(b);
    return same;
}

} // namespace

std::string setupFileName(std::string_view hostPath)
{
    // The name of the path bwsetup.dat gives the runtime for the file: a "\\"
    // inside a host file name separates there too.
    return std::string(runtimePathOf(HostPath::fromNative(hostPath)).fileName());
}

// Gives the reason a name is reserved, worded for the error text of AddHeaderFile; an empty answer
// means the name is not one of the setup's own, which is how the other callers use it.
std::string SetupNames::OwnNameUse(std::string_view name)
{
    const std::string upper = nameKey(name);
    for (const OwnName &own : kOwnNames)
        if (upper == own.name)
            return own.use;
    if (isConvertedImageName(upper))
        return "a name of its converted images";
    return {};
}

// Two existing files are compared by their stamps, two missing ones by their normalised paths; an
// existing file never equals a missing one.
bool SetupNames::Identity::operator==(const Identity &other) const
{
    if (reached.exists != other.reached.exists)
        return false;
    return reached.exists ? isSameFile(reached, other.reached) : path == other.path;
}

SetupNames::Identity SetupNames::IdentityOf(const HostPath &source)
{
    Identity identity;
    identity.reached = fileStampOf(source);
    // A missing file has no stamp to compare, so its path stands in; for an existing file the path
    // stays empty because operator== does not look at it.
    if (!identity.reached.exists)
        identity.path = source.normalised().native();
    return identity;
}

// The identity is tried first, which spares reading a file reached twice; otherwise a copy with
// equal bytes counts as the same file. Two missing files at different paths are not one, since
// neither can be opened.
bool SetupNames::OneFile(const Holder &held, const Holder &claim)
{
    return held.identity == claim.identity || sameBytes(held.source, claim.source);
}

// The pointer leads into `holders`, which Place appends to, so it must not be used after the next
// Place on this folder.
SetupNames::Holder *SetupNames::Folder::Find(std::string_view name)
{
    const auto found = byName.find(nameKey(name));
    return found == byName.end() ? nullptr : &holders[found->second];
}

// The meaning of `owner` depends on the kind: for an own file it says what the file is, for
// support files it names the plugin or module. `capital` is for text that begins a sentence,
// turning "primer file" into "Primer file".
std::string SetupNames::Describe(const Holder &holder, bool capital)
{
    const std::string file = "\"" + holder.shown + "\"";
    std::string text;
    switch (holder.kind) {
    case SetupFileKind::Own:
        text = "the setup's " + holder.owner + " " + file;
        break;
    case SetupFileKind::Primer:
        text = "primer file " + file;
        break;
    case SetupFileKind::ScrollingText:
        text = "text file " + file + " of a screen";
        break;
    case SetupFileKind::Plugin:
        text = "action plugin " + file;
        break;
    case SetupFileKind::PluginSupport:
        text = "support file " + file + " of plugin \"" + holder.owner + "\"";
        break;
    case SetupFileKind::ModuleSupport:
        text = "support file " + file + " of dependency module \"" + holder.owner + "\"";
        break;
    }
    if (capital && !text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string SetupNames::TakenText(const Holder &earlier, const Holder &later)
{
    // Folders written alike but for letter case and the separators that end
    // them are named once.
    const auto trimmed = [](std::string_view folder) {
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
            folder.remove_suffix(1);
        return folder;
    };
    std::string where;
    // Module support files are registered by folder, so only their clashes say where. "C:\App\"
    // and "c:\app" are named once, in the earlier file's spelling; folders that differ in more
    // than case and end separators but share one key are both named.
    if (earlier.kind == SetupFileKind::ModuleSupport &&
        equalsNoCase(trimmed(earlier.folder), trimmed(later.folder)))
        where = " in the runtime folder \"" + earlier.folder + "\"";
    else if (earlier.kind == SetupFileKind::ModuleSupport)
        where = " in the runtime folders \"" + earlier.folder + "\" and \"" + later.folder +
                "\", one folder to Windows";
    return "Two files of the setup take the name \"" + earlier.name + "\"" + where + ": " +
           Describe(earlier) + " and " + Describe(later) +
           ", and the setup finds each by that name alone, whatever its letter case.";
}

// Registers a holder under a name the caller has already found free or has freed; an existing
// entry with the same key would be redirected to the new holder. Files other than the setup's own
// also go into m_HeaderFiles when the folder is the header.
SetupNames::Result SetupNames::Place(Folder &folder, Holder holder)
{
    Result result;
    result.name = holder.name;
    if (&folder == &m_Header && holder.kind != SetupFileKind::Own) {
        // The index is taken before the push, so it is the position the new entry is about to get;
        // Rename uses it to update that entry.
        holder.headerIndex = m_HeaderFiles.size();
        m_HeaderFiles.push_back({holder.source, holder.name, holder.kind, holder.owner});
    }
    // The key is made before the holder is moved away, as its name cannot be relied on afterwards.
    const std::string key = nameKey(holder.name);
    folder.holders.push_back(std::move(holder));
    folder.byName[key] = folder.holders.size() - 1;
    return result;
}

// Finds a numbered variant that is not reserved, not taken in the header and not faulty to
// Windows: "readme.txt" gives "readme_2.txt", then "readme_3.txt". The number goes before the last
// dot, so "a.tar.gz" gives "a.tar_2.gz". Empty when no number up to the limit fits.
std::string SetupNames::FreeName(std::string_view wanted)
{
    const std::size_t dot = wanted.rfind('.');
    // A dot at the very start begins no extension: ".profile" becomes ".profile_2", not
    // "_2.profile".
    const bool extension = dot != std::string_view::npos && dot != 0;
    const std::string_view stem = extension ? wanted.substr(0, dot) : wanted;
    const std::string_view tail = extension ? wanted.substr(dot) : std::string_view();
    // Far more than a setup carries: the search always ends.
    constexpr int kLastNumber = 1000000;
    for (int number = 2; number <= kLastNumber; ++number) {
        std::string name(stem);
        name += '_';
        name += std::to_string(number);
        name += tail;
        if (OwnNameUse(name).empty() && m_Header.Find(name) == nullptr &&
            windowsNameFault(name).empty())
            return name;
    }
    return {};
}

// Moves a header file to a free name and keeps the lookup, the header-file list and the followers
// in step. The holder must be an element of m_Header.holders, because its index is worked out from
// its address.
void SetupNames::Rename(Holder &holder, const std::string &name)
{
    // The old key comes from the current name, so it has to be erased before the name changes.
    m_Header.byName.erase(nameKey(holder.name));
    holder.name = name;
    m_Header.byName[nameKey(name)] =
        static_cast<std::size_t>(&holder - m_Header.holders.data());
    if (holder.kind != SetupFileKind::Own)
        m_HeaderFiles[holder.headerIndex].name = name;
    // Followers are told last, when the register already answers to the new name.
    for (const NameFollower &follower : holder.followers)
        follower(name);
}

// Adds a file that must keep exactly this name. A reserved name is refused, the same file already
// there is reused, and a movable holder gives way to the claim; any other holder makes the name
// taken.
SetupNames::Result SetupNames::AddHeaderFile(SetupFileKind kind, const HostPath &source,
                                             std::string_view name, std::string_view owner)
{
    Holder claim;
    claim.name = std::string(name);
    claim.source = source.native();
    claim.identity = IdentityOf(source);
    claim.shown = source.shown();
    claim.kind = kind;
    claim.owner = std::string(owner);
    if (const std::string use = OwnNameUse(name); !use.empty()) {
        Result result;
        result.outcome = Outcome::Taken;
        result.error = Describe(claim, true) + " takes the name \"" + claim.name +
                       "\", which the setup keeps for itself (" + use + ").";
        return result;
    }
    if (Holder *held = m_Header.Find(name)) {
        if (held->kind != SetupFileKind::Own && OneFile(*held, claim)) {
            // Something now finds the file by this name: it stays there.
            held->movable = false;
            held->followers.clear();
            Result result;
            result.outcome = Outcome::AlreadyThere;
            result.name = held->name;
            return result;
        }
        if (!held->movable) {
            Result result;
            result.outcome = Outcome::Taken;
            result.error = TakenText(*held, claim);
            return result;
        }
        // The holder still has its old name during the search, so the result always differs from
        // it. A screen's "notes.txt" moves to "notes_2.txt" and the claim then takes "notes.txt".
        const std::string other = FreeName(held->name);
        if (other.empty()) {
            Result result;
            result.outcome = Outcome::Taken;
            result.error = TakenText(*held, claim);
            return result;
        }
        Rename(*held, other);
    }
    return Place(m_Header, std::move(claim));
}

// Adds a file that may be given another name. The follower is called at once with the name the
// file has, and again by Rename whenever a later file pushes it aside, so it must be ready to run
// before this returns.
SetupNames::Result SetupNames::AddMovableHeaderFile(SetupFileKind kind, const HostPath &source,
                                                    std::string_view wanted,
                                                    NameFollower follower)
{
    Holder claim;
    claim.source = source.native();
    claim.identity = IdentityOf(source);
    claim.shown = source.shown();
    claim.kind = kind;
    claim.movable = true;
    // The file is looked for under whatever name it already has, by identity alone, so no contents
    // are read here. The setup's own files are passed over.
    for (Holder &held : m_Header.holders) {
        if (held.kind == SetupFileKind::Own || !(held.identity == claim.identity))
            continue;
        // Only a movable holder can be renamed later; for a fixed one the single call below is
        // enough.
        if (held.movable && follower)
            held.followers.push_back(follower);
        if (follower)
            follower(held.name);
        Result result;
        result.outcome = Outcome::AlreadyThere;
        result.name = held.name;
        return result;
    }
    claim.name = std::string(wanted);
    // A reserved name skips the lookup, which leaves `held` null; the reserved-name test further
    // down then picks another name.
    Holder *held = OwnNameUse(wanted).empty() ? m_Header.Find(wanted) : nullptr;
    if (held != nullptr && held->kind != SetupFileKind::Own && OneFile(*held, claim)) {
        // The same bytes under the name: one file, which may move with it.
        if (held->movable && follower)
            held->followers.push_back(follower);
        if (follower)
            follower(held->name);
        Result result;
        result.outcome = Outcome::AlreadyThere;
        result.name = held->name;
        return result;
    }
    if (!OwnNameUse(wanted).empty() || held != nullptr)
        claim.name = FreeName(wanted);
    // Reached when FreeName found nothing, and also when `wanted` itself was empty.
    if (claim.name.empty()) {
        Result result;
        result.outcome = Outcome::Taken;
        result.error = Describe(claim, true) + " finds no name of its own in the setup.";
        return result;
    }
    if (follower)
        claim.followers.push_back(follower);
    // Copied because the claim is moved into the register before the follower is told its name.
    const std::string name = claim.name;
    Result result = Place(m_Header, std::move(claim));
    if (follower)
        follower(name);
    return result;
}

// Registers one of the setup's own files. Reserved names are not refused here, and Place keeps the
// file out of m_HeaderFiles. `what` is the wording Describe puts after "the setup's".
SetupNames::Result SetupNames::AddOwnHeaderFile(const HostPath &source, std::string_view name,
                                                std::string_view what)
{
    Holder claim;
    claim.name = std::string(name);
    claim.source = source.native();
    claim.identity = IdentityOf(source);
    claim.shown = source.shown();
    claim.kind = SetupFileKind::Own;
    claim.owner = std::string(what);
    if (Holder *held = m_Header.Find(name)) {
        Result result;
        result.name = held->name;
        // Equal bytes are not enough here: only the same file, already registered as the setup's
        // own, counts as there.
        if (held->identity == claim.identity && held->kind == SetupFileKind::Own) {
            result.outcome = Outcome::AlreadyThere;
            return result;
        }
        // A movable file makes way as it does in AddHeaderFile; a fixed one leaves `other` empty
        // and the name is reported as taken.
        const std::string other = held->movable ? FreeName(held->name) : std::string();
        if (other.empty()) {
            result.outcome = Outcome::Taken;
            result.error = TakenText(*held, claim);
            return result;
        }
        Rename(*held, other);
    }
    return Place(m_Header, std::move(claim));
}

// Both go together, since each holder's headerIndex points into m_HeaderFiles. Module folders and
// images are kept.
void SetupNames::ClearHeaderFiles()
{
    m_Header = Folder();
    m_HeaderFiles.clear();
}

// Names clash only within one runtime folder, so two modules may each carry "a.dll" in different
// folders. `moduleKey` is only compared, never followed, and tells modules apart even when their
// names are equal.
SetupNames::Result SetupNames::AddModuleSupportFile(std::string_view folder,
                                                    const HostPath &source,
                                                    std::string_view name,
                                                    std::string_view module,
                                                    const void *moduleKey)
{
    Holder claim;
    claim.name = std::string(name);
    claim.source = source.native();
    claim.identity = IdentityOf(source);
    claim.shown = source.shown();
    claim.kind = SetupFileKind::ModuleSupport;
    claim.owner = std::string(module);
    claim.ownerKey = moduleKey;
    claim.folder = std::string(folder);
    // The files lie in the folder: its names are folders a path leads through.
    Folder &files = m_ModuleFolders[windowsFoldedFolder(folder)];
    if (Holder *held = files.Find(name)) {
        Result result;
        result.name = held->name;
        if (OneFile(*held, claim)) {
            // Each module unpacks its own files: another module's copy of
            // the same file is that module's to carry.
            result.outcome = held->ownerKey == moduleKey ? Outcome::AlreadyThere : Outcome::Added;
            return result;
        }
        result.outcome = Outcome::Taken;
        result.error = TakenText(*held, claim);
        return result;
    }
    return Place(files, std::move(claim));
}

void SetupNames::ClearModuleFolders()
{
    m_ModuleFolders.clear();
}

// Images are keyed by their source text, upper-cased and with backslashes: "img/Logo.png" and
// "IMG\logo.PNG" are one name. This key differs from nameKey, so Folder::Find and Place are not
// used for images.
SetupNames::Result SetupNames::AddImage(std::string_view source, const HostPath &file)
{
    Holder claim;
    claim.name = std::string(source);
    claim.source = file.native();
    claim.identity = IdentityOf(file);
    claim.shown = file.shown();
    std::string key(source);
    std::replace(key.begin(), key.end(), '/', '\\');
    const auto found = m_Images.byName.find(toUpperCase(key));
    if (found != m_Images.byName.end()) {
        const Holder &held = m_Images.holders[found->second];
        Result result;
        result.name = held.name;
        // The same picture under two spellings is kept once, and result.name gives the caller the
        // first spelling.
        if (OneFile(held, claim)) {
            result.outcome = Outcome::AlreadyThere;
            return result;
        }
        result.outcome = Outcome::Taken;
        result.error = "Images \"" + held.name + "\" and \"" + claim.name +
                       "\" are one name to the setup, which does not tell letter case apart: "
                       "its screens would show one picture for both.";
        return result;
    }
    Result result;
    result.name = claim.name;
    m_Images.holders.push_back(std::move(claim));
    m_Images.byName[toUpperCase(key)] = m_Images.holders.size() - 1;
    return result;
}

void SetupNames::ClearImages()
{
    m_Images = Folder();
}

// Fixes every header name as it now stands: no follower is called after this, and a later file
// that wants one of these names is told it is taken instead of pushing the holder aside.
void SetupNames::ForgetFollowers()
{
    for (Holder &holder : m_Header.holders) {
        holder.followers.clear();
        holder.movable = false;
    }
}

} // namespace pm
