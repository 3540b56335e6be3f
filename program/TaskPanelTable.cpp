#include "program/TaskPanelTable.h"

#include "program/CommandTable.h"

namespace pm {

namespace {

using A = TaskAction;

constexpr TaskItem kFiles[] = {
    {40012, 0, "Add Files", A::PostCommand, ID_ADD_FILES, ID_ADD_FILES},
    {40013, 1, "Add Folder Reference", A::PostCommand, ID_ADD_FOLDER_REFERENCE,
     ID_ADD_FOLDER_REFERENCE},
    {40014, 2, "Delete", A::PostCommand, ID_DELETE, ID_DELETE},
    {40015, 3, "File Properties", A::PostCommand, ID_FILE_PROPERTIES, ID_FILE_PROPERTIES},
};
constexpr TaskItem kSettings[] = {
    {40017, 4, "Session Variables", A::SheetPage, 0, ID_SESSION_VARIABLES},
    {40018, 5, "Background Window", A::SheetPage, 1, ID_BACKGROUND_WINDOW},
    {40019, 6, "System Requirements", A::SheetPage, 2, ID_SYSTEM_REQUIREMENTS},
    {40020, 7, "Log Files", A::SheetPage, 3, ID_LOG_FILES},
    {40022, 9, "Packages", A::SheetPage, 0, ID_PACKAGES},
    {40023, 10, "Languages", A::SheetPage, 0, ID_LANGUAGES},
};
constexpr TaskItem kScreens[] = {
    {40025, 11, "Theme", A::SheetPage, 0, ID_SCREENS},
    {40026, 12, "Before Installing", A::SheetPage, 1, ID_SCREENS},
    {40027, 13, "While Installing", A::SheetPage, 2, ID_SCREENS},
    {40028, 14, "After Installing", A::SheetPage, 3, ID_SCREENS},
};
constexpr TaskItem kActions[] = {
    {40030, 15, "On Startup", A::SheetPage, 0, ID_ACTIONS},
    {40031, 16, "On Pre Install", A::SheetPage, 1, ID_ACTIONS},
    {111, 17, "On Install Error", A::SheetPage, 2, ID_ACTIONS},
    {40032, 18, "On Post Install", A::SheetPage, 3, ID_ACTIONS},
    {40033, 19, "On Shutdown", A::SheetPage, 4, ID_ACTIONS},
};
constexpr TaskItem kResources[] = {
    {40035, 20, "Dependencies", A::SheetPage, 0, ID_DEPENDENCIES},
    {40036, 21, "Primer Files", A::SheetPage, 1, ID_PRIMER_FILES},
    {40037, 22, "Global Functions", A::SheetPage, 2, ID_GLOBAL_FUNCTIONS},
    {40038, 23, "Script Files", A::SheetPage, 3, ID_SCRIPT_FILES},
    {40039, 24, "Plugins", A::SheetPage, 4, ID_PLUGINS},
};
constexpr TaskItem kUninstall[] = {
    {40041, 25, "Settings", A::SheetPage, 0, ID_UNINSTALL_SETTINGS},
    {40047, 26, "Background Window", A::SheetPage, 1, ID_UNINSTALL_BACKGROUND_WINDOW},
    {40042, 27, "Control Panel", A::SheetPage, 2, ID_UNINSTALL_CONTROL_PANEL},
    {40043, 28, "Shortcut", A::SheetPage, 3, ID_UNINSTALL_SHORTCUT},
    {40044, 29, "Log Files", A::SheetPage, 4, ID_UNINSTALL_LOG_FILES},
    {40045, 30, "Screens", A::SheetPage, 0, ID_UNINSTALL_SCREENS},
    {40046, 31, "Actions", A::SheetPage, 0, ID_UNINSTALL_ACTIONS},
};

constexpr TaskGroup kGroups[] = {
    {40011, "Files", kFiles},         {40016, "Settings", kSettings},
    {40024, "Screens", kScreens},     {40029, "Actions", kActions},
    {40034, "Resources", kResources}, {40040, "Uninstall", kUninstall},
};

} // namespace

std::span<const TaskGroup> taskPanelGroups()
{
    return kGroups;
}

const TaskItem *findTaskItem(int id)
{
    for (const TaskGroup &group : kGroups) {
        for (const TaskItem &item : group.items) {
            if (item.id == id)
                return &item;
        }
    }
    return nullptr;
}

std::string taskPanelStateEntry(int groupId)
{
    return "Group" + std::to_string(groupId);
}

} // namespace pm
