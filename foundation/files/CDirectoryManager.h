#pragma once

#include "platform/Paths.h"
#include "platform/Replaceable.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The one place that knows where the program's folders and data files lie; every
// other part asks for them by index. Paths are host paths, worked out once when
// the manager is made; the user's folders that must exist for writing are created
// then (a failure is reported once and never stops start-up).
//
// Folder 0 is the data folder ("/" at its end): $PELLMOOR_DATA, else
// share/pellmoor/data of the install prefix, else the build tree's data/.
// Folder 5 is the user folder ($XDG_DATA_HOME or ~/.local/share, then
// Brackwater/Pellmoor/9.0), folder 6 the shared folder <data>/Common (never
// created), folders 11 and 18 "Pellmoor 9/Projects" and ".../Output" in the
// documents folder. Folder 15 and file 13 follow the open project.
class CDirectoryManager;

namespace pm {

// Where the open project file lies (file 13, folder 15): the project document
// installs one (ScopedOverride) that gives its full path, "" while it has none.
struct OpenProjectPath
{
    std::function<std::string()> path;
};
template <>
OpenProjectPath &defaultService<OpenProjectPath>();
template <>
CDirectoryManager &defaultService<CDirectoryManager>();

} // namespace pm

class CDirectoryManager
{
public:
    enum { FolderCount = 22, FileCount = 35 };

    // The roots every path is built from.
    struct Roots
    {
        std::string dataFolder;     // folder 0, with or without a trailing "/"
        std::string userDataHome;   // $XDG_DATA_HOME or ~/.local/share
        std::string documentsFolder; // the XDG documents folder, else ~
    };

    explicit CDirectoryManager(const Roots &roots);
    virtual ~CDirectoryManager();
    CDirectoryManager(const CDirectoryManager &) = delete;
    CDirectoryManager &operator=(const CDirectoryManager &) = delete;

    // The roots as the environment gives them.
    static Roots RootsFromEnvironment();

    // The manager in use: the one a scope installed (ScopedOverride), else
    // the one made from the environment on the first call.
    static CDirectoryManager *GetInstance();
    // Forgets the manager made from the environment; the next call makes it again.
    static void DeleteInstance();

    // "" for an index out of range.
    std::string GetFolderPath(int index) const;
    std::string GetFilePath(int index) const;
    static std::string GetFolder(int index);
    static std::string GetFile(int index);
    // The themes the author makes: "Themes" in the user folder (folder 5),
    // which the author can write where the data folder may be read-only; ""
    // without a user folder. Made only when a theme is saved there.
    std::string GetUserThemesFolder() const;
    static std::string GetUserThemes();

private:
    std::array<std::string, FolderCount> m_folders;
    std::array<std::string, FileCount> m_files;
};

// Creates every missing level of an absolute host folder path; true when every
// level exists afterwards. The current folder is never changed.
bool CreateFolderPath(const pm::HostPath &folder);

// True, with `rest` set to what follows, when `path` lies below `folder` or is it,
// ignoring case and trailing separators; the folder must end at a whole level.
bool GetPathBelowFolder(std::string_view folder, std::string_view path, std::string &rest);
