#pragma once

#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The name the runtime finds a file of the setup by: the part of its path
// after the last "\" or "/". Paths travel in Windows form, so a "\" inside a
// host file name separates there too.
std::string setupFileName(std::string_view hostPath);

// What a file of the setup is to the build: who finds it by its name, and so
// what happens when another file wants that name.
enum class SetupFileKind
{
    // The setup's own: its configuration file, icon, skin, converted images.
    Own,
    // A primer file of the project: the author's scripts name it.
    Primer,
    // A text a screen loads from a file: the build writes every reference to
    // it, so it can take another name.
    ScrollingText,
    // An action plugin: its record names it.
    Plugin,
    // A support file a plugin looks for by its name.
    PluginSupport,
    // A support file of a dependency module, in the module's runtime folder.
    ModuleSupport,
};

// A file of the setup's header part: the file read on this machine, the name
// it has in the setup, what it is, and for a plugin's support file the
// plugin that names it.
struct SetupHeaderFile
{
    std::string source;
    std::string name;
    SetupFileKind kind = SetupFileKind::Primer;
    std::string owner;
};

// The one register of the names the setup finds its files by. The runtime
// unpacks the header files into one folder and a dependency module's support
// files into the module's runtime folder, and finds each by its name alone,
// letter case ignored; it finds a picture by its name in the image list, the
// same way. Every such file is registered here where it is added:
//   - a second, different file under a name already taken ends the build
//     naming both, unless every reference to one of them is the build's own
//     (a screen's text loaded from a file): that one takes a name of its own
//     ("eula_2.txt") and its references follow it;
//   - the same file named twice (the same file on the disk, whatever path
//     leads to it), or two files of the same bytes under one name, stays
//     one file;
//   - the setup's own names (bwsetup.dat, BWIMG<n>.*, bwsetup.ico,
//     bwsetup.skin, the runtime files) are never a user's file's.
// Names and runtime folders are compared as Windows folds them
// (windowsFoldedPath: letter case, the dots and spaces that end a name, "."
// and "..", doubled separators); a picture's name as the runtime looks it
// up, letter case ignored.
class SetupNames
{
public:
    enum class Outcome
    {
        // Registered under the name given (Result::name).
        Added,
        // The same file is there already (under Result::name): nothing more
        // to carry.
        AlreadyThere,
        // The name cannot be the file's: Result::error says why, naming both.
        Taken,
    };
    struct Result
    {
        Outcome outcome = Outcome::Added;
        std::string name;
        std::string error;
        bool taken() const { return outcome == Outcome::Taken; }
    };
    // Told the name a movable file has, first when it is registered, then
    // whenever a file that cannot move takes it.
    using NameFollower = std::function<void(const std::string &name)>;

    // The header part's files, besides the setup's own.

    // A file found by `name` (a primer file, a plugin, a plugin's support
    // file; `owner` names the plugin of a support file in messages). A movable
    // file holding the name moves to a name of its own.
    [[nodiscard]] Result AddHeaderFile(SetupFileKind kind, const HostPath &source,
                                       std::string_view name, std::string_view owner = {});
    // A file whose every reference the build writes: registered under
    // `wanted` when it is free, under the name it has already when the same
    // file is there, else under a name of its own made from `wanted`
    // ("eula.txt", "eula_2.txt", "eula_3.txt" ...). `follower` is told the
    // name now and whenever it changes.
    [[nodiscard]] Result AddMovableHeaderFile(SetupFileKind kind, const HostPath &source,
                                              std::string_view wanted, NameFollower follower);
    // One of the setup's own files under its own name (`what` names it in
    // messages: "configuration file", "converted image").
    [[nodiscard]] Result AddOwnHeaderFile(const HostPath &source, std::string_view name,
                                          std::string_view what);
    // The header files registered with AddHeaderFile and AddMovableHeaderFile,
    // in the order they were first registered, each under its name now.
    const std::vector<SetupHeaderFile> &HeaderFiles() const { return m_HeaderFiles; }
    // Forgets every header file.
    void ClearHeaderFiles();

    // A support file of the dependency module `module` (`moduleKey` tells
    // modules of one name apart) in its runtime folder `folder`. The same
    // file (or the same bytes) twice in one module is AlreadyThere; in two
    // modules sharing the folder it is Added for each.
    [[nodiscard]] Result AddModuleSupportFile(std::string_view folder, const HostPath &source,
                                              std::string_view name, std::string_view module,
                                              const void *moduleKey);
    void ClearModuleFolders();

    // A picture of the image list under the name the screens know it by
    // (`source`, compared in Windows form), read from `file`.
    [[nodiscard]] Result AddImage(std::string_view source, const HostPath &file);
    void ClearImages();

    // No file moves any more: the followers (which point into the build copy)
    // are dropped and every file keeps the name it has.
    void ForgetFollowers();

    // What the setup's own name `name` is ("the name of its configuration
    // file"); "" for a name the setup leaves to the project's files.
    static std::string OwnNameUse(std::string_view name);

private:
    // A file of the disk: its device and inode, or its path when it cannot
    // be looked at.
    struct Identity
    {
        FileStamp reached;
        std::string path;
        bool operator==(const Identity &other) const;
    };
    static Identity IdentityOf(const HostPath &source);

    struct Holder;
    // Whether a file claiming a name is the one holding it: the same file,
    // or the same bytes.
    static bool OneFile(const Holder &held, const Holder &claim);

    struct Holder
    {
        std::string name;
        std::string source;
        Identity identity;
        std::string shown;
        SetupFileKind kind = SetupFileKind::Primer;
        std::string owner;
        const void *ownerKey = nullptr;
        std::string folder;
        bool movable = false;
        std::vector<NameFollower> followers;
        // Its place in m_HeaderFiles (header part only).
        std::size_t headerIndex = 0;
    };
    // One folder of the setup's: its files by their upper-cased names.
    struct Folder
    {
        std::vector<Holder> holders;
        std::map<std::string, std::size_t> byName;
        Holder *Find(std::string_view name);
    };

    Result Place(Folder &folder, Holder holder);
    // A free name of the header part made from `wanted`.
    std::string FreeName(std::string_view wanted);
    void Rename(Holder &holder, const std::string &name);
    static std::string Describe(const Holder &holder, bool capital = false);
    static std::string TakenText(const Holder &earlier, const Holder &later);

    Folder m_Header;
    std::vector<SetupHeaderFile> m_HeaderFiles;
    std::map<std::string, Folder> m_ModuleFolders;
    Folder m_Images;
};

} // namespace pm
