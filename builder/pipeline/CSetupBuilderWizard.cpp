/*
 * Shows the log and progress in windows, or collects the log as text when status is not reported.
 * WriteLine remembers the last line it took, and Warning and Error store it ahead of their own
 * text as context. Collected lines and skipped pumps share one counter.
 */
#include "builder/pipeline/CSetupBuilderWizard.h"

#include "foundation/process/ProgramHelpers.h"
#include "foundation/text/CrtNumbers.h"

void CSetupBuilderWizard::WriteLine(std::string_view line)
{
    // Without a live window the line is not collected either, and m_LastLine stays as it was.
    if (m_LogWindow == nullptr || !m_LogWindow->Exists())
        return;
    if (m_ReportStatus) {
        m_LogWindow->AppendLine(line);
    } else {
        m_LogText.append(line);
        m_LogText += "\r\n";
        // Skipped pumps count too: after 60 lines and 40 skipped calls, the next line or call
        // pumps.
        if (++m_CollectedLines >= 100)
            PumpMessages();
    }
    m_LastLine = std::string(line);
}

void CSetupBuilderWizard::Warning(std::string_view text, int code)
{
    const std::string previous = m_LastLine;
    CSetupBuilderBase::Warning(text, code);
    m_WarningsText += previous + "\r\nWarning " + pm::formatInt(code) + ": " +
                      pm::lineShown(text) + "\r\n";
    // Undoes any change the base call made through WriteLine, so consecutive warnings carry the
    // same preceding line.
    m_LastLine = previous;
}

void CSetupBuilderWizard::Error(std::string_view text, int code)
{
    const std::string previous = m_LastLine;
    CSetupBuilderBase::Error(text, code);
    m_ErrorsText += previous + "\r\nError " + pm::formatInt(code) + ": " + pm::lineShown(text) +
                    "\r\n";
    m_LastLine = previous;
}

bool CSetupBuilderWizard::IsCancelled()
{
    return (m_CancelFlag != nullptr && *m_CancelFlag != 0) || StopRequested();
}

void CSetupBuilderWizard::PumpMessages()
{
    // Without status reporting only one call in 101 pumps.
    if (!m_ReportStatus && m_CollectedLines < 100) {
        ++m_CollectedLines;
        return;
    }
    m_CollectedLines = 0;
    PumpPendingMessages();
}

void CSetupBuilderWizard::SetProgressRange(int steps)
{
    if (m_ProgressWindow != nullptr && m_ProgressWindow->Exists())
        m_ProgressWindow->SetRange(steps);
}

void CSetupBuilderWizard::StepProgress()
{
    if (m_ReportStatus && m_ProgressWindow != nullptr && m_ProgressWindow->Exists())
        m_ProgressWindow->StepIt();
}

void CSetupBuilderWizard::AddSummaryLine(std::string_view line)
{
    CSetupBuilderBase::AddSummaryLine(line);
    // Kept whether or not a window exists.
    m_SummaryText.append(pm::lineShown(line));
    m_SummaryText += "\r\n";
}
