#pragma once

#include "program/SettingsSheets.h"

#include <span>
#include <string_view>

namespace pm {

// Where a settings page's command stands on the menus and toolbars: each
// section is one run of entries between separators.
enum class SettingsPageSection {
    None,            // on no menu or toolbar
    ProjectFile,     // File: Project File Properties
    ProjectSettings, // Project: the Project Settings sheet's pages
    ProjectEvents,   // Project: Screens and Actions
    ProjectLists,    // Project: Packages and Languages
    ResourceFiles,   // Resources: Dependencies and Primer Files
    ResourceScripts, // Resources: Global Functions, Script Files and Plugins
    Uninstall,       // Uninstall: the Uninstall Settings sheet's pages
    UninstallEvents, // Uninstall: Screens and Actions
    Publish,         // Publish: Build Settings
};
inline constexpr int kSettingsPageSectionCount = 10;

// In the menu and toolbar tables, the place of a section's pages (the
// commands of its pages in the order of `settingsPages()`).
constexpr int pagesOfSection(SettingsPageSection section)
{
    return -100 - static_cast<int>(section);
}
// The section a place stands for; None for any other id.
SettingsPageSection sectionOfPlace(int id);

// A page's link in the "Tasks" pane.
struct SettingsPageLink
{
    int id = 0; // 0: no link
    int image = 0;
    std::string_view text = {};
    int group = 0; // the group it is in
};

// One page of a settings sheet, declared once: its sheet, its place and tab
// there, and how the main window offers it: its command with the command's
// menu entry and place, and its task link. The sheets' tabs, the menus, the
// toolbars, the Tasks pane and the main window's command handlers are filled
// from these.
struct SettingsPageDeclaration
{
    SettingsSheet sheet;
    int page; // its index on the sheet: a sheet's pages are declared in order
    SheetPageInfo tab;
    // Its command (menu entry and toolbar button); 0: the page is opened by
    // its link only, through the command of its sheet's first declared page.
    int command;
    std::string_view text; // with "&" before the menu letter
    std::string_view icon; // freedesktop icon name
    SettingsPageSection section;
    SettingsPageLink link;
};

// Every page of every sheet: in menu order within each section, in link
// order within each group of the Tasks pane.
std::span<const SettingsPageDeclaration> settingsPages();
// The page whose command that is; null for any other command.
const SettingsPageDeclaration *findSettingsPage(int command);
// The command that opens the sheet of a page declared without one.
int sheetCommandOf(const SettingsPageDeclaration &page);

} // namespace pm
