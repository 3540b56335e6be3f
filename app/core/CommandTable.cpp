/*
 * Holds the fixed tables of the user interface: the commands, the menus, the toolbars and the
 * context menu of the file list. Menus and toolbars name their commands by id only; text, keys,
 * icon and enabling rule stand once, in the command table, and are reached through findCommand.
 * The accessors hand out views of these constant arrays, so nothing is copied and the results stay
 * valid for the whole run. isCommandEnabled combines a command's rule with the current
 * DocumentState to decide whether it can be used now.
 */
#include "app/core/CommandTable.h"

#include <algorithm>
#include <array>

namespace pm {

namespace {

using E = Enabling;

// Each row gives the id, the menu text with its & mnemonic, the default keys, the icon name and
// the enabling rule. The keys are read as portable text by the Customize sheet, so they must stay
// in the form "Ctrl+Shift+B"; an empty text means no default key. The ids also appear in the saved
// keyboard customisation, so changing one drops the keys a user stored for that command.
constexpr CommandInfo kCommands[] = {
    // File
    {ID_FILE_NEW, "&New", "Ctrl+N", "document-new", E::Idle},
    {ID_FILE_OPEN, "&Open...", "Ctrl+O", "document-open", E::Idle},
    {ID_FILE_SAVE, "&Save", "Ctrl+S", "document-save", E::IdleSave},
    {ID_FILE_SAVE_AS, "Save &As...", "", "document-save-as", E::Idle},
    {ID_PROJECT_FILE_PROPERTIES, "Project File &Properties...", "", "document-properties",
     E::Idle},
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
    {33069, "&Session Variables...", "", "code-variable", E::Idle},
    {33070, "&Background Window...", "", "preferences-desktop-wallpaper", E::Idle},
    {33071, "System Re&quirements...", "", "computer", E::Idle},
    {33072, "&Log Files...", "", "text-x-log", E::Idle},
    {33073, "Ad&vanced...", "", "configure", E::Idle},
    {33145, "S&kin...", "", "preferences-desktop-theme", E::Idle},
    {32783, "Scr&eens...", "", "view-presentation", E::Idle},
    {32862, "Ac&tions...", "", "system-run", E::Idle},
    {32794, "&Packages...", "", "package-x-generic", E::Idle},
    {33038, "Lan&guages...", "", "preferences-desktop-locale", E::Idle},
    // Resources
    {32786, "&Dependencies...", "", "code-class", E::Idle},
    {33040, "&Primer Files...", "", "document-multiple", E::Idle},
    {33041, "&Global Functions...", "", "code-function", E::Idle},
    {33042, "&Script Files...", "", "text-x-script", E::Idle},
    {33043, "P&lugins...", "", "plugins", E::Idle},
    // Uninstall
    {32781, "&Settings...", "", "edit-delete-remove", E::Idle},
    {33085, "&Background Window...", "", "preferences-desktop-wallpaper", E::Idle},
    {33076, "&Control Panel...", "", "preferences-system", E::Idle},
    {33077, "S&hortcut...", "", "emblem-symbolic-link", E::Idle},
    {33078, "&Log Files...", "", "text-x-log", E::Idle},
    {33046, "Scr&eens...", "", "view-presentation", E::Idle},
    {33045, "Ac&tions...", "", "system-run", E::Idle},
    // Publish
    {ID_BUILD, "&Build", "F7", "run-build", E::Idle},
    {ID_STOP_BUILD, "&Stop Build", "Ctrl+F7", "process-stop", E::Building},
    {ID_BUILD_SETTINGS, "Build S&ettings...", "", "run-build-configure", E::Idle},
    // View
    {ID_VIEW_TOOLBAR, "&Toolbars", "", "", E::Always},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "", "", E::Always},
    {ID_VIEW_TASKS, "T&asks", "", "view-list-details", E::PaneToggle},
    {ID_VIEW_OUTPUT, "&Output", "", "utilities-terminal", E::PaneToggle},
    // The tabs and Refresh work on the file lists, which a build must not change.
    {ID_VIEW_ARCHIVE, "&Archive", "Ctrl+1", "archive-insert", E::Idle},
    {ID_VIEW_EXTERNAL, "&External", "Ctrl+2", "folder-remote", E::Idle},
    {ID_VIEW_COLUMNS, "&Columns...", "", "view-file-columns", E::Idle},
    {ID_REFRESH, "&Refresh", "F5", "view-refresh", E::Idle},
    // Tools
    {ID_PROJECT_REPORT, "Project &Report...", "", "document-print-preview", E::Idle},
    {32912, "Scan File &Dependencies...", "", "edit-find", E::Idle},
    {32911, "Scan &Visual Basic Project...", "", "document-import", E::Idle},
    {ID_CALCULATE_CRC, "Calculate File &CRC", "", "accessories-calculator", E::Idle},
    {ID_OPEN_FILE, "&Open File", "Ctrl+D", "document-open-folder", E::OneSelectedRow},
    {ID_CUSTOMIZE, "C&ustomize...", "", "configure-toolbars", E::NotBuilding},
    {ID_CUSTOMIZE_TOOLBARS, "Customize Toolbars...", "", "configure-toolbars", E::NotBuilding},
    {ID_CUSTOMIZE_KEYBOARD, "Customize Keyboard...", "", "configure-shortcuts", E::NotBuilding},
    // Help
    {ID_HELP_CONTENTS, "&Help Contents", "", "help-contents", E::Always},
    {ID_USERS_GUIDE, "&User's Guide", "", "help-browser", E::Always},
    {32888, "&Home Page", "", "go-home", E::Always},
    {33010, "&Support", "", "help-feedback", E::Always},
    {33011, "User &Forum", "", "internet-web-browser", E::Always},
    {ID_APP_ABOUT, "&About Pellmoor...", "", "help-about", E::Always},
    // The "Filters" toolbar
    {ID_FILTER_COMBO, "Filter:", "", "", E::Idle},
    {ID_FILTER_ON, "Filter On/Off", "", "view-filter", E::Idle},
    {ID_FILTERS, "Filters...", "", "view-filter", E::Idle},
    {ID_NOTHING, "", "F6", "", E::Never},
};

// An entry of 0 stands between groups and names no command. Code that walks a menu must test the
// id before it looks up the command, as the Customize sheet does with id > 0.
constexpr MenuEntry kFileMenu[] = {
    {ID_FILE_NEW}, {0}, {ID_FILE_OPEN}, {ID_FILE_SAVE}, {ID_FILE_SAVE_AS}, {0},
    {ID_PROJECT_FILE_PROPERTIES}, {0}, {ID_FILE_MRU_FIRST}, {0}, {ID_APP_EXIT},
};
constexpr MenuEntry kEditMenu[] = {
    {ID_EDIT_UNDO}, {ID_EDIT_REDO}, {0}, {ID_EDIT_CUT}, {ID_EDIT_COPY}, {ID_EDIT_PASTE}, {0},
    {ID_SELECT_ALL}, {ID_INVERT_SELECTION}, {0}, {ID_PREFERENCES},
};
constexpr MenuEntry kProjectMenu[] = {
    {ID_ADD_FILES}, {ID_ADD_FOLDER_REFERENCE}, {ID_DELETE}, {ID_FILE_PROPERTIES}, {0},
    {33069}, {33070}, {33071}, {33072}, {33073}, {33145}, {0},
    {32783}, {32862}, {0}, {32794}, {33038},
};
constexpr MenuEntry kResourcesMenu[] = {
    {32786}, {33040}, {0}, {33041}, {33042}, {33043},
};
constexpr MenuEntry kUninstallMenu[] = {
    {32781}, {33085}, {33076}, {33077}, {33078}, {0}, {33046}, {33045},
};
constexpr MenuEntry kPublishMenu[] = {
    {ID_BUILD}, {ID_STOP_BUILD}, {0}, {ID_BUILD_SETTINGS},
};
// The entries -1 and -2 enclose the toolbar command and, like 0, name no command. The first
// carries its own text because there is no row in the command table to take one from.
constexpr MenuEntry kViewMenu[] = {
    {-1, "&Toolbars"}, {ID_VIEW_TOOLBAR}, {-2}, {ID_VIEW_STATUS_BAR}, {ID_VIEW_TASKS},
    {ID_VIEW_OUTPUT}, {0}, {ID_VIEW_ARCHIVE}, {ID_VIEW_EXTERNAL}, {0}, {ID_VIEW_COLUMNS},
    {ID_REFRESH},
};
constexpr MenuEntry kToolsMenu[] = {
    {32805}, {0}, {32912}, {32911}, {32947}, {32892}, {0}, {ID_CUSTOMIZE},
};
constexpr MenuEntry kHelpMenu[] = {
    {ID_HELP_CONTENTS}, {ID_USERS_GUIDE}, {0}, {32888}, {33010}, {33011}, {0}, {ID_APP_ABOUT},
};

constexpr MenuInfo kMenus[] = {
    {"&File", kFileMenu},           {"&Edit", kEditMenu},       {"&Project", kProjectMenu},
    {"&Resources", kResourcesMenu}, {"&Uninstall", kUninstallMenu},
    {"P&ublish", kPublishMenu},     {"&View", kViewMenu},       {"&Tools", kToolsMenu},
    {"&Help", kHelpMenu},
};

// The button lists hold command ids in the order of the buttons, with 0 between groups. The same
// command may stand in several lists: 57600 is in both the Standard and the File list.
constexpr int kStandardButtons[] = {57600, 57601, 57603, 0, 32773, 32952, 32774, 32775, 0,
                                    57643, 57644, 0, 33044, 32777, 0, 32816};
constexpr int kFileButtons[] = {57600, 57601, 57603, 32887};
constexpr int kEditButtons[] = {57643, 57644, 0, 57635, 57634, 57637, 0, 32809, 32953, 0, 32785};
constexpr int kProjectButtons[] = {32773, 32952, 32774, 32775, 0, 33069, 33070, 33071, 33072,
                                   33073, 33145, 0, 32783, 32862, 0, 32794, 33038};
constexpr int kResourcesButtons[] = {32786, 33040, 33041, 33042, 33043};
constexpr int kUninstallButtons[] = {32781, 33085, 33076, 33077, 33078, 0, 33046, 33045};
constexpr int kPublishButtons[] = {32777, 33035, 33044};
constexpr int kToolsButtons[] = {32805, 32912, 32911, 32947, 32813};
constexpr int kHelpButtons[] = {32816, 32888, 33010, 33011, 57664};
constexpr int kFiltersButtons[] = {33050, 0, 33053, 33051};

constexpr int kFileListContextMenu[] = {
    ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_DELETE, 0,
    ID_ADD_FILES, ID_ADD_FOLDER_REFERENCE, 0, ID_OPEN_FILE, ID_FILE_PROPERTIES,
};

// Each row refers to one of the button arrays above, so an array must be defined before the row
// that uses it. A new toolbar needs both its array and its row here.
constexpr ToolBarInfo kToolBars[] = {
    {"Standard", "Standard", true, 24, kStandardButtons},
    {"File", "File", false, 16, kFileButtons},
    {"Edit", "Edit", false, 16, kEditButtons},
    {"Project", "Project", false, 16, kProjectButtons},
    {"Resources", "Resources", false, 16, kResourcesButtons},
    {"Uninstall", "Uninstall", false, 16, kUninstallButtons},
    {"Publish", "Publish", false, 16, kPublishButtons},
    {"Tools", "Tools", false, 16, kToolsButtons},
    {"Help", "Help", false, 16, kHelpButtons},
    {"Filters", "Filters", true, 16, kFiltersButtons},
};

} // namespace

std::span<const CommandInfo> commandTable()
{
    return kCommands;
}

// Searches the table from the top, so the first row wins if an id were entered twice. An id
// without a row gives null, which callers must expect: ids come from saved customisation files
// too, and the parser there uses this result to drop unknown commands.
const CommandInfo *findCommand(int id)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo &c) { return c.id == id; });
    return it != std::end(kCommands) ? &*it : nullptr;
}

std::span<const MenuInfo> menuBar()
{
    return kMenus;
}

std::span<const ToolBarInfo> toolBars()
{
    return kToolBars;
}

std::span<const int> fileListContextMenu()
{
    return kFileListContextMenu;
}

// Decides from the command's rule and the state alone, without changing either. A command that
// nothing handles is disabled first, whatever its rule, so even an Always command stays off until
// it has a handler.
bool isCommandEnabled(const CommandInfo &command, const DocumentState &state, bool handled)
{
    if (!handled)
        return false;
    // Idle means that a document is open and no build runs. Most rules build on it; the cases
    // below that do not use it test their own conditions.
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
    // Undo needs at least two snapshots while Redo needs one: with undoSnapshots at 1 Undo is off,
    // at 2 it is on; with redoSnapshots at 1 Redo is already on.
    case Enabling::IdleUndo:
        return idle && state.undoSnapshots > 1;
    case Enabling::IdleRedo:
        return idle && state.redoSnapshots > 0;
    case Enabling::Building:
        return state.hasDocument && state.building;
    // This rule looks at the build and the selection and leaves hasDocument out, so the selection
    // count decides when no build runs.
    case Enabling::SelectedRows:
        return !state.building && state.selectedRows > 0;
    case Enabling::ListRows:
        return idle && state.listRows > 0;
    // Exactly one row: 0 and 2 both disable the command. A running build does not matter here,
    // unlike for SelectedRows.
    case Enabling::OneSelectedRow:
        return state.selectedRows == 1;
    // Cut and Copy are on when there is no document. With a document they need a selection and no
    // running build, so 3 selected rows enable them until a build starts.
    case Enabling::CopyRows:
        return !state.hasDocument || (!state.building && state.selectedRows > 0);
    // Follows the same pattern as CopyRows, with files on the clipboard in place of selected rows.
    case Enabling::PasteFiles:
        return !state.hasDocument || (!state.building && state.clipboardHasFiles);
    case Enabling::Never:
        return false;
    }
    // Reached only by a value outside the enumerators handled above. The switch has no default
    // label, so a compiler that checks enum switches can point out a new rule that was not added
    // here.
    return false;
}

} // namespace pm
