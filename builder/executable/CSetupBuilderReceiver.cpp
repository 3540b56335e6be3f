#include "builder/executable/CSetupBuilderReceiver.h"

#include "builder/BuildReporter.h"

bool CSetupBuilderReceiver::OnStdout(std::string_view text)
{
    if (m_Reporter == nullptr)
        return true;
    if (m_Reporter->IsCancelled())
        return false;
    m_Reporter->AddLine(text);
    return true;
}

bool CSetupBuilderReceiver::OnStderr(std::string_view text)
{
    return OnStdout(text);
}

bool CSetupBuilderReceiver::IsCancelled()
{
    return m_Reporter != nullptr && m_Reporter->IsCancelled();
}

void CSetupBuilderReceiver::PumpMessages()
{
    if (m_Reporter != nullptr)
        m_Reporter->PumpMessages();
}
