/*
 * Supplies the HTML pieces of the conversion report, while the base class checks the scripts and
 * decides which pieces appear and in what order. Each Format method escapes the project text it is
 * given, except FormatBlock, which receives finished markup. The pieces are joined as plain
 * strings, and EncodeReport converts the whole just before it is written.
 */
#include "scripting/conversion/CPMRHTMLLua50ToLua51Checker.h"

#include "foundation/text/CrtNumbers.h"
#include "scripting/conversion/HtmlText.h"

using pm::escapeHtmlText;

// The base class puts the dot in front of this when it builds the report's path.
std::string CPMRHTMLLua50ToLua51Checker::GetReportExtension() const
{
    return "html";
}

std::string CPMRHTMLLua50ToLua51Checker::GetHeader() const
{
    const std::string path = m_project ? m_project->GetPathName() : std::string("Unsaved Document");
    // The line ends that currentTimeLine brings along do not break a line in HTML, hence the <br>
    // after it.
    return "<h1>Pellmoor 9 - Project Conversion Report</h1>\r\n<p>\r\n" + escapeHtmlText(path) +
           "<br>\r\n" + currentTimeLine() +
           "<br>\r\n</p>\r\n\r\n<p>For the most part, your Pellmoor 7 and 8 projects will convert over "
           "automatically. However, there is one important change that was introduced to the Lua 5.1 "
           "scripting language used in Pellmoor 9. When using a <i>for loop</i> to iterate through a "
           "table, you must now use the <i>pairs()</i> function as part of your loop. The following "
           "example illustrates the change. More details can be found in the Help file.</p>\r\n\r\n<p>\r\n"
           "<b>Old Syntax</b><br>\r\n<code><pre>\r\nfor x, y in my_table do\r\n     Dialog.Message(x, y)"
           "\r\nend\r\n</pre></code>\r\n</p>\r\n\r\n<p>\r\n<b>New Syntax</b><br>\r\n<code><pre>\r\nfor x, y "
           "in pairs(my_table) do\r\n     Dialog.Message(x, y)\r\nend\r\n</pre></code>\r\n</p>\r\n\r\n<hr>"
           "\r\n<h2>Results of Project Analysis</h2>\r\n<p>The following conversion report will attempt to "
           "alert you to any instances of the old syntax. You'll want to look at each instance and update "
           "your script as needed.</p>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::GetGlobalFunctionsHeading() const
{
    return "<h2>Global Functions</h2>\r\n";
}

// This heading and the later section headings open with a <hr> that parts them from what precedes;
// the global functions come first in CheckProject and have no section before them.
std::string CPMRHTMLLua50ToLua51Checker::GetProjectActionEventsHeading() const
{
    return "<hr><h2>Project Action Events</h2>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::GetProjectScreenEventsHeading() const
{
    return "<hr><h2>Project Screen Events</h2>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::GetDependenciesHeading() const
{
    return "<hr><h2>Dependencies</h2>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::GetUninstallScreenEventsHeading() const
{
    return "<hr><h2>Uninstall Screen Events</h2>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::GetUninstallActionEventsHeading() const
{
    return "<hr><h2>Uninstall Action Events</h2>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::FormatPhaseHeading(std::string_view phase) const
{
    return "<hr><h3>" + escapeHtmlText(phase) + "</h3>\r\n";
}

// Screens and phases share the <h3> level, so the italics are what tells a screen's name from the
// phase above it.
std::string CPMRHTMLLua50ToLua51Checker::FormatScreenHeading(std::string_view screen) const
{
    return "<h3><i>" + escapeHtmlText(screen) + "</i></h3>\r\n";
}

// The result goes in front of the event's findings inside one block, so it ends with a line break
// and leaves the paragraph to FormatBlock.
std::string CPMRHTMLLua50ToLua51Checker::FormatEventName(std::string_view event) const
{
    return "<b>" + escapeHtmlText(event) + ":</b><br>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::FormatScriptName(std::string_view label) const
{
    return "<b>" + escapeHtmlText(label) + "</b><br>\r\n";
}

std::string CPMRHTMLLua50ToLua51Checker::FormatDependencyHeading(std::string_view module) const
{
    return "<hr><h3>" + escapeHtmlText(module) + "</h3>\r\n";
}

// Escaping here would turn the <b> and <br> tags of the finished findings into visible text.
std::string CPMRHTMLLua50ToLua51Checker::FormatBlock(std::string_view text) const
{
    // The text is report markup already; its project texts were escaped when
    // they were formatted.
    return "<p>" + std::string(text) + "</p>\r\n";
}

// The message is left out of the HTML form, since the header already explains the one kind of
// finding.
std::string CPMRHTMLLua50ToLua51Checker::FormatFinding(std::string_view line, int number,
                                                       std::string_view) const
{
    std::string digits = pm::formatInt(number);
    // Pads to three digits: 7 becomes "007", while 1234 stays as it is. The test also keeps the
    // unsigned 3 - size() from wrapping round.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return "[Line: " + digits + "] " + escapeHtmlText(line) + "<br>\r\n";
}

// Without legacy plugins there is no footer at all, so the sentence about no findings can appear
// only together with the plugin list.
std::string CPMRHTMLLua50ToLua51Checker::FormatFooter(const std::vector<std::string> &legacyPlugins) const
{
    if (legacyPlugins.empty())
        return {};
    std::string footer;
    // The count grows while the base class checks scripts, so the footer has to be made after the
    // last check.
    if (m_findingCount == 0)
        footer += "<p>No instances of the old <i>for loop</i> syntax were found.</p>\r\n";
    footer += "\r\n<hr>\r\n<h2>Legacy Plugins</h2>\r\n";
    footer += "<p>The project being imported contains plugins that are not compatible with Pellmoor 9. "
              "Plugins used in Pellmoor 7, or 8 were created with version 1 of the Brackwater Plugin SDK "
              "and are not supported in Pellmoor 9.</p>\r\n";
    footer += "<p>In order for your project to work you will have to obtain updated versions of the "
              "plugins listed below. Once you have the updated version of these plugins simply install "
              "them into the correct plugin directory and your project should work properly. If you have "
              "already installed versions of the listed plugins that were created using version 2 of the "
              "Brackwater Plugin SDK then no further action is necessary.</p>\r\n";
    footer += "<p>The following is a list of Action plugins that will need to be updated in order for "
              "your project to work:</p>\r\n";
    footer += "<h3>Action Plugins</h3>\r\n<ul>\r\n";
    for (const std::string &plugin : legacyPlugins)
        footer += "<li>" + escapeHtmlText(plugin) + "</li>\r\n";
    return footer + "</ul>\r\n\r\n";
}

// This has to come after the escaping; otherwise the "&" of each "&#N;" it writes would be escaped
// as well.
std::string CPMRHTMLLua50ToLua51Checker::EncodeReport(std::string_view text) const
{
    return pm::htmlToWindows1252(text);
}
