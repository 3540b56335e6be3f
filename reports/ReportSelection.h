#pragma once

#include "platform/HeldFolder.h"
#include "platform/Paths.h"
#include "platform/Status.h"
#include "platform/WriteTarget.h"

#include <array>
#include <string>
#include <string_view>

namespace pm {

// What a project report holds: the twelve items of the report dialog's tree,
// in its order. `Full_Report` and `File_Properties` are carried for the
// dialog and change nothing in the report; `Verbose_File_Properties` adds the
// long block of install properties to every file entry.
struct ReportSelection
{
    bool Full_Report = false;
    bool Files = false;
    bool File_Properties = false;
    bool Verbose_File_Properties = false;
    bool Session_Variables = false;
    bool Screens = false;
    bool Actions = false;
    bool Packages = false;
    bool Languages = false;
    bool Resources = false;
    bool Uninstall_Settings = false;
    bool Build_Configurations = false;

    // Every item selected.
    static ReportSelection everything()
    {
        return {true, true, true, true, true, true, true, true, true, true, true, true};
    }
};

// One item of the report dialog's tree: its text, the key its check state is
// kept under in the profile's "ReportPrefs" section, and its parent's index
// in kReportItems (-1 for the root).
struct ReportItem
{
    const char *text;
    const char *key;
    int parent;
};

inline constexpr std::array<ReportItem, 12> kReportItems = {{
    {"Full Report", "Full_Report", -1},
    {"Files", "Files", 0},
    {"Show File Properties", "File_Properties", 1},
    {"Show Verbose File Properties", "Verbose_File_Properties", 1},
    {"Session Variables", "Session_Variables", 0},
    {"Screen List", "Screens", 0},
    {"Actions", "Actions", 0},
    {"Packages", "Packages", 0},
    {"Languages", "Languages", 0},
    {"Resources", "Resources", 0},
    {"Uninstall Settings", "Uninstall_Settings", 0},
    {"Build Configurations", "Build_Configurations", 0},
}};

// Check states of the tree's items, as the check-box tree keeps them.
enum ReportItemState : int { ItemUnchecked = 1, ItemChecked = 2, ItemPartlyChecked = 3 };

// The selection that the tree's states (in kReportItems order) make: nothing
// when "Full Report" is unchecked; "Files" when it is checked or partly
// checked; every other item only when it is checked.
ReportSelection readReportSelection(const std::array<int, 12> &states);

// The report's proposed file: for a saved project its folder's "Reports"
// folder and the project's name with "_Report.htm"; else "Report.htm" in the
// folder the author used last.
std::string defaultReportPath(std::string_view projectPath, std::string_view lastReportFolder);
// The folder proposed when none was used yet: "Project Reports" in the
// designer's projects folder.
std::string defaultReportFolder(std::string_view projectsFolder);

// How the report is written to the file the dialog names: the proposed file
// is one the program names itself (written at its name, never through a link
// found there); any other is the author's choice.
LinkRule reportLinkRule(std::string_view reportPath, std::string_view proposedPath);

// Holds the folder a report at `reportPath` is written in. The project's own
// "Reports" folder (beside the project file `projectPath`, when the project
// has one) and every folder below it are used only when they are real
// folders: a link there, the user's own too (what unpacking another author's
// archive gives), is not followed (OwnFolderIsLink, naming the link and where
// it leads), and what is missing is made, with `create`, through the folder
// above it held. Any other folder is walked from its first name, another
// user's link anywhere on the way refused (WriteLinkRefused), and with
// `create` its missing folders are made, each through the one above it held.
[[nodiscard]] Status holdReportFolder(const HostPath &reportPath, std::string_view projectPath,
                                      bool create, HeldFolder &held);

// What the dialog's OK does before a report of the project `projectPath` is
// written to `path` under `rule`: nothing to ask (the name is free, or its
// folder is still to be made), a question naming what the report really
// replaces, or a refusal (a link on the way another user owns, a link in
// place of the project's "Reports" folder, a folder of another user for the
// report's own name) whose text names it and asks for another name.
struct ReportTargetCheck
{
    enum Kind { Free, Ask, Refused };
    Kind kind = Free;
    std::string text;
};
ReportTargetCheck checkReportTarget(const std::string &path, LinkRule rule,
                                    std::string_view projectPath);

} // namespace pm
