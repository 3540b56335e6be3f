#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns the open project into a setup executable. The steps report through the
// virtual sinks below; the variants send the lines to the Output pane, to
// standard output and a log file, or to the publish wizard. Every sink of the
// base does nothing but count and format.
class CSetupBuilderBase
{
public:
    explicit CSetupBuilderBase(bool reportStatus = false);
    virtual ~CSetupBuilderBase();
    CSetupBuilderBase(const CSetupBuilderBase &) = delete;
    CSetupBuilderBase &operator=(const CSetupBuilderBase &) = delete;

    virtual void AddLine(std::string_view line);
    // Counts the warning and writes "Warning %d: %s".
    virtual void Warning(std::string_view text, int code);
    // Counts the error and writes "Error %d: %s".
    virtual void Error(std::string_view text, int code);
    virtual bool IsCancelled();
    virtual void PumpMessages();
    virtual void SetProgressRange(int steps);
    virtual void StepProgress();
    virtual void AddSummaryLine(std::string_view line);
    // Writes "> Setup segment created: %s" and remembers the name.
    virtual void AddSegmentCreated(std::string_view fileName);

    std::string GetLogText() const { return m_LogText; }
    int GetErrorCount() const { return m_ErrorCount; }
    int GetWarningCount() const { return m_WarningCount; }
    bool GetReportStatus() const { return m_ReportStatus; }
    const std::vector<std::string> &GetCreatedFiles() const { return m_CreatedFiles; }

protected:
    int m_WarningCount = 0;
    int m_ErrorCount = 0;
    std::vector<std::string> m_HeaderFiles;
    std::vector<std::string> m_CreatedFiles;
    std::string m_TempBuildFolder;
    bool m_ReportStatus = false;
    std::string m_LogText;
    std::int32_t m_CollectedLines = 0;
};
