#pragma once

#include "project/resources/CPMRThemeData.h"
#include "platform/Paths.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;

namespace pm {
class FolderPicker;
struct ThemeScanNotes;

// What the theme manager needs of the open project: the name of its theme
// and every screen of its six screen lists.
class ThemedProject
{
public:
    virtual ~ThemedProject() = default;
    virtual std::string GetProjectTheme() const = 0;
    virtual void SetProjectTheme(const std::string &name) = 0;
    virtual void ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit) = 0;
    // Reads the project's stored paths on this machine; none of the project's
    // folders is known by default.
    virtual StoredPathResolver PathResolver() const { return {}; }
};
} // namespace pm

// The screen themes of the theme folders: found by name, applied to screens,
// recovered when the project's theme is missing, created, saved, copied and
// deleted. The document holds one for the whole run.
class CPMRThemeManager
{
public:
    CPMRThemeManager() = default;
    virtual ~CPMRThemeManager() = default;

    // The project whose theme "no theme" stands for (not owned; may be null).
    void SetProject(pm::ThemedProject *project) { m_project = project; }
    // The author's own theme folder (the user folder's, which the author can
    // write where the program's data folder may be read-only): where created
    // and recovered themes go and the only folder whose themes DeleteTheme
    // removes from the disk, besides the common one.
    void SetOwnThemesFolder(std::string folder) { m_ownFolder = std::move(folder); }
    const std::string &GetOwnThemesFolder() const { return m_ownFolder; }
    // The themes folder shared by every user, where themes were made before
    // they went into the author's own folder: its themes may be removed too.
    void SetCommonThemesFolder(std::string folder) { m_commonFolder = std::move(folder); }
    // Whether removing the theme takes its folder off the disk.
    bool RemovesFilesOf(const CPMRThemeData &theme) const;
    // Asked for a folder by LocateMissingTheme (not owned; null: nothing chosen).
    void SetFolderPicker(pm::FolderPicker *picker) { m_folderPicker = picker; }

    // Replaces the list with the themes of every "*.xml" file in the folders
    // and their sub-folders; a theme of a later folder replaces one of the same
    // name. Returns true.
    bool LoadThemes(const std::vector<std::string> &folders);
    CPMRThemeData *FindTheme(std::string_view name) const;
    // Gives the screen its own copy of the theme's style (the project's theme
    // when `theme` is null) unless the screen overrides the project theme.
    void ApplyTheme(CPMRScreenBase *screen, const CPMRThemeData *theme) const;
    // Applies the named theme (empty: the project's) to every screen of the
    // project. A missing theme is looked for (with `locateMissing`), else the
    // project falls back to "Default".
    void UpdateScreenThemes(bool locateMissing, std::string_view name);
    // Asks for a folder holding the theme and copies it into the all-users
    // folder; the copied theme, or null.
    CPMRThemeData *LocateMissingTheme(std::string_view name);
    // The image's path in the project theme's folder when it exists there and
    // the screen does not override the theme; else the name unchanged.
    std::string GetThemeFilePath(std::string_view fileName, bool overrideProjTheme) const;
    // The file on this machine a screen style's image name stands for: the
    // project theme's file (GetThemeFilePath), else the name as the build
    // reads it, through the project's resolver (StoredPathResolver::locate:
    // a relative name below the project's folder), which knows the theme
    // folders as they stand too. Empty for an empty name.
    pm::HostPath StyleImageFile(std::string_view fileName, bool overrideProjTheme) const;
    // The host folders themes are found in: each folder of the last load and
    // each theme's own folder, a "\" in their names part of them. A style's
    // image name may begin with one of them (the Style page makes a theme's
    // image the screen's own so).
    std::vector<pm::HostPath> ThemeFolders() const;
    // The theme the project names; null without a project or when no theme
    // of the list has that name.
    const CPMRThemeData *ProjectTheme() const;
    // The image's path in the theme folder `themeFolder` when it exists there;
    // else the name unchanged.
    static std::string ThemeFilePathIn(std::string_view themeFolder, std::string_view fileName);
    // The file of the theme folder that a screen style's image name (stored
    // text) stands for, when the folder holds it; none for a screen that
    // overrides the theme, whose images are its own.
    static std::optional<pm::HostPath> FindThemeFile(const pm::HostPath &themeFolder,
                                                    std::string_view fileName,
                                                    bool overrideProjTheme);

    bool SaveThemeFile(CPMRThemeData *theme);
    bool CopyThemeFolder(const CPMRThemeData *theme, std::string_view destination,
                         std::string &copied);
    bool CreateThemeFromTheme(const CPMRThemeData *existing, std::string_view newName);
    bool CreateThemeFromStyle(const CStyleData &style, std::string_view newName);
    // Removes the theme from the list; its folder is deleted only when it lies
    // inside the author's own or the common theme folder (RemovesFilesOf).
    void DeleteTheme(CPMRThemeData *theme);
    void DeleteAll() { m_themes.clear(); }

    const std::vector<std::unique_ptr<CPMRThemeData>> &Themes() const { return m_themes; }
    const std::string &GetLastError() const { return m_lastError; }
    const std::string &GetPrimaryFolder() const { return m_primaryFolder; }

private:
    // LoadThemes; with `notes`, only what lies in the folders is looked at
    // (a link that leads out is not entered) and what was left out is kept
    // in `notes` rather than told.
    void loadThemes(const std::vector<std::string> &folders, pm::ThemeScanNotes *notes);
    // CopyThemeFolder; with `notes`, what the copy left out is kept there
    // rather than told.
    bool copyThemeFolder(const CPMRThemeData *theme, std::string_view destination,
                         std::string &copied, pm::ThemeScanNotes *notes);
    std::unique_ptr<CPMRThemeData> newThemeFolder(std::string_view newName);
    bool finishNewTheme(std::unique_ptr<CPMRThemeData> theme);

    std::vector<std::unique_ptr<CPMRThemeData>> m_themes;
    // The folders of the last load, as they were given.
    std::vector<std::string> m_folders;
    std::string m_lastError;
    std::string m_primaryFolder;
    std::string m_ownFolder;
    std::string m_commonFolder;
    pm::ThemedProject *m_project = nullptr;
    pm::FolderPicker *m_folderPicker = nullptr;
};
