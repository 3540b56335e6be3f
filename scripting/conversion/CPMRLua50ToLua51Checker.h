#pragma once

#include "platform/Clock.h"
#include "scripting/conversion/LuaConversionProject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBWEvent;
class CPMRScreenBase;

// Looks through every Lua script of a project converted from a previous
// version for generic for loops written the Lua 5.0 way ("for k, v in t do",
// which Lua 5.1 needs as "for k, v in pairs(t) do"), lists the project's
// action plugins (all made for the previous plugin interface), and writes a
// conversion report. This is the plain-text report; the HTML one derives from
// it and only changes the texts the formatting operations give.
class CPMRLua50ToLua51Checker
{
public:
    // `project` is null when there is no document. Dates come from `clock`;
    // the report goes to `sink` (the file system and the desktop when null).
    explicit CPMRLua50ToLua51Checker(const pm::LuaConversionProject *project,
                                     const pm::Clock &clock = pm::systemClock(),
                                     pm::ReportSink *sink = nullptr);
    virtual ~CPMRLua50ToLua51Checker() = default;
    CPMRLua50ToLua51Checker(const CPMRLua50ToLua51Checker &) = delete;
    CPMRLua50ToLua51Checker &operator=(const CPMRLua50ToLua51Checker &) = delete;

    // Rebuilds the report text and the legacy plugin list.
    void CheckProject();
    bool HasFindings() const { return m_findingCount != 0 || !m_legacyPlugins.empty(); }
    // Writes the report beside the project (Windows-1252 bytes) and, with
    // `open`, shows it. Without findings it only says so and gives true;
    // false when the file cannot be written.
    bool WriteReport(bool open);
    bool ShowReport() { return WriteReport(true); }

    std::string CheckEvent(const CBWEvent &event);
    std::string CheckScript(std::string_view script);
    std::string CheckDependency(const pm::DependencyModuleScripts &dependency);
    std::string CheckScreen(const CPMRScreenBase &screen);
    std::string CheckScreenList(const CPMRScreenList *screens);

    const std::string &GetReportText() const { return m_reportText; }
    std::int32_t GetFindingCount() const { return m_findingCount; }
    const std::vector<std::string> &GetLegacyPlugins() const { return m_legacyPlugins; }

    virtual void CountFinding() { ++m_findingCount; }
    virtual std::string GetReportPath() const;
    virtual std::string GetReportFolder() const;
    virtual std::string GetProjectName() const;
    virtual std::string GetReportExtension() const;
    virtual std::string GetHeader() const;
    virtual std::string GetGlobalFunctionsHeading() const;
    virtual std::string GetProjectActionEventsHeading() const;
    virtual std::string GetProjectScreenEventsHeading() const;
    virtual std::string GetDependenciesHeading() const;
    virtual std::string GetUninstallScreenEventsHeading() const;
    virtual std::string GetUninstallActionEventsHeading() const;
    virtual std::string FormatPhaseHeading(std::string_view phase) const;
    virtual std::string FormatScreenHeading(std::string_view screen) const;
    virtual std::string FormatEventName(std::string_view event) const;
    virtual std::string FormatScriptName(std::string_view label) const;
    virtual std::string FormatDependencyHeading(std::string_view module) const;
    virtual std::string FormatBlock(std::string_view text) const;
    virtual std::string FormatFinding(std::string_view line, int number, std::string_view message) const;
    virtual std::string FormatFooter(const std::vector<std::string> &legacyPlugins) const;
    // The report's bytes: Windows-1252, a character it cannot hold becomes "?".
    virtual std::string EncodeReport(std::string_view text) const;

protected:
    // "14-Dec-26  01:24:41 PM\r\n\r\n" for now.
    std::string currentTimeLine() const;

    const pm::LuaConversionProject *m_project;
    const pm::Clock &m_clock;
    pm::ReportSink *m_sink;
    std::string m_reportText;
    std::int32_t m_findingCount = 0;
    std::vector<std::string> m_legacyPlugins;

private:
    // The section of one event list, "Global Functions" left out.
    std::string checkEvents(const CBWEventList &events);
    std::string checkPhases(const pm::LuaConversionProject::ScreenPhase (&phases)[3],
                            const char *const (&names)[3]);
};
