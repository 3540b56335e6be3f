/*
 * Checks the report that lists Lua for loops and plugins needing attention after a project
 * conversion. A small project view reads a sample project file, or is filled directly by a test,
 * and is handed to the checker. The checker first walks all scripts and then gives out the report
 * text, writes it beside the project or shows it. The HTML and the plain text form are tested on
 * the same project. Clock and time zone are fixed because both the heading and the report's file
 * name contain the local time.
 */
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/UserInteraction.h"
#include "scripting/conversion/CPMRHTMLLua50ToLua51Checker.h"
#include "project/screens/screens/ScreenFactory.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using Phase = pm::LuaConversionProject::ScreenPhase;

// 14 December 2025, 13:44:41 UTC.
constexpr std::int64_t kNow = 1765719881;

// The project as a converted project file holds it, read straight from the
// file: what the document will give the checker.
class ProjectFileView final : public pm::LuaConversionProject
{
public:
    // Fails only when the file cannot be loaded or has no DocumentData element; absent sections
    // simply leave their members empty. Each element entered must be left again, or the searches
    // that follow would run at the wrong depth. Screens and modules are appended, so one view
    // should load one file.
    bool Load(const std::string &path)
    {
        m_path = path;
        CXmlDocument doc;
        if (!doc.LoadFile(pm::HostPath::fromNative(path)) || !doc.FindNextElement("DocumentData"))
            return false;
        if (doc.FindNextChildElement("ProjectData") && doc.EnterElement()) {
            ReadEventsSection(doc, m_projectEvents);
            ReadActionPluginsSection(doc, m_plugins, nullptr);
            // A search for a child goes on from the current place. Rewinding lets the modules be
            // found wherever they stand in relation to the events and plugins.
            doc.RewindChildren();
            if (doc.FindNextChildElement("DependencyModules") && doc.EnterElement()) {
                while (doc.FindNextChildElement("Dependency") && doc.EnterElement()) {
                    pm::DependencyModuleScripts module;
                    ReadXmlString(doc, "Name", module.name);
                    ReadXmlString(doc, "DetectScript", module.detectScript);
                    ReadXmlString(doc, "InstallScript", module.installScript);
                    m_dependencies.push_back(module);
                    // Going back up to the list lets the loop condition find the next module.
                    doc.LeaveElement();
                }
                doc.LeaveElement();
            }
            doc.LeaveElement();
        }
        doc.RewindChildren();
        if (doc.FindNextChildElement("UninstallData") && doc.EnterElement()) {
            ReadEventsSection(doc, m_uninstallEvents);
            doc.LeaveElement();
        }
        // The order must match the values of ScreenPhase, since GetScreens uses the phase as an
        // index into the arrays filled here.
        const char *containers[6] = {"BeforeInstalling",   "WhileInstalling",   "AfterInstalling",
                                     "BeforeUninstalling", "WhileUninstalling", "AfterUninstalling"};
        for (int i = 0; i < 6; ++i) {
            doc.RewindChildren();
            // A container that is absent keeps its flag false. One that is present but empty, like
            // WhileInstalling in the sample, gets the flag and an empty list.
            if (!doc.FindNextChildElement(containers[i]) || !doc.EnterElement())
                continue;
            m_hasScreens[i] = true;
            while (doc.FindNextChildElement("Screen") && doc.EnterElement()) {
                // All screens are made with the same type, because only the name and the events
                // read below matter to the report.
                auto screen = CreateScreenOfType(100, 0);
                ReadXmlString(doc, "Name", screen->m_Name);
                ReadEventsSection(doc, screen->m_Events);
                m_screens[i].push_back(std::move(screen));
                doc.LeaveElement();
            }
            doc.LeaveElement();
        }
        return true;
    }

    std::string GetPathName() const override { return m_path; }
    const CBWEventList &GetProjectEvents() const override { return m_projectEvents; }
    const CBWEventList &GetUninstallEvents() const override { return m_uninstallEvents; }
    // Null stands for a container the file does not have, which differs from a container without
    // screens. The pointer refers to a member and is valid as long as the view lives.
    const CPMRScreenList *GetScreens(Phase phase) const override
    {
        const auto i = static_cast<int>(phase);
        return m_hasScreens[i] ? &m_screens[i] : nullptr;
    }
    std::vector<pm::DependencyModuleScripts> GetDependencyModules() const override { return m_dependencies; }
    const CActionPluginList &GetActionPlugins() const override { return m_plugins; }

    // Public so that a test can build a project in memory without going through a file.
    std::string m_path;
    CBWEventList m_projectEvents;
    CBWEventList m_uninstallEvents;
    CPMRScreenList m_screens[6];
    bool m_hasScreens[6] = {};
    std::vector<pm::DependencyModuleScripts> m_dependencies;
    CActionPluginList m_plugins;
};

// A converted project, written the way a Windows program writes it: 8-bit
// text with CR LF line ends, scripts included.
const char *const kProjectFile = R"(<?xml version="1.0" encoding="iso-8859-1"?>
<DocumentData>
<ProjectData>
<Events>
<Event><Name>Global Functions</Name><Args/><Script>function f(t)
	for k, v in t do
	end
end</Script></Event>
<Event><Name>On Startup</Name><Args/><Script>x = 1

for i, v in pairs(list) do -- a&lt;b &amp; "c"
end</Script></Event>
<Event><Name>On Shutdown</Name><Args/><Script>for i = 1, 3 do end</Script></Event>
</Events>
<ActionPlugins>
<Plugin><RelativePath>Tools\Old &amp; New.lmd</RelativePath><BuildConfigs><Cfg>All</Cfg></BuildConfigs></Plugin>
<Plugin>Plain.lmd</Plugin>
</ActionPlugins>
<DependencyModules>
<Dependency><Name>Runtime &amp; Tools</Name><DetectScript>for k in t do end</DetectScript><InstallScript></InstallScript></Dependency>
<Dependency><Name>Clean</Name><DetectScript>return true</DetectScript><InstallScript>x = 1</InstallScript></Dependency>
</DependencyModules>
</ProjectData>
<UninstallData>
<Events>
<Event><Name>On Startup</Name><Args/><Script>for n in names do Dialog.Message("Größe &#937;", n) end</Script></Event>
</Events>
</UninstallData>
<BeforeInstalling>
<Screen><Name>Welcome &lt;1&gt;</Name><Events>
<Event><Name>On Preload</Name><Args/><Script>for k in t do end</Script></Event>
<Event><Name></Name><Args/><Script>
for a in b do</Script></Event>
</Events></Screen>
<Screen><Name>Quiet</Name><Events/></Screen>
</BeforeInstalling>
<WhileInstalling/>
<AfterInstalling>
<Screen><Name>Done</Name><Events><Event><Name>On Ctrl Message</Name><Args/><Script>for i = 1, 2 do end</Script></Event></Events></Screen>
</AfterInstalling>
</DocumentData>
)";

// Expects bare line feeds: "a\nb" becomes "a\r\nb", but an existing CR LF would end up with two
// carriage returns.
std::string withCrLf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Members are built in this order and destroyed in reverse, so the time zone is set before
// anything else and restored last, and the folder outlives the view.
class LuaConversionCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.file("Conv Project.pmr");
        // The XML header declares an 8-bit encoding, so the umlaut and the sharp s must each be
        // one byte in the file. The Omega does not exist there and is therefore written as a
        // numeric reference, which is plain ASCII.
        pm::test::writeBytes(m_path, pm::utf8ToWindows1252(withCrLf(kProjectFile)));
        // A fatal failure here keeps the test bodies from running on an empty view.
        ASSERT_TRUE(m_view.Load(m_path));
    }

    pm::test::ScopedTimeZone m_utc{"UTC0"};
    pm::test::TempDir m_dir;
    std::string m_path;
    ProjectFileView m_view;
    pm::FixedClock m_clock{kNow};
};

TEST_F(LuaConversionCheck, HtmlReportOfAProjectFileWithCrLfLines)
{
    // Makes sure that the line numbers below are really counted over CR LF text, and not over text
    // that lost its carriage returns on loading.
    ASSERT_NE(m_view.m_projectEvents[0]->m_script.find("\r\n"), std::string::npos)
        << "the project file's scripts keep their CR LF";

    // The order matters: the text, the counts and the plugin list are results of CheckProject.
    CPMRHTMLLua50ToLua51Checker checker(&m_view, m_clock);
    checker.CheckProject();
    // One loop each comes from the global functions, the startup event, the uninstall event, the
    // preload event, the unnamed event and the detection script. The numeric loops add none, and
    // the two plugins are not part of this number.
    EXPECT_EQ(checker.GetFindingCount(), 6);
    EXPECT_TRUE(checker.HasFindings());
    // The sample writes one plugin with a RelativePath element and the other as bare text; both
    // forms have to yield a name.
    EXPECT_EQ(checker.GetLegacyPlugins(), (std::vector<std::string>{"Tools\\Old & New.lmd", "Plain.lmd"}));

    const std::string &report = checker.GetReportText();
    // The project's full path comes first, then the fixed time, 13:44:41 shown on a 12-hour clock.
    const std::string header = "<h1>Pellmoor 9 - Project Conversion Report</h1>\r\n<p>\r\n" + m_dir.path() +
                               "/Conv Project.pmr<br>\r\n14-Dec-25  01:44:41 PM\r\n\r\n<br>\r\n</p>\r\n";
    EXPECT_EQ(report.substr(0, header.size()), header);

    const std::string sections =
        "<h2>Global Functions</h2>\r\n"
        "<p><b>Global Functions:</b><br>\r\n[Line: 002] \tfor k, v in t do<br>\r\n</p>\r\n"
        "<hr><h2>Project Action Events</h2>\r\n"
        "<p><b>On Startup:</b><br>\r\n"
        "[Line: 003] for i, v in pairs(list) do -- a&lt;b &amp; &quot;c&quot;<br>\r\n</p>\r\n"
        "<hr><h2>Uninstall Action Events</h2>\r\n"
        "<p><b>On Startup:</b><br>\r\n"
        "[Line: 001] for n in names do Dialog.Message(&quot;Größe Ω&quot;, n) end<br>\r\n</p>\r\n"
        "<hr><h2>Project Screen Events</h2>\r\n<hr><h3>Before Installing</h3>\r\n"
        "<h3><i>Welcome &lt;1&gt;</i></h3>\r\n"
        "<p><b>On Preload:</b><br>\r\n[Line: 001] for k in t do end<br>\r\n</p>\r\n"
        "<p>[Line: 002] for a in b do<br>\r\n</p>\r\n"
        "<hr><h2>Dependencies</h2>\r\n<hr><h3>Runtime &amp; Tools</h3>\r\n"
        "<p><b>Detection Script</b><br>\r\n[Line: 001] for k in t do end<br>\r\n</p>\r\n"
        "\r\n<hr>\r\n<h2>Legacy Plugins</h2>\r\n";
    const std::size_t start = report.find("<h2>Global Functions</h2>");
    ASSERT_NE(start, std::string::npos) << report;
    EXPECT_EQ(report.substr(start, sections.size()), sections);
    const std::string ending = "<h3>Action Plugins</h3>\r\n<ul>\r\n<li>Tools\\Old &amp; New.lmd</li>\r\n"
                               "<li>Plain.lmd</li>\r\n</ul>\r\n\r\n";
    // Without this check a short report would make the subtraction below wrap around, and substr
    // would throw instead of giving a readable failure.
    ASSERT_GE(report.size(), ending.size());
    EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
    EXPECT_EQ(report.find("No instances of the old"), std::string::npos) << "there are findings";

    // The scope must be in place before ShowReport, so that opening the report is recorded and no
    // browser is started.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    ASSERT_TRUE(checker.ShowReport());
    // The name is the project's without its extension, then day-month-year and the time with
    // hyphens, as a colon is not allowed in Windows file names.
    const std::string reportPath = m_dir.path() + "/Conv Project_14-12-2025_13-44-41.html";
    EXPECT_EQ(interaction.openedDocuments, std::vector<std::string>{reportPath});
    const std::string bytes = pm::test::readBytes(reportPath);
    // The report text holds Unicode, but the file is 8-bit: the umlaut becomes F6, the sharp s DF,
    // and the Omega a reference. The literal is split because the "e" would otherwise be taken as
    // a further hex digit.
    EXPECT_NE(bytes.find("Dialog.Message(&quot;Gr\xF6\xDF" "e &#937;&quot;, n)"), std::string::npos)
        << "Windows-1252 bytes, and a reference for what it cannot hold";
    EXPECT_EQ(bytes.substr(0, 4), "<h1>") << "no byte-order mark, no html element";
}

TEST_F(LuaConversionCheck, TextReportOfTheSameProject)
{
    CPMRLua50ToLua51Checker checker(&m_view, m_clock);
    checker.CheckProject();
    const std::string &report = checker.GetReportText();
    // The date line has 22 characters, the two line breaks 4 and the word with its colon 13, 39 in
    // all.
    EXPECT_EQ(report.substr(0, 39), "14-Dec-25  01:44:41 PM\r\n\r\nIntroduction:");
    // Section and event share a name here, hence the repeated heading. The first tab separates the
    // number from the code and the second is the script's own indentation. Unlike the HTML form,
    // the number is not padded and the reason follows the line.
    EXPECT_NE(report.find("Project file: " + m_path + "\r\n\r\nGlobal Functions\r\nGlobal Functions\r\n"
                          "[Line: 2]\t\tfor k, v in t do (For loop syntax change)\r\n"),
              std::string::npos)
        << report;
    const std::string stars(39, '*');
    // Names appear unescaped in this form, so "<1>" keeps its angle brackets.
    EXPECT_NE(report.find("Before Installing\r\n\r\n" + stars + "\r\nWelcome <1>\r\n" + stars +
                          "\r\nOn Preload\r\n[Line: 1]\tfor k in t do end (For loop syntax change)\r\n"),
              std::string::npos)
        << report;
    // The project has two legacy plugins, yet the text ends with the last finding: only the HTML
    // form lists plugins.
    const std::string ending = "Runtime & Tools\r\nDetection Script\r\n"
                               "[Line: 1]\tfor k in t do end (For loop syntax change)\r\n";
    EXPECT_EQ(report.substr(report.size() - ending.size()), ending) << "no footer in the text form";

    ASSERT_TRUE(checker.WriteReport(false));
    EXPECT_TRUE(std::filesystem::exists(m_dir.path() + "/Conv Project_14-12-2025_13-44-41.txt"));
}

TEST(LuaConversionReports, AProjectFolderWhoseNameHoldsABackslashGetsTheReport)
{
    // This test has no fixture, so it sets the zone itself; the expected file name depends on it.
    pm::test::ScopedTimeZone utc{"UTC0"};
    pm::test::TempDir dir;
    std::filesystem::create_directories(dir.file("a\\b"));
    const std::string path = dir.file("a\\b/Conv Project.pmr");
    pm::test::writeBytes(path, pm::utf8ToWindows1252(withCrLf(kProjectFile)));
    ProjectFileView view;
    ASSERT_TRUE(view.Load(path));
    pm::FixedClock clock{kNow};
    CPMRLua50ToLua51Checker checker(&view, clock);
    checker.CheckProject();
    // Only the slash separates folder and file name. Were the backslash a separator too, the
    // report would be sought in a folder "b" inside "a".
    EXPECT_EQ(checker.GetReportPath(), dir.file("a\\b/Conv Project_14-12-2025_13-44-41.txt"));
    ASSERT_TRUE(checker.WriteReport(false));
    EXPECT_TRUE(std::filesystem::exists(dir.file("a\\b/Conv Project_14-12-2025_13-44-41.txt")))
        << "beside the project, in the folder named \"a\\b\"";
}

TEST(LuaConversionLines, OnlyGenericForLoopsAreReported)
{
    struct Row
    {
        const char *script;
        const char *findings;
        const char *why;
    };
    // The check looks at the text of one line at a time and does not parse Lua. A hit needs
    // lower-case "for" followed by a blank, " in " and "do" on the same line, which is why
    // comments and loops that already use pairs() are reported, while a loop split over two lines
    // is not. The line number counts empty lines: two lines before the loop give 3.
    const Row rows[] = {
        {"for x, y in my_table do", "[Line: 1]\tfor x, y in my_table do (For loop syntax change)\r\n",
         "the old loop"},
        {"for x, y in pairs(my_table) do", "[Line: 1]\tfor x, y in pairs(my_table) do (For loop syntax change)\r\n",
         "a loop that already uses pairs() is reported too"},
        {"for i = 1, 10 do", "", "a numeric loop has no ' in '"},
        {"x = 1\r\n\r\n    for k in t do", "[Line: 3]\t    for k in t do (For loop syntax change)\r\n",
         "indentation kept, empty lines counted"},
        {"-- for k in t do", "[Line: 1]\t-- for k in t do (For loop syntax change)\r\n", "comments are not told apart"},
        {"for\tk in t do", "", "a tab after for"},
        {"FOR k IN t DO", "", "capitals"},
        {"x = 1\ny = 2\nfor k in t do", "[Line: 3]\tfor k in t do (For loop syntax change)\r\n",
         "bare line feeds end lines as CR LF does"},
        {"for k in t\r\ndo", "", "a loop split over lines"},
        {"", "", "an empty script"},
    };
    for (const Row &row : rows) {
        // CheckScript works on the text it is given and needs no project. A new checker for each
        // row keeps results from one row out of the next.
        CPMRLua50ToLua51Checker checker(nullptr);
        EXPECT_EQ(checker.CheckScript(row.script), row.findings) << row.why;
    }

    CPMRHTMLLua50ToLua51Checker html(nullptr);
    // Numbers are padded to at least three digits and longer ones stay whole. The third argument,
    // the reason, does not appear in the HTML line.
    EXPECT_EQ(html.FormatFinding("x", 7, "m"), "[Line: 007] x<br>\r\n");
    EXPECT_EQ(html.FormatFinding("x", 1234, "m"), "[Line: 1234] x<br>\r\n");
}

TEST(LuaConversionReports, WhatIsWrittenDependsOnFindingsAndPlugins)
{
    const pm::test::ScopedTimeZone utc("UTC0");
    pm::FixedClock clock(kNow);
    pm::test::TempDir dir;

    struct Row
    {
        const char *script;
        std::vector<std::string> plugins;
        bool findings;
        bool noInstancesParagraph;
        bool legacyBlock;
        const char *why;
    };
    // The findings column is what HasFindings returns, and a legacy plugin alone is enough to make
    // it true. The paragraph that no loops were found therefore appears only together with a
    // plugin list; with nothing at all to report there is no such paragraph either.
    const Row rows[] = {
        {"x = 1", {}, false, false, false, "nothing to report"},
        {"x = 1", {"Old.lmd"}, true, true, true, "plugins alone: no sections, the paragraph, the block"},
        {"for k in t do end", {}, true, false, false, "findings alone end after the last section"},
    };
    for (const Row &row : rows) {
        ProjectFileView view;
        // No project file is created at this path; it only determines the folder and the name of
        // the report.
        view.m_path = dir.file("P.pmr");
        view.m_projectEvents.push_back(std::make_unique<CBWEvent>("On Startup", row.script, ""));
        for (const std::string &plugin : row.plugins) {
            view.m_plugins.push_back(std::make_unique<CActionPluginInfo>());
            view.m_plugins.back()->m_RelativePath = plugin;
        }
        CPMRHTMLLua50ToLua51Checker checker(&view, clock);
        checker.CheckProject();
        EXPECT_EQ(checker.HasFindings(), row.findings) << row.why;
        const std::string &report = checker.GetReportText();
        EXPECT_EQ(report.find("<p>No instances of the old <i>for loop</i> syntax were found.</p>\r\n") !=
                      std::string::npos,
                  row.noInstancesParagraph)
            << row.why;
        EXPECT_EQ(report.find("<h2>Legacy Plugins</h2>") != std::string::npos, row.legacyBlock) << row.why;
        // This condition fits the rows above, where findings without plugins can only be loops. A
        // row with both a loop and a plugin would need a column of its own for the section.
        EXPECT_EQ(report.find("<h2>Project Action Events</h2>") != std::string::npos,
                  row.findings && row.plugins.empty())
            << row.why;

        // A recorder for each row, so that the counts below cover a single call of ShowReport.
        pm::RecordingInteraction interaction;
        pm::ScopedUserInteraction scope(interaction);
        // Having nothing to report is a success as well: a message is shown in place of a
        // document.
        EXPECT_TRUE(checker.ShowReport()) << row.why;
        if (!row.findings) {
            ASSERT_EQ(interaction.messages.size(), 1u);
            EXPECT_EQ(interaction.messages[0].text, "No warnings have been found in the project.");
            EXPECT_EQ(interaction.messages[0].caption, "Nothing to Report!");
            EXPECT_TRUE(interaction.openedDocuments.empty());
        } else {
            EXPECT_EQ(interaction.openedDocuments.size(), 1u) << row.why;
        }
        // Rows share the clock and the project path, so their reports share a name. Removing the
        // file means that a later row cannot be satisfied by an earlier row's report.
        for (const std::string &opened : interaction.openedDocuments)
            std::filesystem::remove(opened);
    }

    // A report that cannot be written gives false and opens nothing; the
    // folder lies below a regular file, which fails for root too.
    pm::test::writeBytes(dir.file("blocker"), "a file");
    ProjectFileView view;
    view.m_path = dir.file("blocker") + "/P.pmr";
    view.m_projectEvents.push_back(std::make_unique<CBWEvent>("On Startup", "for k in t do end", ""));
    CPMRHTMLLua50ToLua51Checker checker(&view, clock);
    checker.CheckProject();
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    // The failed write has to stop the opening too, or the user would be sent to a document that
    // does not exist.
    EXPECT_FALSE(checker.ShowReport());
    EXPECT_TRUE(interaction.openedDocuments.empty());

    // A checker without a project accepts the call and produces nothing, not even the heading.
    CPMRHTMLLua50ToLua51Checker noDocument(nullptr, clock);
    noDocument.CheckProject();
    EXPECT_EQ(noDocument.GetReportText(), "");
    EXPECT_FALSE(noDocument.HasFindings());
}

} // namespace
