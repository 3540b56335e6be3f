/*
 * Turns an importer's callbacks into output lines and running counts, which ImportProject reads at
 * the end for its summary line.
 */
#include "project/shell/CPMR70ProjectImporterInterface.h"

#include "platform/UserInteraction.h"
#include "project/shell/OutputSink.h"

void CPMR70ProjectImporterInterface::Message(const std::string &text)
{
    m_output.AddLine(text);
}

void CPMR70ProjectImporterInterface::Error(const std::string &text)
{
    ++m_ErrorCount;
    // Goes through the virtual Message, so a derived class that overrides it receives these lines
    // too.
    Message("ERROR: " + text);
}

void CPMR70ProjectImporterInterface::Warning(const std::string &text)
{
    ++m_WarningCount;
    Message("WARNING: " + text);
}

int CPMR70ProjectImporterInterface::IsCancelled()
{
    pm::UserInteraction &ui = pm::userInteraction();
    ui.stayResponsive();
    if (ui.isCancelled())
        m_Cancelled = 1;
    return m_Cancelled;
}
