/*
 * Builds the task panel's groups and links once, on first use, and answers lookups from that
 * table. The Files links are fixed commands; the other groups are filled from the declared
 * settings pages. Callers get views and pointers into the static table, so they must not outlive
 * it.
 */
#include "program/TaskPanelTable.h"

#include "program/CommandTable.h"
#include "program/SettingsPages.h"

#include <vector>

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

// The groups after Files hold the links of the declared settings pages.
struct TaskGroupInfo
{
    int id;
    std::string_view caption;
};
constexpr TaskGroupInfo kGroupInfos[] = {
    {40011, "Files"},   {40016, "Settings"},  {40024, "Screens"},
    {40029, "Actions"}, {40034, "Resources"}, {40040, "Uninstall"},
};

// The spans in `groups` point into the inner vectors of `items`: moving the struct keeps them
// valid, but a copy's spans would still point into the source.
struct TaskGroups
{
    std::vector<std::vector<TaskItem>> items;
    std::vector<TaskGroup> groups;
};

const TaskGroups &taskGroups()
{
    static const TaskGroups table = [] {
        TaskGroups g;
        for (const TaskGroupInfo &info : kGroupInfos) {
            std::vector<TaskItem> &items = g.items.emplace_back();
            if (info.id == 40011)
                items.assign(std::begin(kFiles), std::end(kFiles));
            for (const SettingsPageDeclaration &page : settingsPages()) {
                // A link id of 0 keeps a page off the panel; the others follow in declaration
                // order.
                if (page.link.id != 0 && page.link.group == info.id)
                    items.push_back({page.link.id, page.link.image, page.link.text,
                                     A::SheetPage, page.page, sheetCommandOf(page)});
            }
        }
        // Spans are taken only once the lists are full, since a vector that grew later could leave
        // its span dangling.
        for (std::size_t i = 0; i < std::size(kGroupInfos); ++i)
            g.groups.push_back({kGroupInfos[i].id, kGroupInfos[i].caption, g.items[i]});
        return g;
    }();
    return table;
}

} // namespace

std::span<const TaskGroup> taskPanelGroups()
{
    return taskGroups().groups;
}

const TaskItem *findTaskItem(int id)
{
    for (const TaskGroup &group : taskGroups().groups) {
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
