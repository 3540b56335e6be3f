#include "program/SettingsPages.h"

#include "program/CommandTable.h"

namespace pm {

namespace {

using S = SettingsSheet;
using P = SettingsPageSection;

// The groups of the Tasks pane the links are in.
constexpr int kSettingsGroup = 40016;
constexpr int kScreensGroup = 40024;
constexpr int kActionsGroup = 40029;
constexpr int kResourcesGroup = 40034;
constexpr int kUninstallGroup = 40040;

constexpr SettingsPageDeclaration kSettingsPages[] = {
    {S::ProjectFileProperties, 0, ID_PROJECT_FILE_PROPERTIES, "Project File &Properties...",
     "document-properties", P::ProjectFile, {}},
    // The Project Settings sheet at its first page, from no menu.
    {S::ProjectSettings, 0, ID_PROJECT_SETTINGS, "", "", P::None, {}},
    {S::ProjectSettings, 0, ID_SESSION_VARIABLES, "&Session Variables...", "code-variable",
     P::ProjectSettings, {40017, 4, "Session Variables", kSettingsGroup}},
    {S::ProjectSettings, 1, ID_BACKGROUND_WINDOW, "&Background Window...",
     "preferences-desktop-wallpaper", P::ProjectSettings,
     {40018, 5, "Background Window", kSettingsGroup}},
    {S::ProjectSettings, 2, ID_SYSTEM_REQUIREMENTS, "System Re&quirements...", "computer",
     P::ProjectSettings, {40019, 6, "System Requirements", kSettingsGroup}},
    {S::ProjectSettings, 3, ID_LOG_FILES, "&Log Files...", "text-x-log", P::ProjectSettings,
     {40020, 7, "Log Files", kSettingsGroup}},
    {S::ProjectSettings, 4, ID_ADVANCED, "Ad&vanced...", "configure", P::ProjectSettings, {}},
    {S::ProjectSettings, 5, ID_SKIN, "S&kin...", "preferences-desktop-theme", P::ProjectSettings,
     {}},
    {S::Screens, 0, ID_SCREENS, "Scr&eens...", "view-presentation", P::ProjectEvents,
     {40025, 11, "Theme", kScreensGroup}},
    {S::Screens, 1, 0, "", "", P::None, {40026, 12, "Before Installing", kScreensGroup}},
    {S::Screens, 2, 0, "", "", P::None, {40027, 13, "While Installing", kScreensGroup}},
    {S::Screens, 3, 0, "", "", P::None, {40028, 14, "After Installing", kScreensGroup}},
    {S::Actions, 0, ID_ACTIONS, "Ac&tions...", "system-run", P::ProjectEvents,
     {40030, 15, "On Startup", kActionsGroup}},
    {S::Actions, 1, 0, "", "", P::None, {40031, 16, "On Pre Install", kActionsGroup}},
    {S::Actions, 2, 0, "", "", P::None, {111, 17, "On Install Error", kActionsGroup}},
    {S::Actions, 3, 0, "", "", P::None, {40032, 18, "On Post Install", kActionsGroup}},
    {S::Actions, 4, 0, "", "", P::None, {40033, 19, "On Shutdown", kActionsGroup}},
    {S::Packages, 0, ID_PACKAGES, "&Packages...", "package-x-generic", P::ProjectLists,
     {40022, 9, "Packages", kSettingsGroup}},
    {S::Languages, 0, ID_LANGUAGES, "Lan&guages...", "preferences-desktop-locale",
     P::ProjectLists, {40023, 10, "Languages", kSettingsGroup}},
    {S::Resources, 0, ID_DEPENDENCIES, "&Dependencies...", "code-class", P::ResourceFiles,
     {40035, 20, "Dependencies", kResourcesGroup}},
    {S::Resources, 1, ID_PRIMER_FILES, "&Primer Files...", "document-multiple", P::ResourceFiles,
     {40036, 21, "Primer Files", kResourcesGroup}},
    {S::Resources, 2, ID_GLOBAL_FUNCTIONS, "&Global Functions...", "code-function",
     P::ResourceScripts, {40037, 22, "Global Functions", kResourcesGroup}},
    {S::Resources, 3, ID_SCRIPT_FILES, "&Script Files...", "text-x-script", P::ResourceScripts,
     {40038, 23, "Script Files", kResourcesGroup}},
    {S::Resources, 4, ID_PLUGINS, "P&lugins...", "plugins", P::ResourceScripts,
     {40039, 24, "Plugins", kResourcesGroup}},
    {S::UninstallSettings, 0, ID_UNINSTALL_SETTINGS, "&Settings...", "edit-delete-remove",
     P::Uninstall, {40041, 25, "Settings", kUninstallGroup}},
    {S::UninstallSettings, 1, ID_UNINSTALL_BACKGROUND_WINDOW, "&Background Window...",
     "preferences-desktop-wallpaper", P::Uninstall,
     {40047, 26, "Background Window", kUninstallGroup}},
    {S::UninstallSettings, 2, ID_UNINSTALL_CONTROL_PANEL, "&Control Panel...",
     "preferences-system", P::Uninstall, {40042, 27, "Control Panel", kUninstallGroup}},
    {S::UninstallSettings, 3, ID_UNINSTALL_SHORTCUT, "S&hortcut...", "emblem-symbolic-link",
     P::Uninstall, {40043, 28, "Shortcut", kUninstallGroup}},
    {S::UninstallSettings, 4, ID_UNINSTALL_LOG_FILES, "&Log Files...", "text-x-log",
     P::Uninstall, {40044, 29, "Log Files", kUninstallGroup}},
    {S::UninstallScreens, 0, ID_UNINSTALL_SCREENS, "Scr&eens...", "view-presentation",
     P::UninstallEvents, {40045, 30, "Screens", kUninstallGroup}},
    {S::UninstallActions, 0, ID_UNINSTALL_ACTIONS, "Ac&tions...", "system-run",
     P::UninstallEvents, {40046, 31, "Actions", kUninstallGroup}},
    {S::BuildSettings, 0, ID_BUILD_SETTINGS, "Build S&ettings...", "run-build-configure",
     P::Publish, {}},
};

} // namespace

SettingsPageSection sectionOfPlace(int id)
{
    const int section = pagesOfSection(SettingsPageSection::None) - id;
    if (section <= 0 || section >= kSettingsPageSectionCount)
        return SettingsPageSection::None;
    return static_cast<SettingsPageSection>(section);
}

std::span<const SettingsPageDeclaration> settingsPages()
{
    return kSettingsPages;
}

const SettingsPageDeclaration *findSettingsPage(int command)
{
    if (command == 0)
        return nullptr;
    for (const SettingsPageDeclaration &page : kSettingsPages) {
        if (page.command == command)
            return &page;
    }
    return nullptr;
}

int sheetCommandOf(const SettingsPageDeclaration &page)
{
    if (page.command != 0)
        return page.command;
    for (const SettingsPageDeclaration &other : kSettingsPages) {
        if (other.sheet == page.sheet && other.command != 0)
            return other.command;
    }
    return 0;
}

} // namespace pm
