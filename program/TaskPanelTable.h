#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pm {

// What a link of the task panel does when it is clicked.
enum class TaskAction {
    PostCommand, // the command `argument`, to the active file list
    SheetPage,   // the settings sheet `command` opens, on the page `argument`
};

struct TaskItem
{
    int id;
    int image; // index of the link's picture
    std::string_view caption;
    TaskAction action;
    int argument; // the command, or the sheet's start page
    // The command of the menus that opens the same thing: the link is
    // enabled while it is, and opens that command's sheet.
    int command;
};

struct TaskGroup
{
    int id;
    std::string_view caption;
    std::span<const TaskItem> items;
};

// The six groups of the "Tasks" pane, in order.
std::span<const TaskGroup> taskPanelGroups();
// The link of that id; null for any other id.
const TaskItem *findTaskItem(int id);

// Where each group's expanded state is kept between runs: section
// "TaskPanelStates", entry "Group<group id>", 1 expanded and 0 collapsed.
inline constexpr std::string_view kTaskPanelStatesSection = "TaskPanelStates";
std::string taskPanelStateEntry(int groupId);
// The group that starts expanded when the profile holds no state (Uninstall).
inline constexpr int kTaskPanelExpandedGroup = 40040;

} // namespace pm
