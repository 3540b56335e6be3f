#include "reports/ReportSelection.h"

#include "platform/Paths.h"

namespace pm {

ReportSelection readReportSelection(const std::array<int, 12> &states)
{
    ReportSelection selection;
    if (states[0] == ItemUnchecked)
        return selection;
    const auto checked = [&states](std::size_t item) { return states[item] == ItemChecked; };
    selection.Full_Report = true;
    if (states[1] != ItemUnchecked) {
        selection.Files = true;
        selection.File_Properties = checked(2);
        selection.Verbose_File_Properties = checked(3);
    }
    selection.Session_Variables = checked(4);
    selection.Screens = checked(5);
    selection.Actions = checked(6);
    selection.Packages = checked(7);
    selection.Languages = checked(8);
    selection.Resources = checked(9);
    selection.Uninstall_Settings = checked(10);
    selection.Build_Configurations = checked(11);
    return selection;
}

std::string defaultReportPath(std::string_view projectPath, std::string_view lastReportFolder)
{
    if (!projectPath.empty()) {
        const HostPath project = HostPath::fromNative(projectPath);
        return (project.folder().normalised() / "Reports"
                / (std::string(project.title()) + "_Report.htm"))
            .native();
    }
    return (HostPath::fromNative(lastReportFolder).normalised() / "Report.htm").native();
}

std::string defaultReportFolder(std::string_view projectsFolder)
{
    return (HostPath::fromNative(projectsFolder).normalised() / "Project Reports").native();
}

} // namespace pm
