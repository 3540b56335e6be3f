#include "builder/pipeline/CSetupBuilderWizard.h"

#include "foundation/process/ProgramHelpers.h"
#include "foundation/text/CrtNumbers.h"

void CSetupBuilderWizard::AddLine(std::string_view line)
{
    if (m_LogWindow == nullptr || !m_LogWindow->Exists())
        return;
    if (m_ReportStatus) {
        m_LogWindow->AppendLine(line);
    } else {
        m_LogText.append(line);
        m_LogText += "\r\n";
        if (++m_CollectedLines >= 100)
            PumpMessages();
    }
    m_LastLine = std::string(line);
    if (!m_InEntry)
        ++m_OrdinaryLines;
}

void CSetupBuilderWizard::AddEntry(std::string &text, std::uint64_t &headed,
                                   const std::string &heading, std::string_view entry)
{
    // A step that reports several warnings or errors names itself once.
    if (headed != m_OrdinaryLines) {
        text += heading;
        text += "\r\n";
        headed = m_OrdinaryLines;
    }
    text.append(entry);
    text += "\r\n";
}

void CSetupBuilderWizard::Warning(std::string_view text, int code)
{
    const std::string previous = m_LastLine;
    m_InEntry = true;
    CSetupBuilderBase::Warning(text, code);
    m_InEntry = false;
    AddEntry(m_WarningsText, m_WarningsHeaded, previous,
             "Warning " + pm::formatInt(code) + ": " + std::string(text));
    m_LastLine = previous;
}

void CSetupBuilderWizard::Error(std::string_view text, int code)
{
    const std::string previous = m_LastLine;
    m_InEntry = true;
    CSetupBuilderBase::Error(text, code);
    m_InEntry = false;
    AddEntry(m_ErrorsText, m_ErrorsHeaded, previous,
             "Error " + pm::formatInt(code) + ": " + std::string(text));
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
    m_SummaryText.append(line);
    m_SummaryText += "\r\n";
}
