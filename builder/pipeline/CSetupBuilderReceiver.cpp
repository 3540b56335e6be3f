/*
 * Passes text from either output stream to the builder as log lines and refuses it once the build
 * is cancelled; with no builder, text is dropped but still accepted.
 */
#include "builder/pipeline/CSetupBuilderReceiver.h"

#include "builder/pipeline/BuildReporter.h"

bool CSetupBuilderReceiver::OnStdout(std::string_view text)
{
    if (m_Builder == nullptr)
        return true;
    if (m_Builder->IsCancelled())
        return false;
    m_Builder->AddLine(text);
    return true;
}

bool CSetupBuilderReceiver::OnStderr(std::string_view text)
{
    return OnStdout(text);
}

bool CSetupBuilderReceiver::IsCancelled()
{
    return m_Builder != nullptr && m_Builder->IsCancelled();
}

void CSetupBuilderReceiver::PumpMessages()
{
    if (m_Builder != nullptr)
        m_Builder->PumpMessages();
}
