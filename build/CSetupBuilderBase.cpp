/*
 * Turns the reports of a setup build into counted, formatted lines. Warnings, errors, summary
 * lines and segment notices end in the virtual AddLine, which drops them here.
 */
#include "build/CSetupBuilderBase.h"

#include "foundation/text/CrtNumbers.h"

CSetupBuilderBase::CSetupBuilderBase(bool reportStatus) : m_ReportStatus(reportStatus) {}

CSetupBuilderBase::~CSetupBuilderBase() = default;

void CSetupBuilderBase::AddLine(std::string_view) {}

void CSetupBuilderBase::Warning(std::string_view text, int code)
{
    // Counted before the line goes out, so an AddLine override already sees the new total.
    ++m_WarningCount;
    AddLine("Warning " + pm::formatInt(code) + ": " + std::string(text));
}

void CSetupBuilderBase::Error(std::string_view text, int code)
{
    ++m_ErrorCount;
    AddLine("Error " + pm::formatInt(code) + ": " + std::string(text));
}

bool CSetupBuilderBase::IsCancelled()
{
    return false;
}

void CSetupBuilderBase::PumpMessages() {}

void CSetupBuilderBase::SetProgressRange(int) {}

void CSetupBuilderBase::StepProgress() {}

void CSetupBuilderBase::AddSummaryLine(std::string_view line)
{
    AddLine(line);
}

void CSetupBuilderBase::AddSegmentCreated(std::string_view fileName)
{
    AddLine("> Setup segment created: " + std::string(fileName));
    // Kept even when AddLine discards the line.
    m_CreatedFiles.emplace_back(fileName);
}
