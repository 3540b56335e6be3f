/*
 * Works out the absolute path of the numbered folders and data files when a manager is
 * constructed, then hands them out by index. The roots come from the environment or from whoever
 * calls the constructor; folders are joined below the roots and files below the folders, so the
 * folder array must be filled before the file table is resolved. Folder 15 and file 13 differ:
 * they follow the open project and are asked for at each call. An empty string stands for a path
 * that is not available.
 */
#include "foundation/files/CDirectoryManager.h"

#include "foundation/text/CaseFold.h"
#include "foundation/files/PathFunctions.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


// The one owner of the manager built from the environment: defaultService fills it on demand and
// DeleteInstance empties it, both through this reference.
std::unique_ptr<CDirectoryManager> &environmentManager()
{
    static std::unique_ptr<CDirectoryManager> manager;
    return manager;
}

// The callback may be unset; the empty result then reads as "no project open".
std::string openProjectPath()
{
    const pm::OpenProjectPath &project = pm::Replaceable<pm::OpenProjectPath>::current();
    return project.path ? project.path() : std::string();
}

// A row's position in the table below is the index GetFilePath takes, so a row put in the middle
// renumbers all rows after it.
struct DataFile
{
    int folder;
    const char *name;
};

// Folder index and file name of every data file; -1 is the open project itself.
constexpr DataFile dataFiles[CDirectoryManager::FileCount] = {
    {14, "pmrhelp.chm"},
    {12, "_help_map.xml"},
    {12, "_DefaultScreens.xml"},
    {5, "_cols_arc.xml"},
    {12, "_cols_arc.xml"},
    {5, "_cols_ext.xml"},
    {12, "_cols_ext.xml"},
    {5, "_filters.xml"},
    {12, "_def_filters.xml"},
    {5, "Custom.dic"},
    {12, "Custom.dic"},
    {12, "_code_templates.xml"},
    {5, "AppData.ini"},
    {-1, ""},
    {12, "_default_session_vars.xml"},
    {16, "language_map.xml"},
    {5, "cmdbars.dat"},
    {6, "pmr.xml"},
    {6, "update.exe"},
    {12, "_ctrl_IDs.xml"},
    {12, "_constants.xml"},
    {12, "lzma.exe"},
    {0, "BWScriptEditor.exe"},
    {19, "w32wiz.da2"},
    {20, "w32wiz.da2"},
    {19, "w32wiz.da1"},
    {20, "w32wiz.da1"},
    {19, "invokermanifest.bin"},
    {19, "highestavailablemanifest.bin"},
    {19, "requireadminmanifest.bin"},
    {20, "invokermanifest.bin"},
    {20, "highestavailablemanifest.bin"},
    {20, "requireadminmanifest.bin"},
    {19, "lua5.1.dll"},
    {20, "lua5.1.dll"},
};

std::string below(std::string_view folder, std::string_view name)
{
    return (pm::HostPath::fromNative(folder) / name).native();
}

// The folder without the separators at its end; the root stays "/".
std::string withoutTrailingSlashes(std::string_view folder)
{
    // Stopping at one character keeps the root: "/docs//" becomes "/docs", but "//" becomes "/"
    // and not an empty text.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return std::string(folder);
}

// An unset variable and an empty one both give "", so callers need only test for emptiness.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// HOME wins, then the password database entry of the real user, then "/", so the result is never
// empty.
std::string homeFolder()
{
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home.empty() ? "/" : home;
}

// The XDG documents folder from user-dirs.dirs ("$HOME/..." or an absolute
// path), else the home folder.
std::string documentsFolder(const std::string &home)
{
    // A relative value is treated like a missing one, since it would depend on the working folder.
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/')
        config = below(home, ".config");
    std::string text;
    // A file that cannot be read or is too large to be one is no answer, as a
    // damaged one is not.
    if (!pm::readWholeFile(pm::HostPath::fromNative(below(config, "user-dirs.dirs")), text,
                           pm::kSettingsFileLimit)
             .ok())
        return home;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        // Advanced before the tests below, so that their "continue" moves on to the next line. For
        // a last line without a line break this steps past the end and stops the loop.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(key))
            continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        // From here on each branch returns: the first line with the key decides, and a malformed
        // value gives the home folder instead of a search further down. The size test also refuses
        // a single quote mark, which would pass as both front and back.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"')
            return home;
        line = line.substr(1, line.size() - 2);
        // With home "/home/u", "$HOME/Docs" leaves the rest "/Docs" and gives "/home/u/Docs"; a
        // bare "$HOME" gives the home folder. "$HOMEX" is another variable's name and is not
        // expanded.
        if (line.starts_with("$HOME")) {
            const std::string_view rest = line.substr(5);
            if (!rest.empty() && rest.front() != '/')
                return home;
            return withoutTrailingSlashes(home + std::string(rest));
        }
        return line.starts_with('/') ? withoutTrailingSlashes(line) : home;
    }
    return home;
}

} // namespace

// Checks the roots, fills the folders, resolves the files and last creates the writable folders.
// Problems from the first and last step gather in one text, so the user sees a single message.
CDirectoryManager::CDirectoryManager(const Roots &roots)
{
    // A root that is empty or relative would put the folders below the working
    // folder: such a root is reported and its folders stay empty.
    std::string failures;
    const auto usable = [&failures](const std::string &root, const char *what) {
        if (!root.empty() && root.front() == '/')
            return true;
        failures += "\n" + std::string(what) + " \"" + root + "\" (not an absolute folder)";
        return false;
    };
    const bool haveData = usable(roots.dataFolder, "The data folder");
    const bool haveUser = usable(roots.userDataHome, "The user data folder");
    const bool haveDocuments = usable(roots.documentsFolder, "The documents folder");

    std::string data = roots.dataFolder;
    if (data.empty() || data.back() != '/')
        data += '/';
    const std::string program = haveData ? data : std::string();
    // Folder 0 keeps its closing "/", unlike the other folders set here; the file loop below
    // relies on that when it joins names.
    m_folders[0] = program;

    const auto inData = [&](const std::string &name) {
        return haveData ? program + name : std::string();
    };
    const std::string common = inData("Common");
    const std::string dataFolder = inData("Data");
    const std::string includes = inData("Includes");
    const std::string user =
        haveUser ? below(withoutTrailingSlashes(roots.userDataHome), "Brackwater/Pellmoor/9.0")
                 : std::string();
    const std::string products =
        haveDocuments
            ? below(withoutTrailingSlashes(roots.documentsFolder), "Pellmoor 9")
            : std::string();
    // Keeps an unavailable parent unavailable: plain joining would turn "" and "/Themes" into a
    // folder at the file system's root.
    const auto inFolder = [](const std::string &folder, const char *name) {
        return folder.empty() ? std::string() : folder + name;
    };

    m_folders[1] = inData("Themes");
    m_folders[2] = inFolder(common, "/Themes");
    m_folders[3] = inData("Screens");
    m_folders[4] = inFolder(common, "/Screens");
    m_folders[5] = user;
    m_folders[6] = common;
    m_folders[7] = inFolder(includes, "/Plugins");
    m_folders[8] = inFolder(dataFolder, "/Importers");
    m_folders[9] = inData("Dependencies");
    m_folders[10] = inData("Runtimes");
    m_folders[11] = inFolder(products, "/Projects");
    m_folders[12] = dataFolder;
    m_folders[13] = includes;
    m_folders[14] = inData("Docs");
    // Index 15 is passed over on purpose: GetFolderPath derives it from the open project.
    m_folders[16] = inData("Languages");
    m_folders[17] = inFolder(dataFolder, "/Actions");
    m_folders[18] = inFolder(products, "/Output");
    m_folders[19] = inFolder(dataFolder, "/x86");
    m_folders[20] = inFolder(dataFolder, "/x64");
    m_folders[21] = inFolder(includes, "/Skins");

    for (int i = 0; i < FileCount; ++i) {
        const DataFile &file = dataFiles[i];
        // Skips the open project's row and files whose folder has no path; their entries stay
        // empty.
        if (file.folder < 0 || m_folders[file.folder].empty())
            continue;
        if (file.folder == 0)
            m_files[i] = m_folders[0] + file.name;
        else
            m_files[i] = m_folders[file.folder] + "/" + file.name;
    }

    // The folders the program writes into. Start-up goes on without them: the
    // user hears about it once, and saving there reports its own error later.
    for (const int folder : {5, 11, 18}) {
        const std::string &path = m_folders[folder];
        // An empty path comes from a root already reported above, so it is not reported twice.
        if (path.empty())
            continue;
        const pm::Status made = pm::createFolderLevels(pm::HostPath::fromNative(path));
        if (!made.ok())
            failures += "\n" + path + " (" + made.message() + ")";
    }
    if (!failures.empty()) {
        pm::userInteraction().showMessage(
            "These folders could not be created; what is saved there will fail:" + failures,
            "Warning", pm::MessageIcon::Warning);
    }
}

CDirectoryManager::~CDirectoryManager() = default;

CDirectoryManager::Roots CDirectoryManager::RootsFromEnvironment()
{
    Roots roots;
    const std::string home = homeFolder();

    // Taken as given when set; the constructor refuses a relative value and reports it.
    roots.dataFolder = environment("PELLMOOR_DATA");
    if (roots.dataFolder.empty()) {
        // <prefix>/bin/pellmoor finds <prefix>/share/pellmoor/data.
        const pm::HostPath exe = pm::HostPath::fromNative(pm::executablePath());
        const std::string installed = (exe.folder().folder() / "share/pellmoor/data").native();
        roots.dataFolder = installed;
#ifdef PELLMOOR_BUILD_DATA_DIR
        // Run from a build tree: the build tree's data folder (the source
        // tree's, with the placeholder runtime files and the images made at
        // build time).
        if (!pm::isFolder(installed) && pm::isFolder(PELLMOOR_BUILD_DATA_DIR))
            roots.dataFolder = PELLMOOR_BUILD_DATA_DIR;
#endif
    }

    roots.userDataHome = environment("XDG_DATA_HOME");
    // Relative XDG paths are to be ignored.
    if (roots.userDataHome.empty() || roots.userDataHome[0] != '/')
        roots.userDataHome = below(home, ".local/share");
    roots.documentsFolder = documentsFolder(home);
    return roots;
}

template <>
pm::OpenProjectPath &pm::defaultService<pm::OpenProjectPath>()
{
    static OpenProjectPath none;
    return none;
}

// Built on the first request, which also creates the user's folders and may show the warning.
// After DeleteInstance the next request reads the environment again.
template <>
CDirectoryManager &pm::defaultService<CDirectoryManager>()
{
    std::unique_ptr<CDirectoryManager> &manager = environmentManager();
    if (!manager)
        manager = std::make_unique<CDirectoryManager>(CDirectoryManager::RootsFromEnvironment());
    return *manager;
}

CDirectoryManager *CDirectoryManager::GetInstance()
{
    return &pm::Replaceable<CDirectoryManager>::current();
}

// Destroys only the manager built from the environment. Pointers to it obtained earlier from
// GetInstance must not be used afterwards.
void CDirectoryManager::DeleteInstance()
{
    environmentManager().reset();
}

std::string CDirectoryManager::GetFolderPath(int index) const
{
    if (index < 0 || index >= FolderCount)
        return {};
    // The project's folder keeps its closing "/": "/work/app.x" gives "/work/". No project, or a
    // path without "/", gives "".
    if (index == 15) {
        const std::string project = openProjectPath();
        const std::size_t last = project.rfind('/');
        return last == std::string::npos ? std::string() : project.substr(0, last + 1);
    }
    return m_folders[static_cast<std::size_t>(index)];
}

std::string CDirectoryManager::GetUserThemesFolder() const
{
    std::string user = m_folders[5];
    if (user.empty())
        return {};
    if (user.back() != '/')
        user += '/';
    return user + "Themes";
}

std::string CDirectoryManager::GetUserThemes()
{
    return GetInstance()->GetUserThemesFolder();
}

std::string CDirectoryManager::GetFilePath(int index) const
{
    if (index < 0 || index >= FileCount)
        return {};
    // The table's row 13 is only a placeholder, so the path is asked for now and follows a change
    // of project.
    if (index == 13)
        return openProjectPath();
    return m_files[static_cast<std::size_t>(index)];
}

std::string CDirectoryManager::GetFolder(int index)
{
    const CDirectoryManager *manager = GetInstance();
    return manager ? manager->GetFolderPath(index) : std::string();
}

std::string CDirectoryManager::GetFile(int index)
{
    const CDirectoryManager *manager = GetInstance();
    return manager ? manager->GetFilePath(index) : std::string();
}

bool CreateFolderPath(const pm::HostPath &folder)
{
    return pm::createFolderLevels(folder).ok();
}

// Compares without regard to case and leaves `rest` alone when it gives false. An empty folder
// matches every path, and the whole path is then the rest.
bool GetPathBelowFolder(std::string_view folder, std::string_view path, std::string &rest)
{
    // A text comparison of paths of either side: a project's folder may be
    // written with Windows separators.
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    // Closing separators are dropped so that "/a/b/" and "/a/b" compare equal. Inner ones are not
    // unified: "/" does not match "\".
    const auto key = [&isSeparator](std::string_view text) {
        std::string upper = pm::toUpperCase(text);
        while (!upper.empty() && isSeparator(upper.back()))
            upper.pop_back();
        return upper;
    };
    const std::string folderKey = key(folder);
    const std::string pathKey = key(path);
    if (!pathKey.starts_with(folderKey))
        return false;
    // Only whole levels: "/a/bc" does not lie below "/a/b".
    if (!folderKey.empty() && pathKey.size() > folderKey.size()
        && !isSeparator(pathKey[folderKey.size()])) {
        return false;
    }
    // Cut from the path as written, keeping its case. For "/A/B/c", folder "/a/b" leaves "/c" and
    // "/a/b/" leaves "c". The size test covers a folder longer than the path by its closing
    // separator, where substr would throw.
    rest = path.size() > folder.size() ? std::string(path.substr(folder.size())) : std::string();
    return true;
}
