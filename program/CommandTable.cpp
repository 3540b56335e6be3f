/*
 * Holds the fixed layout of the commands, menus and toolbars, and decides when a command may be
 * chosen. The constant tables contain places, ids that stand for a whole section of settings
 * pages. On first use expandedCommandTables replaces each place with the commands of that
 * section's declared pages and keeps the result for the rest of the run; commandTable,
 * findCommand, menuBar and toolBars answer from it. The file list's context menu is returned as
 * written, without that step. isCommandEnabled combines a command's enabling rule with the
 * document's state.
 */
#include "program/CommandTable.h"

#include "program/SettingsPages.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pm {

namespace {

using E = Enabling;
using P = SettingsPageSection;

// The place of a section's settings pages in the tables below.
constexpr int pagePlace(P section)
{
    // sectionOfPlace turns this id back into the section during expansion, so a place must never
    // equal a real command id.
    return pagesOfSection(section);
}
constexpr CommandInfo pagesEntry(P section)
{
    // A placeholder row: expansion replaces it, so its empty texts and its Never rule do not reach
    // the finished table.
    return {pagePlace(section), "", "", "", E::Never};
}

// Each row gives id, text, default key, icon and enabling rule. Expansion keeps the order of the
// rows, and findCommand returns the first match, so a second row with the same id would never be
// found by it.
constexpr CommandInfo kCommands[] = {
    // File
    {ID_FILE_NEW, "&New", "Ctrl+N", "document-new", E::Idle},
    {ID_FILE_OPEN, "&Open...", "Ctrl+O", "document-open", E::Idle},
    {ID_FILE_SAVE, "&Save", "Ctrl+S", "document-save", E::IdleSave},
    {ID_FILE_SAVE_AS, "Save &As...", "", "document-save-as", E::Idle},
    pagesEntry(P::ProjectFile),
    {ID_FILE_MRU_FIRST, "Recent File", "", "", E::IdleRecent},
    {ID_APP_EXIT, "E&xit", "", "application-exit", E::Idle},
    // Edit
    {ID_EDIT_UNDO, "&Undo", "Ctrl+Z", "edit-undo", E::IdleUndo},
    {ID_EDIT_REDO, "&Redo", "Ctrl+Y", "edit-redo", E::IdleRedo},
    {ID_EDIT_CUT, "Cu&t", "Ctrl+X", "edit-cut", E::CopyRows},
    {ID_EDIT_COPY, "&Copy", "Ctrl+C", "edit-copy", E::CopyRows},
    {ID_EDIT_PASTE, "&Paste", "Ctrl+V", "edit-paste", E::PasteFiles},
    {ID_SELECT_ALL, "Select &All", "Ctrl+A", "edit-select-all", E::ListRows},
    {ID_INVERT_SELECTION, "&Invert Selection", "Ctrl+I", "edit-select-invert",
     E::ListRows},
    {ID_PREFERENCES, "Pr&eferences...", "", "configure", E::Idle},
    // Project
    {ID_ADD_FILES, "&Add Files...", "Ins", "list-add", E::Idle},
    {ID_ADD_FOLDER_REFERENCE, "Add &Folder Reference...", "Ctrl+Ins", "folder-new", E::Idle},
    {ID_DELETE, "&Delete", "Del", "edit-delete", E::SelectedRows},
    {ID_FILE_PROPERTIES, "File P&roperties...", "Ctrl+Return", "document-properties",
     E::SelectedRows},
    pagesEntry(P::ProjectSettings),
    pagesEntry(P::ProjectEvents),
    pagesEntry(P::ProjectLists),
    // Resources
    pagesEntry(P::ResourceFiles),
    pagesEntry(P::ResourceScripts),
    // Uninstall
    pagesEntry(P::Uninstall),
    pagesEntry(P::UninstallEvents),
    // Publish
    {ID_BUILD, "&Build", "F7", "run-build", E::Idle},
    {ID_STOP_BUILD, "&Stop Build", "Ctrl+F7", "process-stop", E::Building},
    pagesEntry(P::Publish),
    // View
    {ID_VIEW_TOOLBAR, "&Toolbars", "", "", E::Always},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "", "", E::Always},
    {ID_VIEW_TASKS, "Tas&ks", "", "view-list-details", E::PaneToggle},
    {ID_VIEW_OUTPUT, "&Output", "", "utilities-terminal", E::PaneToggle},
    // The tabs and Refresh work on the file lists, which a build must not change.
    {ID_VIEW_ARCHIVE, "&Archive", "Ctrl+1", "archive-insert", E::Idle},
    {ID_VIEW_EXTERNAL, "&External", "Ctrl+2", "folder-remote", E::Idle},
    {ID_VIEW_COLUMNS, "&Columns...", "", "view-file-columns", E::Idle},
    {ID_REFRESH, "&Refresh", "F5", "view-refresh", E::Idle},
    // Tools
    {ID_PROJECT_REPORT, "Project &Report...", "", "document-print-preview", E::Idle},
    {ID_SCAN_FILE_DEPENDENCIES, "Scan File &Dependencies...", "", "edit-find", E::Idle},
    {ID_SCAN_VB_PROJECT, "Scan &Visual Basic Project...", "", "document-import", E::Idle},
    {ID_CALCULATE_CRC, "Calculate File &CRC", "", "accessories-calculator", E::Idle},
    {ID_OPEN_FILE, "&Open File", "Ctrl+D", "document-open-folder", E::OneSelectedRow},
    {ID_CUSTOMIZE, "C&ustomize...", "", "configure-toolbars", E::NotBuilding},
    {ID_CUSTOMIZE_TOOLBARS, "Customize Toolbars...", "", "configure-toolbars", E::NotBuilding},
    {ID_CUSTOMIZE_KEYBOARD, "Customize Keyboard...", "", "configure-shortcuts", E::NotBuilding},
    // Help
    {ID_HELP_CONTENTS, "&Help Contents", "", "help-contents", E::Always},
    {ID_USERS_GUIDE, "&User's Guide", "", "help-browser", E::Always},
    {ID_HOME_PAGE, "H&ome Page", "", "go-home", E::Always},
    {ID_SUPPORT_PAGE, "&Support", "", "help-feedback", E::Always},
    {ID_USER_FORUM, "User &Forum", "", "internet-web-browser", E::Always},
    {ID_APP_ABOUT, "&About Pellmoor...", "", "help-about", E::Always},
    // The "Filters" toolbar
    {ID_FILTER_COMBO, "Filter:", "", "", E::Idle},
    {ID_FILTER_ON, "Filter On/Off", "", "view-filter", E::Idle},
    {ID_FILTERS, "Filters...", "", "view-filter", E::Idle},
    {ID_NOTHING, "", "F6", "", E::Never},
};

// The zeros stand between the groups of a menu. A place may expand to several entries, which then
// share one group.
constexpr MenuEntry kFileMenu[] = {
    {ID_FILE_NEW}, {0}, {ID_FILE_OPEN}, {ID_FILE_SAVE}, {ID_FILE_SAVE_AS}, {0},
    {pagePlace(P::ProjectFile)}, {0}, {ID_FILE_MRU_FIRST}, {0}, {ID_APP_EXIT},
};
constexpr MenuEntry kEditMenu[] = {
    {ID_EDIT_UNDO}, {ID_EDIT_REDO}, {0}, {ID_EDIT_CUT}, {ID_EDIT_COPY}, {ID_EDIT_PASTE}, {0},
    {ID_SELECT_ALL}, {ID_INVERT_SELECTION}, {0}, {ID_PREFERENCES},
};
constexpr MenuEntry kProjectMenu[] = {
    {ID_ADD_FILES}, {ID_ADD_FOLDER_REFERENCE}, {ID_DELETE}, {ID_FILE_PROPERTIES}, {0},
    {pagePlace(P::ProjectSettings)}, {0}, {pagePlace(P::ProjectEvents)}, {0},
    {pagePlace(P::ProjectLists)},
};
constexpr MenuEntry kResourcesMenu[] = {
    {pagePlace(P::ResourceFiles)}, {0}, {pagePlace(P::ResourceScripts)},
};
constexpr MenuEntry kUninstallMenu[] = {
    {pagePlace(P::Uninstall)}, {0}, {pagePlace(P::UninstallEvents)},
};
constexpr MenuEntry kPublishMenu[] = {
    {ID_BUILD}, {ID_STOP_BUILD}, {0}, {pagePlace(P::Publish)},
};
// The entry with -1 carries a title and the one with -2 ends what it began, so the two must stay
// paired around ID_VIEW_TOOLBAR.
constexpr MenuEntry kViewMenu[] = {
    {-1, "&Toolbars"}, {ID_VIEW_TOOLBAR}, {-2}, {ID_VIEW_STATUS_BAR}, {ID_VIEW_TASKS},
    {ID_VIEW_OUTPUT}, {0}, {ID_VIEW_ARCHIVE}, {ID_VIEW_EXTERNAL}, {0}, {ID_VIEW_COLUMNS},
    {ID_REFRESH},
};
constexpr MenuEntry kToolsMenu[] = {
    {ID_PROJECT_REPORT}, {0}, {ID_SCAN_FILE_DEPENDENCIES}, {ID_SCAN_VB_PROJECT},
    {ID_CALCULATE_CRC}, {ID_OPEN_FILE}, {0}, {ID_CUSTOMIZE},
};
constexpr MenuEntry kHelpMenu[] = {
    {ID_HELP_CONTENTS}, {ID_USERS_GUIDE}, {0}, {ID_HOME_PAGE}, {ID_SUPPORT_PAGE}, {ID_USER_FORUM},
    {0}, {ID_APP_ABOUT},
};

// The order here is the order menuBar gives, and expansion matches each title to its entry list by
// index.
constexpr MenuInfo kMenus[] = {
    {"&File", kFileMenu},           {"&Edit", kEditMenu},       {"&Project", kProjectMenu},
    {"&Resources", kResourcesMenu}, {"&Uninstall", kUninstallMenu},
    {"Pu&blish", kPublishMenu},     {"&View", kViewMenu},       {"&Tools", kToolsMenu},
    {"&Help", kHelpMenu},
};

// ID_BUILD_SETTINGS is named directly, not through a place, and has no row in kCommands.
// findCommand knows it through the settings page that declares it as its command.
constexpr int kStandardButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_ADD_FILES,
                                    ID_ADD_FOLDER_REFERENCE, ID_DELETE, ID_FILE_PROPERTIES, 0,
                                    ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_BUILD_SETTINGS, ID_BUILD, 0,
                                    ID_HELP_CONTENTS};
constexpr int kFileButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE,
                                ID_PROJECT_FILE_PROPERTIES};
constexpr int kEditButtons[] = {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                ID_EDIT_PASTE, 0, ID_SELECT_ALL, ID_INVERT_SELECTION, 0,
                                ID_PREFERENCES};
// Places work in button lists as they do in menus: one number here can become several buttons.
constexpr int kProjectButtons[] = {ID_ADD_FILES, ID_ADD_FOLDER_REFERENCE, ID_DELETE,
                                   ID_FILE_PROPERTIES, 0, pagePlace(P::ProjectSettings), 0,
                                   pagePlace(P::ProjectEvents), 0, pagePlace(P::ProjectLists)};
constexpr int kResourcesButtons[] = {pagePlace(P::ResourceFiles), pagePlace(P::ResourceScripts)};
constexpr int kUninstallButtons[] = {pagePlace(P::Uninstall), 0, pagePlace(P::UninstallEvents)};
constexpr int kPublishButtons[] = {ID_BUILD, ID_STOP_BUILD, pagePlace(P::Publish)};
constexpr int kToolsButtons[] = {ID_PROJECT_REPORT, ID_SCAN_FILE_DEPENDENCIES, ID_SCAN_VB_PROJECT,
                                 ID_CALCULATE_CRC, ID_CUSTOMIZE};
constexpr int kHelpButtons[] = {ID_HELP_CONTENTS, ID_HOME_PAGE, ID_SUPPORT_PAGE, ID_USER_FORUM,
                                ID_APP_ABOUT};
constexpr int kFiltersButtons[] = {ID_FILTER_COMBO, 0, ID_FILTER_ON, ID_FILTERS};

// Use real command ids and zeros here, not places: fileListContextMenu returns this array
// directly, so a place would reach the caller unexpanded.
constexpr int kFileListContextMenu[] = {
    ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_DELETE, 0,
    ID_ADD_FILES, ID_ADD_FOLDER_REFERENCE, 0, ID_OPEN_FILE, ID_FILE_PROPERTIES,
};

// Expansion copies each row and changes just the button list at its end; the names, title, flag
// and size pass through as written.
constexpr ToolBarInfo kToolBarLayouts[] = {
    {"Standard", "Standard", "&Standard", true, 24, kStandardButtons},
    {"File", "File", "&File", false, 16, kFileButtons},
    {"Edit", "Edit", "&Edit", false, 16, kEditButtons},
    {"Project", "Project", "&Project", false, 16, kProjectButtons},
    {"Resources", "Resources", "&Resources", false, 16, kResourcesButtons},
    {"Uninstall", "Uninstall", "&Uninstall", false, 16, kUninstallButtons},
    {"Publish", "Publish", "Pu&blish", false, 16, kPublishButtons},
    {"Tools", "Tools", "&Tools", false, 16, kToolsButtons},
    {"Help", "Help", "&Help", false, 16, kHelpButtons},
    {"Filters", "Filters", "F&ilters", true, 16, kFiltersButtons},
};

// The commands of a section's declared pages, in their order.
std::vector<const SettingsPageDeclaration *> commandPagesIn(SettingsPageSection section)
{
    // Holds pointers to the declarations instead of copies, so the list settingsPages() gives has
    // to outlive their use.
    std::vector<const SettingsPageDeclaration *> result;
    for (const SettingsPageDeclaration &page : settingsPages()) {
        // A page whose command is 0 cannot be reached by a command and gets no row, entry or
        // button.
        if (page.section == section && page.command != 0)
            result.push_back(&page);
    }
    return result;
}

// The tables with every place of a section's pages filled with their entries.
struct ExpandedCommandTables
{
    std::vector<CommandInfo> commands;
    // Owns the entries that `menus` only views: a MenuInfo refers to its list and does not hold
    // it. `buttons` and `toolBars` are related in the same way, so the owning lists must not
    // change once the views are made.
    std::vector<std::vector<MenuEntry>> menuEntries;
    std::vector<MenuInfo> menus;
    std::vector<std::vector<int>> buttons;
    std::vector<ToolBarInfo> toolBars;
};

const ExpandedCommandTables &expandedCommandTables()
{
    // Built once, on the first call, and never changed afterwards. This is why the spans and
    // pointers handed out by the functions below stay valid between calls.
    static const ExpandedCommandTables tables = [] {
        ExpandedCommandTables t;
        for (const CommandInfo &command : kCommands) {
            // None marks an ordinary id, which is copied as it stands; any other section means the
            // row is a place.
            const SettingsPageSection section = sectionOfPlace(command.id);
            if (section == SettingsPageSection::None) {
                t.commands.push_back(command);
                continue;
            }
            // A section with three command pages turns its one row into three, and a section with
            // none makes the row vanish. These commands start without a default key and follow the
            // Idle rule.
            for (const SettingsPageDeclaration *page : commandPagesIn(section))
                t.commands.push_back({page->command, page->text, "", page->icon, E::Idle});
        }
        for (const MenuInfo &menu : kMenus) {
            // This reference holds until the next emplace_back, which may move the outer vector's
            // elements; it is not used beyond its own pass of the loop.
            std::vector<MenuEntry> &entries = t.menuEntries.emplace_back();
            for (const MenuEntry &entry : menu.entries) {
                const SettingsPageSection section = sectionOfPlace(entry.id);
                if (section == SettingsPageSection::None) {
                    entries.push_back(entry);
                    continue;
                }
                for (const SettingsPageDeclaration *page : commandPagesIn(section))
                    entries.push_back({page->command});
            }
        }
        // A separate pass, made once the lists are complete: appending to a list can move its
        // storage and would leave a view taken earlier pointing at freed memory.
        for (std::size_t i = 0; i < std::size(kMenus); ++i)
            t.menus.push_back({kMenus[i].title, t.menuEntries[i]});
        for (const ToolBarInfo &bar : kToolBarLayouts) {
            std::vector<int> &buttons = t.buttons.emplace_back();
            for (int id : bar.buttons) {
                const SettingsPageSection section = sectionOfPlace(id);
                if (section == SettingsPageSection::None) {
                    buttons.push_back(id);
                    continue;
                }
                for (const SettingsPageDeclaration *page : commandPagesIn(section))
                    buttons.push_back(page->command);
            }
        }
        for (std::size_t i = 0; i < std::size(kToolBarLayouts); ++i) {
            ToolBarInfo bar = kToolBarLayouts[i];
            // Points the copied row at the expanded list in place of the constant array.
            bar.buttons = t.buttons[i];
            t.toolBars.push_back(bar);
        }
        // Moving the struct out keeps the vectors' storage where it is, so the views inside it
        // remain good. A member-wise copy would leave them pointing into the old object.
        return t;
    }();
    return tables;
}

} // namespace

std::span<const CommandInfo> commandTable()
{
    return expandedCommandTables().commands;
}

const CommandInfo *findCommand(int id)
{
    const std::vector<CommandInfo> &commands = expandedCommandTables().commands;
    // A linear search over the expanded table, so page commands are found as well.
    // CommandBarCustomization relies on the null result to drop saved ids that no longer exist.
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [id](const CommandInfo &c) { return c.id == id; });
    return it != commands.end() ? &*it : nullptr;
}

std::span<const MenuInfo> menuBar()
{
    return expandedCommandTables().menus;
}

std::span<const ToolBarInfo> toolBars()
{
    return expandedCommandTables().toolBars;
}

std::span<const int> fileListContextMenu()
{
    return kFileListContextMenu;
}

bool isCommandEnabled(const CommandInfo &command, const DocumentState &state, bool handled)
{
    // Comes before the rules, so even an Always command is off while nothing handles it.
    if (!handled)
        return false;
    // Idle needs an open document as well as no build; NotBuilding below does without the
    // document.
    const bool idle = state.hasDocument && !state.building;
    switch (command.enabling) {
    case Enabling::Always:
    case Enabling::PaneToggle:
        return true;
    case Enabling::NotBuilding:
        return !state.building;
    case Enabling::Idle:
        return idle;
    case Enabling::IdleSave:
        return idle && state.modified;
    case Enabling::IdleRecent:
        return idle && state.hasRecentFile;
    case Enabling::IdleUndo:
        // One snapshot is not enough for Undo: a count of 1 gives false and 2 gives true, whereas
        // Redo is available from a count of 1.
        return idle && state.undoSnapshots > 1;
    case Enabling::IdleRedo:
        return idle && state.redoSnapshots > 0;
    case Enabling::Building:
        return state.hasDocument && state.building;
    case Enabling::SelectedRows:
        // Does not ask for a document; the selection count alone stands for one.
        return !state.building && state.selectedRows > 0;
    case Enabling::ListRows:
        return idle && state.listRows > 0;
    case Enabling::OneSelectedRow:
        // Does not look at `building`, so a single selected row can still be opened during a
        // build.
        return state.selectedRows == 1;
    case Enabling::CopyRows:
        // Without a document the command is always on, even with no rows selected. With one, it
        // needs a selection and no build: two selected rows give true when idle and false while
        // building. PasteFiles follows the same pattern with the clipboard in place of the
        // selection.
        return !state.hasDocument || (!state.building && state.selectedRows > 0);
    case Enabling::PasteFiles:
        return !state.hasDocument || (!state.building && state.clipboardHasFiles);
    case Enabling::Never:
        return false;
    }
    // Reached only by a value outside the listed rules, which then counts as disabled. Leaving out
    // a default label lets the compiler warn when a new rule has no case.
    return false;
}

} // namespace pm
