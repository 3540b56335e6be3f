#include "reports/ReportSelection.h"

#include "platform/Paths.h"

#include <climits>
#include <unistd.h>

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

LinkRule reportLinkRule(std::string_view reportPath, std::string_view proposedPath)
{
    return reportPath == proposedPath ? LinkRule::AtItsName : LinkRule::FollowOwnLinks;
}

ReportTargetCheck checkReportTarget(const std::string &path, LinkRule rule)
{
    WriteTarget target;
    if (const Status located = target.locate(HostPath::fromNative(path), rule); !located.ok()) {
        if (located.code() == WriteLinkRefused || located.code() == WriteFolderRefused)
            return {ReportTargetCheck::Refused, located.message()};
        // A folder still to be made holds nothing; any other failure is the
        // report's own to tell when it is written.
        return {};
    }
    const std::string quoted = "\"" + path + "\"";
    if (target.link().empty()) {
        if (!target.exists())
            return {};
        return {ReportTargetCheck::Ask,
                "The report file " + quoted + " already exists. Do you want to overwrite it?"};
    }
    if (rule == LinkRule::AtItsName) {
        std::string leadsTo(PATH_MAX, '\0');
        const ssize_t got = ::readlink(target.link().c_str(), leadsTo.data(), leadsTo.size());
        leadsTo.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return {ReportTargetCheck::Ask,
                "The report file " + quoted + " already exists as a link to \"" + leadsTo
                    + "\". Do you want to overwrite it? The link is replaced; \"" + leadsTo
                    + "\" stays as it was."};
    }
    const std::string replaced = "\"" + target.path() + "\"";
    if (!target.exists())
        return {ReportTargetCheck::Ask, "The report file " + quoted + " is a link to " + replaced
                                            + ", which does not exist yet. Do you want to "
                                              "write the report there?"};
    return {ReportTargetCheck::Ask, "The report file " + quoted + " already exists: it is a link to "
                                        + replaced + ". Do you want to overwrite " + replaced
                                        + "?"};
}

} // namespace pm
