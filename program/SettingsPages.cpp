/*
 * Declares the pages of the settings sheets in one constant table and answers look-ups on it.
 * settingsPages hands out the whole table, findSettingsPage goes from a command to its page, and
 * sheetCommandOf finds the command for a page that has none of its own. sectionOfPlace turns a
 * negative placeholder id from the menu and toolbar tables back into the section whose pages
 * belong there. Nothing here changes at run time, so the order of the rows is what decides every
 * result.
 */
#include "program/SettingsPages.h"

#include "program/CommandTable.h"

namespace pm {

namespace {

using S = SettingsSheet;
using P = SettingsPageSection;

// The groups of the Tasks pane the links are in.
constexpr int kSettingsGroup = 40016;
// Of the four links in this group only "Theme" has a command on its row; the other three reach the
// Screens sheet through sheetCommandOf.
constexpr int kScreensGroup = 40024;
// The link ids of a group need not be consecutive: "On Install Error" has 111 between 40031 and
// 40032. A link therefore has to be recognised by its row, not by a range of ids.
constexpr int kActionsGroup = 40029;
constexpr int kResourcesGroup = 40034;
// Links stand in the order of the rows, not of their ids: "Background Window" is second in this
// group with 40047, before "Control Panel" with 40042.
constexpr int kUninstallGroup = 40040;

// Each row gives sheet, page index, tab, command, menu text, icon, section and link. Page indexes
// count up from 0 within a sheet, so a page put in the middle means renumbering those after it. A
// row with command 0 has empty menu text and section None, while a row with a command has both; {}
// as the link means no entry in the Tasks pane. Labels repeat: "On Startup" is on Actions and on
// UninstallActions, so a label alone doesn't identify a page. The letters after "&" differ among
// the rows that share a menu.
constexpr SettingsPageDeclaration kSettingsPages[] = {
    // File
    {S::ProjectFileProperties, 0, {"General", "General", "", "document-properties"},
     ID_PROJECT_FILE_PROPERTIES, "Project File &Properties...", "document-properties",
     P::ProjectFile, {}},
    {S::ProjectFileProperties, 1, {"Statistics", "Statistics", "", "view-statistics"}, 0, "", "",
     P::None, {}},
    // Project
    {S::ProjectSettings, 0, {"Session Variables", "Session Variables", "", "code-variable"},
     ID_SESSION_VARIABLES, "&Session Variables...", "code-variable", P::ProjectSettings,
     {40017, 4, "Session Variables", kSettingsGroup}},
    {S::ProjectSettings, 1,
     {"Background Window", "Background Window", "", "preferences-desktop-wallpaper"},
     ID_BACKGROUND_WINDOW, "&Background Window...", "preferences-desktop-wallpaper",
     P::ProjectSettings, {40018, 5, "Background Window", kSettingsGroup}},
    {S::ProjectSettings, 2, {"System Requirements", "System Requirements", "", "computer"},
     ID_SYSTEM_REQUIREMENTS, "System Re&quirements...", "computer", P::ProjectSettings,
     {40019, 6, "System Requirements", kSettingsGroup}},
    {S::ProjectSettings, 3, {"Log Files", "Log Files", "", "text-x-log"}, ID_LOG_FILES,
     "&Log Files...", "text-x-log", P::ProjectSettings, {40020, 7, "Log Files", kSettingsGroup}},
    {S::ProjectSettings, 4, {"Advanced", "Advanced", "", "configure"}, ID_ADVANCED, "Ad&vanced...",
     "configure", P::ProjectSettings, {}},
    {S::ProjectSettings, 5, {"Skin", "Skin", "", "preferences-desktop-theme"}, ID_SKIN, "S&kin...",
     "preferences-desktop-theme", P::ProjectSettings, {}},
    {S::Screens, 0, {"Theme", "Theme", "THEME", "preferences-desktop-theme"}, ID_SCREENS,
     "Scr&eens...", "view-presentation", P::ProjectEvents, {40025, 11, "Theme", kScreensGroup}},
    {S::Screens, 1, {"Before Installing", "Before Installing", "BEFORE_INSTALLING", "go-previous"},
     0, "", "", P::None, {40026, 12, "Before Installing", kScreensGroup}},
    {S::Screens, 2,
     {"While Installing", "While Installing", "WHILE_INSTALLING", "view-presentation"}, 0, "", "",
     P::None, {40027, 13, "While Installing", kScreensGroup}},
    {S::Screens, 3, {"After Installing", "After Installing", "AFTER_INSTALLING", "go-next"}, 0, "",
     "", P::None, {40028, 14, "After Installing", kScreensGroup}},
    {S::Actions, 0, {"On Startup", "On Startup", "PROJECT_ON_STARTUP", "system-run"}, ID_ACTIONS,
     "Ac&tions...", "system-run", P::ProjectEvents, {40030, 15, "On Startup", kActionsGroup}},
    {S::Actions, 1, {"On Pre Install", "On Pre Install", "ON_PRE_INSTALL", "system-run"}, 0, "",
     "", P::None, {40031, 16, "On Pre Install", kActionsGroup}},
    {S::Actions, 2, {"On Install Error", "On Install Error", "ON_INSTALL_ERROR", "system-run"}, 0,
     "", "", P::None, {111, 17, "On Install Error", kActionsGroup}},
    {S::Actions, 3, {"On Post Install", "On Post Install", "ON_POST_INSTALL", "system-run"}, 0, "",
     "", P::None, {40032, 18, "On Post Install", kActionsGroup}},
    {S::Actions, 4, {"On Shutdown", "On Shutdown", "PROJECT_ON_SHUTDOWN", "system-run"}, 0, "", "",
     P::None, {40033, 19, "On Shutdown", kActionsGroup}},
    {S::Packages, 0, {"Packages", "Packages", "", "package-x-generic"}, ID_PACKAGES,
     "&Packages...", "package-x-generic", P::ProjectLists, {40022, 9, "Packages", kSettingsGroup}},
    {S::Languages, 0, {"Languages", "Languages", "", "preferences-desktop-locale"}, ID_LANGUAGES,
     "Lan&guages...", "preferences-desktop-locale", P::ProjectLists,
     {40023, 10, "Languages", kSettingsGroup}},
    // Resources
    {S::Resources, 0, {"Dependencies", "Dependencies", "", "code-class"}, ID_DEPENDENCIES,
     "&Dependencies...", "code-class", P::ResourceFiles,
     {40035, 20, "Dependencies", kResourcesGroup}},
    {S::Resources, 1, {"Primer Files", "Primer Files", "", "document-multiple"}, ID_PRIMER_FILES,
     "&Primer Files...", "document-multiple", P::ResourceFiles,
     {40036, 21, "Primer Files", kResourcesGroup}},
    {S::Resources, 2,
     {"Global Functions", "Global Functions", "GLOBAL_FUNCTIONS", "code-function"},
     ID_GLOBAL_FUNCTIONS, "&Global Functions...", "code-function", P::ResourceScripts,
     {40037, 22, "Global Functions", kResourcesGroup}},
    {S::Resources, 3, {"Script Files", "Script Files", "", "text-x-script"}, ID_SCRIPT_FILES,
     "&Script Files...", "text-x-script", P::ResourceScripts,
     {40038, 23, "Script Files", kResourcesGroup}},
    {S::Resources, 4, {"Plugins", "Plugins", "", "plugins"}, ID_PLUGINS, "P&lugins...", "plugins",
     P::ResourceScripts, {40039, 24, "Plugins", kResourcesGroup}},
    {S::Globals, 0, {"Global Functions", "Global Functions", "GLOBAL_FUNCTIONS", "code-function"},
     0, "", "", P::None, {}},
    // Uninstall
    {S::UninstallSettings, 0, {"Settings", "Settings", "", "edit-delete-remove"},
     ID_UNINSTALL_SETTINGS, "&Settings...", "edit-delete-remove", P::Uninstall,
     {40041, 25, "Settings", kUninstallGroup}},
    {S::UninstallSettings, 1,
     {"Background Window", "Background Window", "", "preferences-desktop-wallpaper"},
     ID_UNINSTALL_BACKGROUND_WINDOW, "&Background Window...", "preferences-desktop-wallpaper",
     P::Uninstall, {40047, 26, "Background Window", kUninstallGroup}},
    {S::UninstallSettings, 2, {"Control Panel", "Control Panel", "", "preferences-system"},
     ID_UNINSTALL_CONTROL_PANEL, "&Control Panel...", "preferences-system", P::Uninstall,
     {40042, 27, "Control Panel", kUninstallGroup}},
    {S::UninstallSettings, 3, {"Shortcut", "Shortcut", "", "emblem-symbolic-link"},
     ID_UNINSTALL_SHORTCUT, "S&hortcut...", "emblem-symbolic-link", P::Uninstall,
     {40043, 28, "Shortcut", kUninstallGroup}},
    {S::UninstallSettings, 4, {"Log Files", "Log Files", "", "text-x-log"}, ID_UNINSTALL_LOG_FILES,
     "&Log Files...", "text-x-log", P::Uninstall, {40044, 29, "Log Files", kUninstallGroup}},
    {S::UninstallScreens, 0,
     {"Before Uninstalling", "Before Uninstalling", "BEFORE_UNINSTALLING", "go-previous"},
     ID_UNINSTALL_SCREENS, "Scr&eens...", "view-presentation", P::UninstallEvents,
     {40045, 30, "Screens", kUninstallGroup}},
    {S::UninstallScreens, 1,
     {"While Uninstalling", "While Uninstalling", "WHILE_UNINSTALLING", "view-presentation"}, 0,
     "", "", P::None, {}},
    {S::UninstallScreens, 2,
     {"After Uninstalling", "After Uninstalling", "AFTER_UNINSTALLING", "go-next"}, 0, "", "",
     P::None, {}},
    {S::UninstallActions, 0, {"On Startup", "On Startup", "UNINSTALL_ON_STARTUP", "system-run"},
     ID_UNINSTALL_ACTIONS, "Ac&tions...", "system-run", P::UninstallEvents,
     {40046, 31, "Actions", kUninstallGroup}},
    {S::UninstallActions, 1,
     {"On Pre Uninstall", "On Pre Uninstall", "ON_PRE_UNINSTALL", "system-run"}, 0, "", "",
     P::None, {}},
    {S::UninstallActions, 2,
     {"On Uninstall Error", "On Uninstall Error", "ON_UNINSTALL_ERROR", "system-run"}, 0, "", "",
     P::None, {}},
    {S::UninstallActions, 3,
     {"On Post Uninstall", "On Post Uninstall", "ON_POST_UNINSTALL", "system-run"}, 0, "", "",
     P::None, {}},
    {S::UninstallActions, 4, {"On Shutdown", "On Shutdown", "UNINSTALL_ON_SHUTDOWN", "system-run"},
     0, "", "", P::None, {}},
    // Publish
    {S::BuildSettings, 0, {"Setup File", "Setup File", "", "run-build-configure"},
     ID_BUILD_SETTINGS, "Build S&ettings...", "run-build-configure", P::Publish, {}},
    {S::BuildSettings, 1, {"Constants", "Constants", "", "code-variable"}, 0, "", "", P::None, {}},
    {S::BuildSettings, 2, {"Code Signing", "Code Signing", "", "security-high"}, 0, "", "",
     P::None, {}},
    {S::BuildSettings, 3, {"Resources", "Resources", "", "folder"}, 0, "", "", P::None, {}},
    {S::BuildSettings, 4, {"Pre/Post Build", "Pre/Post Build", "", "system-run"}, 0, "", "",
     P::None, {}},
};

} // namespace

// The inverse of pagesOfSection, for code that walks a menu or toolbar table and has to tell a
// placeholder from a real command.
SettingsPageSection sectionOfPlace(int id)
{
    // pagesOfSection(None) is -100, so the id -103 gives -100 + 103 = 3, which is ProjectEvents. A
    // positive command id gives a negative number and falls out below.
    const int section = pagesOfSection(SettingsPageSection::None) - id;
    // Valid sections are 1 to 9, so -100 and -110 both give None. A section added to the enum
    // needs kSettingsPageSectionCount raised as well, or its place is taken for an unknown id.
    if (section <= 0 || section >= kSettingsPageSectionCount)
        return SettingsPageSection::None;
    return static_cast<SettingsPageSection>(section);
}

// The span views the static table, so it and the texts in it stay valid for the whole run and
// callers needn't copy the rows.
std::span<const SettingsPageDeclaration> settingsPages()
{
    return kSettingsPages;
}

// Searches from the top and returns the first match, so a command has to stand on one row only; a
// second row with it would never be found. The pointer leads into the static table and must not be
// freed.
const SettingsPageDeclaration *findSettingsPage(int command)
{
    // Zero marks a page without a command. Without this test the search would return the
    // "Statistics" page, the first row that has 0.
    if (command == 0)
        return nullptr;
    for (const SettingsPageDeclaration &page : kSettingsPages) {
        if (page.command == command)
            return &page;
    }
    return nullptr;
}

// Gives a command for the sheet, not for the page: for "After Installing" the result is
// ID_SCREENS, whose own row is "Theme". A caller that wants the page itself in front still needs
// page.page.
int sheetCommandOf(const SettingsPageDeclaration &page)
{
    if (page.command != 0)
        return page.command;
    // Takes the first row of the same sheet that has a command, so the order of the rows decides
    // which one stands for the sheet. Only the sheet is compared, so a copy of a row works as well
    // as the row itself.
    for (const SettingsPageDeclaration &other : kSettingsPages) {
        if (other.sheet == page.sheet && other.command != 0)
            return other.command;
    }
    // Reached when no row of the sheet has a command, as for the single page of Globals. Callers
    // have to expect 0, which findSettingsPage answers with null.
    return 0;
}

} // namespace pm
