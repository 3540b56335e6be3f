/*
 * Searches a project's scripts for generic for loops and gathers the matching lines into a report.
 * CheckProject walks events, screens and dependencies, and each level below it returns an empty
 * string when nothing was found, which is how the level above knows to leave out a heading. The
 * virtual Get and Format methods give the report its form, here plain text, so a subclass can
 * change the form without touching the walk. CheckProject fills m_reportText and WriteReport saves
 * it, so they must be called in that order.
 */
#include "scripting/conversion/CPMRLua50ToLua51Checker.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/TextCodec.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace {

using Phase = pm::LuaConversionProject::ScreenPhase;

// CheckProject looks the event up by this name and checkEvents leaves it out by the same name, so
// both must use this one constant.
constexpr const char *kGlobalFunctions = "Global Functions";
constexpr const char *kFindingMessage = "For loop syntax change";

// The lines of a script, numbered from 1, empty ones kept and nothing
// trimmed. A line ends at CR LF, and at a lone LF too, so that a script saved
// with bare line feeds still counts its lines.
template <class Visit>
void forEachLine(std::string_view script, Visit visit)
{
    // "a\r\n\r\nb" is visited as 1 "a", 2 "" and 3 "b". The lines are views into the script, so
    // visit must copy what it wants to keep.
    int number = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = script.find('\n', start);
        std::string_view line = script.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                 : end - start);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line, ++number);
        if (end == std::string_view::npos)
            break;
        // When the script ends with a line feed, start now equals its length, and one last empty
        // line is visited before the loop ends.
        start = end + 1;
    }
}

// "for ", then " in " at or after it, then " do" at or after that: the shape
// of a generic for loop, whatever follows "in".
bool isGenericForLoop(std::string_view line)
{
    // Looking only at the first "for " is enough: if a later one had " in " and " do" behind it,
    // so would the first.
    const std::size_t forAt = line.find("for ");
    if (forAt == std::string_view::npos)
        return false;
    // In "for x, y in my_table do" the parts stand at 0, 8 and 20, which is a match. "for i = 1,
    // 10 do" has no " in " and is passed over.
    const std::size_t inAt = line.find(" in ", forAt);
    return inAt != std::string_view::npos && line.find(" do", inAt) != std::string_view::npos;
}

} // namespace

// Both pointers may be null. Without a project CheckProject leaves the report empty, and without a
// sink WriteReport uses a file sink of its own.
CPMRLua50ToLua51Checker::CPMRLua50ToLua51Checker(const pm::LuaConversionProject *project,
                                                 const pm::Clock &clock, pm::ReportSink *sink)
    : m_project(project), m_clock(clock), m_sink(sink)
{
}

// The pattern carries two line ends itself, which gives the plain header its blank line after the
// time. The hour is on the twelve-hour clock, so 14:05:09 reads 02:05:09 PM.
std::string CPMRLua50ToLua51Checker::currentTimeLine() const
{
    return pm::formatEnglishTime(pm::toLocalTime(m_clock.now()), "%d-%b-%y  %I:%M:%S %p\r\n\r\n");
}

// An empty result means that no line matched, and the callers rely on that to drop names and
// headings. A line is counted once, however many loops stand on it.
std::string CPMRLua50ToLua51Checker::CheckScript(std::string_view script)
{
    if (script.empty())
        return {};
    std::string result;
    forEachLine(script, [&](std::string_view line, int number) {
        if (!isGenericForLoop(line))
            return;
        CountFinding();
        result += FormatFinding(line, number, kFindingMessage);
    });
    return result;
}

std::string CPMRLua50ToLua51Checker::CheckEvent(const CBWEvent &event)
{
    std::string result = CheckScript(event.m_script);
    if (result.empty())
        return result;
    // An event without a name still has its findings reported, just with no name line above them.
    if (!event.m_name.empty())
        result = FormatEventName(event.m_name) + result;
    return FormatBlock(result);
}

// Each script gets its own block under its label, detection before installation. The module's
// heading is put in front last, once it is known that at least one of the two has findings.
std::string CPMRLua50ToLua51Checker::CheckDependency(const pm::DependencyModuleScripts &dependency)
{
    std::string result;
    if (!dependency.detectScript.empty()) {
        const std::string part = CheckScript(dependency.detectScript);
        if (!part.empty())
            result = FormatBlock(FormatScriptName("Detection Script") + part);
    }
    if (!dependency.installScript.empty()) {
        const std::string part = CheckScript(dependency.installScript);
        if (!part.empty())
            result += FormatBlock(FormatScriptName("Installation Script") + part);
    }
    if (!result.empty())
        result = FormatDependencyHeading(dependency.name) + result;
    return result;
}

// The events are dereferenced without a test, so the screen's list must hold no null entries.
std::string CPMRLua50ToLua51Checker::CheckScreen(const CPMRScreenBase &screen)
{
    std::string result;
    for (const auto &event : screen.m_Events)
        result += CheckEvent(*event);
    if (!result.empty())
        result = FormatScreenHeading(screen.m_Name) + result;
    return result;
}

// A null list counts as one without findings; the screens inside it must not be null.
std::string CPMRLua50ToLua51Checker::CheckScreenList(const CPMRScreenList *screens)
{
    std::string result;
    if (!screens)
        return result;
    for (const auto &screen : *screens)
        result += CheckScreen(*screen);
    return result;
}

std::string CPMRLua50ToLua51Checker::checkEvents(const CBWEventList &events)
{
    std::string section;
    for (const auto &event : events) {
        // CheckProject reports the project's global functions under their own heading. Without
        // this test their findings would appear and be counted a second time.
        if (!pm::equalsNoCase(event->m_name, kGlobalFunctions))
            section += CheckEvent(*event);
    }
    return section;
}

// phases[i] and names[i] belong together, so the two arrays must keep the same order. m_project
// must not be null here, which CheckProject has tested before it calls.
std::string CPMRLua50ToLua51Checker::checkPhases(const Phase (&phases)[3], const char *const (&names)[3])
{
    std::string section;
    for (int i = 0; i < 3; ++i) {
        const CPMRScreenList *screens = m_project->GetScreens(phases[i]);
        if (!screens || screens->empty())
            continue;
        const std::string part = CheckScreenList(screens);
        // A phase whose screens have no findings gets no heading: with loops only in the second
        // phase, the section holds just names[1] and its part.
        if (!part.empty())
            section += FormatPhaseHeading(names[i]) + part;
    }
    return section;
}

void CPMRLua50ToLua51Checker::CheckProject()
{
    // Both are cleared before the null test, so a run without a project leaves no text or plugins
    // from an earlier one.
    m_legacyPlugins.clear();
    m_reportText.clear();
    if (!m_project)
        return;
    m_reportText = GetHeader();
    for (const auto &plugin : m_project->GetActionPlugins())
        m_legacyPlugins.push_back(plugin->m_RelativePath);

    // FindEvent may return null, in which case the project has no such event and the section is
    // left out.
    if (const CBWEvent *global = FindEvent(m_project->GetProjectEvents(), kGlobalFunctions)) {
        const std::string section = CheckEvent(*global);
        if (!section.empty())
            m_reportText += GetGlobalFunctionsHeading() + section;
    }
    // The section is built first and its heading added only when it is not empty; the sections
    // below follow the same pattern.
    if (const std::string section = checkEvents(m_project->GetProjectEvents()); !section.empty())
        m_reportText += GetProjectActionEventsHeading() + section;
    if (const std::string section = checkEvents(m_project->GetUninstallEvents()); !section.empty())
        m_reportText += GetUninstallActionEventsHeading() + section;

    static const Phase installPhases[3] = {Phase::BeforeInstalling, Phase::WhileInstalling,
                                           Phase::AfterInstalling};
    static const char *const installNames[3] = {"Before Installing", "While Installing",
                                                "After Installing"};
    if (const std::string section = checkPhases(installPhases, installNames); !section.empty())
        m_reportText += GetProjectScreenEventsHeading() + section;
    static const Phase uninstallPhases[3] = {Phase::BeforeUninstalling, Phase::WhileUninstalling,
                                             Phase::AfterUninstalling};
    static const char *const uninstallNames[3] = {"Before Uninstalling", "While Uninstalling",
                                                  "After Uninstalling"};
    if (const std::string section = checkPhases(uninstallPhases, uninstallNames); !section.empty())
        m_reportText += GetUninstallScreenEventsHeading() + section;

    // The modules' parts are gathered apart from the report, so that the heading can go in front
    // of them only if there are any.
    std::string dependencies;
    for (const auto &dependency : m_project->GetDependencyModules())
        dependencies += CheckDependency(dependency);
    if (!dependencies.empty())
        m_reportText += GetDependenciesHeading() + dependencies;

    // The footer comes last because an override may use the finding count, which is complete only
    // after all the checks above.
    m_reportText += FormatFooter(m_legacyPlugins);
}

// With nothing to report a message is shown and no file is written, yet the result is true; false
// means that the write failed.
bool CPMRLua50ToLua51Checker::WriteReport(bool open)
{
    if (!HasFindings()) {
        pm::userInteraction().showMessage("No warnings have been found in the project.",
                                          "Nothing to Report!", pm::MessageIcon::Warning);
        return true;
    }
    // The file sink lives until the method returns, so the reference below stays valid for both
    // write and open.
    pm::FileReportSink files;
    pm::ReportSink &sink = m_sink ? *m_sink : files;
    // The path holds the time to the second and is therefore made once. A second call for open
    // could name a file that was never written.
    const std::string path = GetReportPath();
    // The text is converted only here, so m_reportText itself keeps the encoding it was built in.
    if (!sink.write(path, EncodeReport(m_reportText)).ok())
        return false;
    if (open)
        sink.open(path);
    return true;
}

std::string CPMRLua50ToLua51Checker::GetReportPath() const
{
    // The time is written with hyphens because Windows allows no colon in a file name.
    const std::string time = pm::formatEnglishTime(pm::toLocalTime(m_clock.now()), "%d-%m-%Y_%H-%M-%S");
    // GetReportExtension is virtual, so a subclass changes the ending without building the path
    // again.
    return (pm::HostPath::fromNative(GetReportFolder())
            / (GetProjectName() + "_" + time + "." + GetReportExtension()))
        .native();
}

std::string CPMRLua50ToLua51Checker::GetReportFolder() const
{
    const pm::HostPath folder =
        pm::HostPath::fromNative(m_project ? m_project->GetPathName() : std::string()).folder();
    // Without a document, or for a project never saved, the report goes to
    // the user's documents rather than the current folder.
    if (folder.empty())
        return CDirectoryManager::RootsFromEnvironment().documentsFolder;
    return folder.native();
}

// A path with no "/" in it, which includes the empty path of a null project, gives the fixed name,
// so the report's file name is never without a first part.
std::string CPMRLua50ToLua51Checker::GetProjectName() const
{
    const pm::HostPath path =
        pm::HostPath::fromNative(m_project ? m_project->GetPathName() : std::string());
    if (path.native().find('/') == std::string::npos)
        return "Unsaved";
    return std::string(path.title());
}

std::string CPMRLua50ToLua51Checker::GetReportExtension() const
{
    return "txt";
}

std::string CPMRLua50ToLua51Checker::GetHeader() const
{
    std::string header = currentTimeLine();
    header +=
        "Introduction:\r\n\r\nThe syntax used to iterate over a table has changed in Lua 5.1 and Pellmoor 9. "
        "In Lua 5.0, and previous versions of Pellmoor, the following syntax was used:\r\n\r\nfor x, y in "
        "my_table do\r\n\tDialog.Message(x, y)\r\nend\r\n\r\nStarting with Lua 5.1 and Pellmoor 9 this "
        "syntax is not longer supported and the built-in pairs() function needs to be used:\r\n\r\nfor x, "
        "y in pairs(my_table) do\r\n\tDialog.Message(x, y)\r\nend\r\n\r\nThis conversion report will "
        "attempt to catch any instances of the old Lua 5.0 style for loop.\r\n\r\nAnalysis:\r\n\r\n";
    header += "Analyzing project file for possible Lua 5.1 syntax warnings.\r\n";
    // A null project and one with an empty path end up the same here, under "Unsaved Document".
    const std::string path = m_project ? m_project->GetPathName() : std::string();
    if (!path.empty())
        header += "Project file: " + path + "\r\n\r\n";
    else
        header += "Unsaved Document\r\n\r\n";
    return header;
}

std::string CPMRLua50ToLua51Checker::GetGlobalFunctionsHeading() const
{
    return "Global Functions\r\n";
}

std::string CPMRLua50ToLua51Checker::GetProjectActionEventsHeading() const
{
    return "Project Action Events\r\n";
}

std::string CPMRLua50ToLua51Checker::GetProjectScreenEventsHeading() const
{
    return "Project Screen Events\r\n";
}

std::string CPMRLua50ToLua51Checker::GetDependenciesHeading() const
{
    return "Dependencies\r\n";
}

std::string CPMRLua50ToLua51Checker::GetUninstallScreenEventsHeading() const
{
    return "Uninstall Screen Events\r\n";
}

std::string CPMRLua50ToLua51Checker::GetUninstallActionEventsHeading() const
{
    return "Uninstall Action Events\r\n";
}

std::string CPMRLua50ToLua51Checker::FormatPhaseHeading(std::string_view phase) const
{
    return std::string(phase) + "\r\n";
}

// The name stands between two rows of 39 stars, with an empty line above the first.
std::string CPMRLua50ToLua51Checker::FormatScreenHeading(std::string_view screen) const
{
    const std::string stars(39, '*');
    return "\r\n" + stars + "\r\n" + std::string(screen) + "\r\n" + stars + "\r\n";
}

std::string CPMRLua50ToLua51Checker::FormatEventName(std::string_view event) const
{
    return std::string(event) + "\r\n";
}

std::string CPMRLua50ToLua51Checker::FormatScriptName(std::string_view label) const
{
    return std::string(label) + "\r\n";
}

std::string CPMRLua50ToLua51Checker::FormatDependencyHeading(std::string_view module) const
{
    return std::string(module) + "\r\n";
}

// Plain text needs nothing around a block; the method is there for forms that wrap one, such as a
// paragraph in HTML.
std::string CPMRLua50ToLua51Checker::FormatBlock(std::string_view text) const
{
    return std::string(text);
}

std::string CPMRLua50ToLua51Checker::FormatFinding(std::string_view line, int number,
                                                   std::string_view message) const
{
    return "[Line: " + pm::formatInt(number) + "]\t" + std::string(line) + " (" + std::string(message) +
           ")\r\n";
}

// The plain form has no footer, so the plugin paths that CheckProject collects do not appear in
// it.
std::string CPMRLua50ToLua51Checker::FormatFooter(const std::vector<std::string> &) const
{
    return {};
}

std::string CPMRLua50ToLua51Checker::EncodeReport(std::string_view text) const
{
    return pm::utf8ToWindows1252(text);
}
