#include "project/resources/CPMRThemeManager.h"

#include "foundation/files/CBWCopyFiles.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "project/shell/FolderPicker.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

using pm::HostPath;

// The theme folders are the program's, the user's and those found on disk:
// host paths as they stand, whatever characters their names hold.
HostPath folderOf(std::string_view folder)
{
    return HostPath::fromNative(folder).normalised();
}

} // namespace

namespace pm {

// The folders the scans of one search for a missing theme could not read and
// the links they left out, each once: the search and the copy after it meet
// the same links.
struct ThemeScanNotes : CFileInfoArray::Notes
{
};

} // namespace pm

namespace {

// The "*.xml" files of a folder and its sub-folders, in scan order. With
// `notes`, a link that leads out of the folder is neither entered nor taken,
// and what the scan left out goes to `notes`; else it is told.
std::vector<std::string> themeFiles(const HostPath &folder,
                                     pm::ThemeScanNotes *notes = nullptr)
{
    CFileInfoArray files;
    files.SetNoPump(true);
    files.SetStayInside(notes != nullptr);
    files.AddDir(folder, "*.xml", true, CFileInfoArray::SortNone, false);
    if (notes)
        notes->add(files);
    else
        files.TellUnreadFolders();
    std::vector<std::string> paths;
    for (const CFileInfo &file : files)
        paths.push_back(file.GetFilePath());
    return paths;
}

std::unique_ptr<CPMRThemeData> readTheme(const std::string &file, bool readDefault)
{
    auto theme = std::make_unique<CPMRThemeData>();
    theme->m_file = file;
    theme->m_folder = HostPath::fromNative(file).folder().normalised().native();
    if (!theme->ReadFile(file, readDefault))
        return nullptr;
    return theme;
}

// Copies the files of a theme folder into a folder of the author's, held.
// Only what lies in the theme's folder is copied: a link that leads out of it
// is left out, and told with the folders that could not be read. A copied
// theme is the author's to change, whatever the folder it came from allowed:
// a file copied out of a read-only data folder becomes writable by its owner.
bool copyFolderFiles(const HostPath &from, const pm::HeldFolder &to, bool recurse,
                     pm::ThemeScanNotes *notes = nullptr)
{
    CBWCopyFiles copy;
    copy.m_source = from;
    copy.m_mask = "*.*";
    copy.m_destination = to.path();
    copy.m_destinationFolder = &to;
    copy.m_recurse = recurse;
    copy.m_overwrite = true;
    copy.m_ownerWritable = true;
    const int result = copy.Run();
    if (notes)
        notes->add(copy.m_files);
    else
        copy.m_files.TellUnreadFolders();
    return result == CBWCopyFiles::CopyDone || result == CBWCopyFiles::CopyNoSourceFiles;
}

} // namespace

bool CPMRThemeManager::LoadThemes(const std::vector<std::string> &folders)
{
    loadThemes(folders, nullptr);
    return true;
}

void CPMRThemeManager::loadThemes(const std::vector<std::string> &folders,
                                  pm::ThemeScanNotes *notes)
{
    m_themes.clear();
    m_folders = folders;
    if (!folders.empty())
        m_primaryFolder = folders.front();
    bool defaultFound = false;
    for (const std::string &folder : folders) {
        const HostPath path = HostPath::fromNative(folder);
        if (!pm::isFolder(path.native()))
            continue;
        for (const std::string &file : themeFiles(path, notes)) {
            auto theme = readTheme(file, !defaultFound);
            if (!theme)
                continue;
            if (theme->m_isDefault != 0)
                defaultFound = true;
            std::erase_if(m_themes, [&](const auto &t) { return t->m_name == theme->m_name; });
            m_themes.push_back(std::move(theme));
        }
    }
}

CPMRThemeData *CPMRThemeManager::FindTheme(std::string_view name) const
{
    for (const auto &theme : m_themes) {
        if (theme->m_name == name)
            return theme.get();
    }
    return nullptr;
}

void CPMRThemeManager::ApplyTheme(CPMRScreenBase *screen, const CPMRThemeData *theme) const
{
    if (!screen)
        return;
    if (!theme) {
        if (!m_project)
            return;
        theme = FindTheme(m_project->GetProjectTheme());
        if (!theme)
            return;
    }
    if (screen->GetOverrideProjTheme() != 0)
        return;
    screen->SetStyle(theme->m_style);
}

void CPMRThemeManager::UpdateScreenThemes(bool locateMissing, std::string_view name)
{
    if (!m_project)
        return;
    std::string themeName = name.empty() ? m_project->GetProjectTheme() : std::string(name);
    const CPMRThemeData *theme = FindTheme(themeName);
    if (!theme && locateMissing)
        theme = LocateMissingTheme(themeName);
    if (!theme) {
        m_project->SetProjectTheme("Default");
        theme = FindTheme("Default");
        if (!theme) {
            pm::userInteraction().showMessage(
                "Error: Could not locate project theme or Default theme. You should re-install "
                "the program and try again.",
                "Error", pm::MessageIcon::Error);
            return;
        }
    }
    m_project->ForEachScreen([&](CPMRScreenBase &screen) { ApplyTheme(&screen, theme); });
}

CPMRThemeData *CPMRThemeManager::LocateMissingTheme(std::string_view name)
{
    const std::string allUsers = folderOf(m_ownFolder).native();
    const std::string ask = "The following theme could not be found: \"" + std::string(name)
                            + "\"\r\nPlease select the folder that contains this theme. When\r\n"
                              "the theme is found it will be copied into your Pellmoor's\r\n"
                              "all user theme directory:\r\n\r\n\""
                            + allUsers + "\"\r\n\r\nIf the theme cannot be found the default theme will be used.";
    // A run that cannot ask takes Cancel.
    if (!pm::userInteraction().askOkCancel(ask, "Missing Theme", pm::MessageIcon::Warning))
        return nullptr;

    const std::string chosen =
        m_folderPicker ? m_folderPicker->ChooseFolder("Select Theme Folder", {}) : std::string();
    if (!chosen.empty()) {
        // The theme is looked for only in what lies in the chosen folder; what
        // the search and the copy left out is told once, before the outcome.
        pm::ThemeScanNotes notes;
        CPMRThemeManager found;
        found.loadThemes({folderOf(chosen).native()}, &notes);
        std::string copied;
        const CPMRThemeData *theme = found.FindTheme(name);
        const bool done = theme && copyThemeFolder(theme, allUsers, copied, &notes);
        notes.tell();
        if (done) {
            for (const std::string &file : themeFiles(HostPath::fromNative(copied))) {
                auto copy = readTheme(file, false);
                if (!copy || copy->m_name != name)
                    continue;
                CPMRThemeData *added = copy.get();
                m_themes.push_back(std::move(copy));
                pm::userInteraction().showMessage(
                    "The following theme was successfully copied: \"" + std::string(name)
                        + "\"\r\nYou can find this theme in Pellmoor's all user theme directory:\r\n\r\n\""
                        + copied + "\"",
                    "Success", pm::MessageIcon::Information);
                return added;
            }
        }
    }
    pm::userInteraction().showMessage(
        "The following theme could not be copied: \"" + std::string(name)
            + "\"\r\nYou can attempt to copy this file into your Pellmoor's\r\nall user theme directory:\r\n\""
            + allUsers + "\" manually.\r\n",
        "Missing Theme", pm::MessageIcon::Error);
    return nullptr;
}

std::string CPMRThemeManager::GetThemeFilePath(std::string_view fileName,
                                               bool overrideProjTheme) const
{
    const CPMRThemeData *theme = ProjectTheme();
    if (theme == nullptr || overrideProjTheme)
        return std::string(fileName);
    return ThemeFilePathIn(theme->m_folder, fileName);
}

HostPath CPMRThemeManager::StyleImageFile(std::string_view fileName, bool overrideProjTheme) const
{
    if (fileName.empty())
        return {};
    if (const CPMRThemeData *theme = ProjectTheme()) {
        if (std::optional<HostPath> file =
                FindThemeFile(folderOf(theme->m_folder), fileName, overrideProjTheme))
            return *std::move(file);
    }
    pm::StoredPathResolver paths =
        m_project != nullptr ? m_project->PathResolver() : pm::StoredPathResolver();
    // A name the Style page made the screen's own begins with a theme
    // folder, which stays as it stands whatever the project's resolver knows.
    for (HostPath &folder : ThemeFolders())
        paths.addFolder({}, std::move(folder));
    // A relative name is the project's, below its folder, as the build reads it.
    return paths.locate(pm::StoredPath(std::string(fileName)));
}

std::vector<HostPath> CPMRThemeManager::ThemeFolders() const
{
    std::vector<HostPath> folders;
    for (const std::string &folder : m_folders) {
        if (!folder.empty())
            folders.push_back(folderOf(folder));
    }
    for (const auto &theme : m_themes) {
        if (!theme->m_folder.empty())
            folders.push_back(folderOf(theme->m_folder));
    }
    return folders;
}

const CPMRThemeData *CPMRThemeManager::ProjectTheme() const
{
    return m_project != nullptr ? FindTheme(m_project->GetProjectTheme()) : nullptr;
}

std::string CPMRThemeManager::ThemeFilePathIn(std::string_view themeFolder,
                                              std::string_view fileName)
{
    const std::optional<HostPath> file = FindThemeFile(folderOf(themeFolder), fileName, false);
    return file ? file->native() : std::string(fileName);
}

std::optional<HostPath> CPMRThemeManager::FindThemeFile(const HostPath &themeFolder,
                                                        std::string_view fileName,
                                                        bool overrideProjTheme)
{
    if (overrideProjTheme || fileName.empty() || themeFolder.empty())
        return std::nullopt;
    // The name is the project's: below the theme's folder "\" separates too;
    // the folder itself is a host path as it stands.
    const HostPath candidate = pm::StoredPathResolver(themeFolder.normalised())
                                   .resolve(pm::StoredPath(std::string(fileName)));
    if (!pm::pathExists(candidate))
        return std::nullopt;
    return candidate;
}

bool CPMRThemeManager::SaveThemeFile(CPMRThemeData *theme)
{
    m_lastError.clear();
    if (!theme)
        return false;
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(HostPath::fromNative(theme->m_folder), info);
        !looked.ok() || !S_ISDIR(info.st_mode)) {
        m_lastError =
            "Could not locate theme folder: \"" + theme->m_folder + "\"" + pm::refusedLinkNote(looked);
        return false;
    }
    CXmlDocument doc;
    if (!doc.AddElementEx("PMR7ThemeData") || !theme->WriteXml(doc)) {
        m_lastError = "Failed to save theme file: " + theme->m_file;
        return false;
    }
    // The save helper replaces the old file only once the new one is complete.
    if (!doc.SaveFile(HostPath::fromNative(theme->m_file))) {
        m_lastError = doc.GetResult();
        return false;
    }
    return true;
}

bool CPMRThemeManager::CopyThemeFolder(const CPMRThemeData *theme, std::string_view destination,
                                       std::string &copied)
{
    return copyThemeFolder(theme, destination, copied, nullptr);
}

bool CPMRThemeManager::copyThemeFolder(const CPMRThemeData *theme, std::string_view destination,
                                       std::string &copied, pm::ThemeScanNotes *notes)
{
    if (!theme)
        return false;
    const HostPath folder = folderOf(theme->m_folder);
    if (folder.native().find('/') == std::string::npos)
        return false;
    const std::string name(folder.fileName());
    const HostPath base = folderOf(destination);
    // The author's theme folder is held, and the copy's folder claimed in it
    // by making it: a name taken meanwhile gives the next one.
    pm::HeldFolder themes;
    if (!pm::HeldFolder::make(base, 0777, themes).ok() || !themes.isOwn())
        return false;
    std::string claimed = name;
    for (int n = 0;; ++n) {
        const pm::Status made = themes.makeFolder(claimed, 0777);
        if (made.ok())
            break;
        if (made.code() != EEXIST)
            return false;
        claimed = name + "_" + std::to_string(n);
    }
    pm::HeldFolder target;
    if (!themes.child(claimed, target).ok() || !copyFolderFiles(folder, target, true, notes))
        return false;
    copied = (base / claimed).native();
    return true;
}

std::unique_ptr<CPMRThemeData> CPMRThemeManager::newThemeFolder(std::string_view newName)
{
    auto theme = std::make_unique<CPMRThemeData>();
    const HostPath folder = folderOf(m_ownFolder) / newName;
    theme->m_folder = folder.native();
    theme->m_file = (folder / (std::string(newName) + ".xml")).native();
    theme->m_name = newName;
    if (!pm::createFolderLevels(folder).ok()) {
        m_lastError = "Failed to create folder: " + theme->m_folder;
        return nullptr;
    }
    return theme;
}

bool CPMRThemeManager::finishNewTheme(std::unique_ptr<CPMRThemeData> theme)
{
    if (!SaveThemeFile(theme.get()))
        return false;
    m_themes.push_back(std::move(theme));
    return true;
}

bool CPMRThemeManager::CreateThemeFromTheme(const CPMRThemeData *existing,
                                            std::string_view newName)
{
    m_lastError.clear();
    if (!existing)
        return false;
    auto theme = newThemeFolder(newName);
    if (!theme)
        return false;
    theme->m_style = existing->m_style;
    pm::HeldFolder folder;
    if (!pm::HeldFolder::open(HostPath::fromNative(theme->m_folder), folder).ok()) {
        m_lastError = "Failed to create folder: " + theme->m_folder;
        return false;
    }
    copyFolderFiles(folderOf(existing->m_folder), folder, false);
    // The copied theme file gives way to the new theme's own.
    std::vector<std::string> names;
    if (folder.list(names).ok()) {
        for (const std::string &name : names) {
            struct stat info {};
            if (MatchWildcard(name, "*.xml") && folder.stat(name, info).ok()
                && !S_ISDIR(info.st_mode))
                (void)folder.remove(name);
        }
    }
    return finishNewTheme(std::move(theme));
}

bool CPMRThemeManager::CreateThemeFromStyle(const CStyleData &style, std::string_view newName)
{
    m_lastError.clear();
    auto theme = newThemeFolder(newName);
    if (!theme)
        return false;
    theme->m_style = style;
    for (std::string *image : {&theme->m_style.m_TBIMG, &theme->m_style.m_SBIMG, &theme->m_style.m_BDIMG}) {
        if (image->empty())
            continue;
        // The style is a screen's own: its images are read where the build
        // reads them.
        const HostPath source = StyleImageFile(*image, true);
        const std::string name(source.fileName());
        const HostPath targetPath = HostPath::fromNative(theme->m_folder) / name;
        const std::string &target = targetPath.native();
        CBWCopyFiles copy;
        copy.m_source = source;
        copy.m_destination = targetPath;
        copy.m_overwrite = true;
        copy.m_ownerWritable = true;
        if (copy.Run() != CBWCopyFiles::CopyDone) {
            m_lastError = "Failed to copy file: " + *image + " > " + target;
            return false;
        }
        *image = name;
    }
    return finishNewTheme(std::move(theme));
}

bool CPMRThemeManager::RemovesFilesOf(const CPMRThemeData &theme) const
{
    // Only a theme the program made or copied may lose its files; the product's
    // and the additional folders' themes are only taken off the list.
    const std::string folder = folderOf(theme.m_folder).native();
    for (const std::string *own : {&m_ownFolder, &m_commonFolder}) {
        if (!own->empty() && pm::isPathInside(folder, *own))
            return true;
    }
    return false;
}

void CPMRThemeManager::DeleteTheme(CPMRThemeData *theme)
{
    if (!theme)
        return;
    const std::string folder = folderOf(theme->m_folder).native();
    const bool removesFiles = RemovesFilesOf(*theme);
    std::erase_if(m_themes, [&](const auto &t) { return t.get() == theme; });
    if (removesFiles) {
        // Removed through the folder that holds it, walked from the first
        // name; no link in it is followed.
        (void)pm::removeTreeAt(HostPath::fromNative(folder));
    }
}
