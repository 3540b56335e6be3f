/*
 * Turns the choices of a report into a selection, proposes where the report goes, and checks that
 * place before anything is written. The link rule follows from whether the author kept the
 * proposed path, and checkReportTarget applies it when it looks at the target. Both that check and
 * the opening of the folder go through holdReportFolder, which treats the program's own Reports
 * folder beside the project more strictly than a folder elsewhere.
 */
#include "reports/ReportSelection.h"

#include "platform/Paths.h"

#include <utility>
#include <vector>

namespace pm {

namespace {

// The program's own folder of reports beside a project file.
constexpr std::string_view kReportsFolder = "Reports";

} // namespace

// Item 0 governs everything: unchecked, it returns the default selection and the other eleven
// states are not read.
ReportSelection readReportSelection(const std::array<int, 12> &states)
{
    ReportSelection selection;
    if (states[0] == ItemUnchecked)
        return selection;
    const auto checked = [&states](std::size_t item) { return states[item] == ItemChecked; };
    selection.Full_Report = true;
    // Any state but unchecked turns Files on, whereas the other items need exactly ItemChecked. If
    // item 1 is neither checked nor unchecked, item 2 checked and item 3 unchecked, the result has
    // Files and File_Properties but not Verbose_File_Properties.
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

// A project titled "Demo" gives "Demo_Report.htm" in the Reports folder beside it. Without a
// project path, the last report folder and the fixed name "Report.htm" are used.
std::string defaultReportPath(std::string_view projectPath, std::string_view lastReportFolder)
{
    if (!projectPath.empty()) {
        const HostPath project = HostPath::fromNative(projectPath);
        return (project.folder().normalised() / kReportsFolder
                / (std::string(project.title()) + "_Report.htm"))
            .native();
    }
    return (HostPath::fromNative(lastReportFolder).normalised() / "Report.htm").native();
}

std::string defaultReportFolder(std::string_view projectsFolder)
{
    return (HostPath::fromNative(projectsFolder).normalised() / "Project Reports").native();
}

// Compares the spelling of the paths, so another way of writing the same place counts as the
// author's own choice and follows links.
LinkRule reportLinkRule(std::string_view reportPath, std::string_view proposedPath)
{
    return reportPath == proposedPath ? LinkRule::AtItsName : LinkRule::FollowOwnLinks;
}

Status holdReportFolder(const HostPath &reportPath, std::string_view projectPath, bool create,
                        HeldFolder &held)
{
    // Drops any folder held from before, so a failure cannot leave the caller with the old one.
    held.close();
    HostPath folder = reportPath.folder().normalised();
    if (folder.empty())
        folder = HostPath::fromNative(".");
    const HostPath projectFolder = HostPath::fromNative(projectPath).folder().normalised();
    const HostPath reports = projectFolder / kReportsFolder;
    // Anything outside the project's Reports folder, or without a project to measure from, is
    // opened or made as one path, with no level-by-level walk.
    if (projectPath.empty() || projectFolder.empty() || !folder.isWithin(reports))
        return create ? HeldFolder::make(folder, 0777, held) : HeldFolder::open(folder, held);

    // The program's own folder in the project: each level a real folder.
    HeldFolder at;
    if (Status opened = HeldFolder::open(projectFolder, at); !opened.ok())
        return opened;
    std::vector<std::string> levels{std::string(kReportsFolder)};
    // For a project in "/p" and a folder "/p/Reports/a/b" this is "/a/b", and the levels become
    // "Reports", "a", "b". Empty pieces, such as the one before the leading slash, are dropped.
    const std::string below = folder.native().substr(reports.native().size());
    for (std::size_t start = 0; start < below.size();) {
        const std::size_t slash = below.find('/', start);
        const std::size_t end = slash == std::string::npos ? below.size() : slash;
        if (end > start)
            levels.push_back(below.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string &level : levels) {
        HeldFolder next;
        // Each level is entered from the one already held, not by its full path. `held` is
        // assigned after the last level succeeds, so an error partway hands nothing back.
        if (Status entered = at.child(level, next, create); !entered.ok())
            return entered;
        at = std::move(next);
    }
    held = std::move(at);
    return Status::success();
}

ReportTargetCheck checkReportTarget(const std::string &path, LinkRule rule,
                                    std::string_view projectPath)
{
    const auto refused = [](const Status &why) {
        return ReportTargetCheck{ReportTargetCheck::Refused,
                                 why.message() + ". Please choose another name for the report."};
    };
    const HostPath file = HostPath::fromNative(path);
    HeldFolder folder;
    // Passes false for `create`, so asking about a target makes no folder.
    if (const Status held = holdReportFolder(file, projectPath, false, folder); !held.ok()) {
        if (held.code() == WriteLinkRefused || held.code() == OwnFolderIsLink)
            return refused(held);
        // A folder still to be made holds nothing; any other failure is the
        // report's own to tell when it is written.
        return {};
    }
    WriteTarget target;
    if (const Status located = target.locateIn(folder, file.fileName(), rule); !located.ok()) {
        if (located.code() == WriteLinkRefused || located.code() == WriteFolderRefused)
            return refused(located);
        return {};
    }
    const std::string quoted = "\"" + path + "\"";
    if (target.link().empty()) {
        if (!target.exists())
            return {};
        return {ReportTargetCheck::Ask,
                "The report file " + quoted + " already exists. Do you want to overwrite it?"};
    }
    // Under this rule the link itself gives way to the report, so the question names both the link
    // and the file that stays untouched. Under the other rule the report is written where the link
    // leads, and the questions below name that path instead.
    if (rule == LinkRule::AtItsName) {
        // Where the link leads as it was looked at: the very link replaced.
        const std::string &leadsTo = target.linkText();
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
