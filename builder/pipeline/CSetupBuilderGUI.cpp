#include "builder/pipeline/CSetupBuilderGUI.h"


#include "foundation/process/ProgramHelpers.h"

void CSetupBuilderGUI::WriteLine(std::string_view line)
{
    if (m_ReportStatus) {
        if (m_OutputPane != nullptr && m_OutputPane->Exists())
            m_OutputPane->AppendLine(line);
        return;
    }
    // Collected lines spare the pane a repaint per line; from the 100th on
    // every line lets the windows breathe.
    m_LogText.append(line);
    m_LogText += "\r\n";
    if (++m_CollectedLines >= 100)
        PumpMessages();
}

bool CSetupBuilderGUI::IsCancelled()
{
    return StopRequested();
}

void CSetupBuilderGUI::PumpMessages()
{
    PumpPendingMessages();
}
