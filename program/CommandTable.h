#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace pm {

// Ids of the main window's commands (menu 128 and the toolbars).
enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FIRST = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_PROJECT_FILE_PROPERTIES = 32887,
    ID_SELECT_ALL = 32809,
    ID_INVERT_SELECTION = 32953,
    ID_PREFERENCES = 32785,
    ID_ADD_FILES = 32773,
    ID_ADD_FOLDER_REFERENCE = 32952,
    ID_DELETE = 32774,
    ID_FILE_PROPERTIES = 32775,
    // The settings sheets: each command opens its sheet at one page.
    ID_PROJECT_SETTINGS = 32779, // on no menu: the Project Settings sheet at its first page
    ID_SESSION_VARIABLES = 33069,
    ID_BACKGROUND_WINDOW = 33070,
    ID_SYSTEM_REQUIREMENTS = 33071,
    ID_LOG_FILES = 33072,
    ID_ADVANCED = 33073,
    ID_SKIN = 33145,
    ID_SCREENS = 32783,
    ID_ACTIONS = 32862,
    ID_PACKAGES = 32794,
    ID_LANGUAGES = 33038,
    ID_DEPENDENCIES = 32786,
    ID_PRIMER_FILES = 33040,
    ID_GLOBAL_FUNCTIONS = 33041,
    ID_SCRIPT_FILES = 33042,
    ID_PLUGINS = 33043,
    ID_UNINSTALL_SETTINGS = 32781,
    ID_UNINSTALL_BACKGROUND_WINDOW = 33085,
    ID_UNINSTALL_CONTROL_PANEL = 33076,
    ID_UNINSTALL_SHORTCUT = 33077,
    ID_UNINSTALL_LOG_FILES = 33078,
    ID_UNINSTALL_SCREENS = 33046,
    ID_UNINSTALL_ACTIONS = 33045,
    ID_BUILD = 32777,
    ID_STOP_BUILD = 33035,
    ID_BUILD_SETTINGS = 33044,
    ID_VIEW_TASKS = 32778,
    ID_VIEW_OUTPUT = 33036,
    ID_VIEW_ARCHIVE = 32838,
    ID_VIEW_EXTERNAL = 32839,
    ID_VIEW_COLUMNS = 32958,
    ID_REFRESH = 32837,
    ID_CUSTOMIZE = 32813,
    ID_CUSTOMIZE_TOOLBARS = 35001,
    ID_CUSTOMIZE_KEYBOARD = 32814,
    ID_HELP_CONTENTS = 32816,
    ID_USERS_GUIDE = 32948,
    ID_FILTER_COMBO = 33050,
    ID_FILTERS = 33051,
    ID_FILTER_ON = 33053,
    ID_OPEN_FILE = 32892,
    ID_CALCULATE_CRC = 32947,
    ID_PROJECT_REPORT = 32805,
    ID_SCAN_FILE_DEPENDENCIES = 32912,
    ID_SCAN_VB_PROJECT = 32911,
    ID_RUNTIME_CONFIG_UTILITY = 32842, // on no menu
    ID_HOME_PAGE = 32888,
    ID_SUPPORT_PAGE = 33010,
    ID_USER_FORUM = 33011,
    // F6 is bound to this command, which nothing handles: F6 does nothing.
    ID_NOTHING = 32886,
};

// When a command can be chosen.
enum class Enabling {
    Always,      // help, the toolbar toggle, the status bar
    NotBuilding, // no build runs (Customize: its sheet must not open during a build)
    Idle,        // a document exists and no build runs
    IdleSave,    // idle and the document is modified
    IdleRecent,  // idle and the recent-file list holds an entry
    IdleUndo,    // idle and the undo list holds more than one snapshot
    IdleRedo,    // idle and the redo list holds a snapshot
    Building,    // a document exists and a build runs (Stop Build)
    PaneToggle,  // always; checked while the pane is open
    // The active file list's commands:
    SelectedRows,    // no build and at least one row selected (Delete, File Properties)
    ListRows,        // idle and the list has rows (Select All, Invert Selection)
    OneSelectedRow,  // exactly one row selected (Open File)
    CopyRows,        // no document, or no build and at least one row selected (Copy, Cut)
    PasteFiles,      // no document, or no build and the clipboard holds copied files
    Never,       // bound to nothing
};

struct CommandInfo
{
    int id;
    std::string_view text;        // with "&" before the menu letter
    std::string_view accelerator; // portable key text ("Ctrl+F7"), empty for none
    std::string_view icon;        // freedesktop icon name, empty for none
    Enabling enabling;
};

// Every command of the main window, in menu order.
std::span<const CommandInfo> commandTable();
// The command of that id; null when there is none.
const CommandInfo *findCommand(int id);

// One entry of a menu: a command, a separator (id 0), or a submenu's start
// (id -1, text the submenu's title) and end (id -2).
struct MenuEntry
{
    int id;
    std::string_view text = {};
};
struct MenuInfo
{
    std::string_view title;
    std::span<const MenuEntry> entries;
};
// The menus of the menu bar (menu 128) in order.
std::span<const MenuInfo> menuBar();

struct ToolBarInfo
{
    std::string_view title;
    std::string_view name;  // object name, kept in the saved layouts
    std::string_view menuText; // its entry in View > Toolbars, with its access key
    bool visibleAtStart;
    int iconSize;           // pixels
    std::span<const int> buttons; // command ids; 0 is a separator
};
// The ten toolbars in creation order.
std::span<const ToolBarInfo> toolBars();

// The file lists' context menu (menu 135, "OneSelected"): command ids in
// order, 0 for a separator.
std::span<const int> fileListContextMenu();

// What enabling reads of the document and the main window.
struct DocumentState
{
    bool hasDocument = false;
    bool building = false;
    bool modified = false;
    std::size_t undoSnapshots = 0;
    std::size_t redoSnapshots = 0;
    bool hasRecentFile = false;
    // The active file list: its rows and selected rows.
    std::size_t listRows = 0;
    std::size_t selectedRows = 0;
    // The clipboard holds copied file entries ("PMR7_CB_FILES").
    bool clipboardHasFiles = false;
};

// Whether the command can be chosen now. `handled` says whether its window or
// handler exists in this version; a command without one stays disabled.
bool isCommandEnabled(const CommandInfo &command, const DocumentState &state, bool handled);

} // namespace pm
