#pragma once

#include "scripting/conversion/CPMRLua50ToLua51Checker.h"

// The conversion report as HTML, the form the program shows. Every project
// text it inserts (paths, names, script lines, plugin paths) is escaped, and a
// character Windows-1252 cannot hold is written as "&#N;".
class CPMRHTMLLua50ToLua51Checker : public CPMRLua50ToLua51Checker
{
public:
    using CPMRLua50ToLua51Checker::CPMRLua50ToLua51Checker;

    std::string GetReportExtension() const override;
    std::string GetHeader() const override;
    std::string GetGlobalFunctionsHeading() const override;
    std::string GetProjectActionEventsHeading() const override;
    std::string GetProjectScreenEventsHeading() const override;
    std::string GetDependenciesHeading() const override;
    std::string GetUninstallScreenEventsHeading() const override;
    std::string GetUninstallActionEventsHeading() const override;
    std::string FormatPhaseHeading(std::string_view phase) const override;
    std::string FormatScreenHeading(std::string_view screen) const override;
    std::string FormatEventName(std::string_view event) const override;
    std::string FormatScriptName(std::string_view label) const override;
    std::string FormatDependencyHeading(std::string_view module) const override;
    std::string FormatBlock(std::string_view text) const override;
    std::string FormatFinding(std::string_view line, int number, std::string_view message) const override;
    std::string FormatFooter(const std::vector<std::string> &legacyPlugins) const override;
    std::string EncodeReport(std::string_view text) const override;
};
