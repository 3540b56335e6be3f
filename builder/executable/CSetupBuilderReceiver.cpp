#include "builder/executable/CSetupBuilderReceiver.h"

#include "builder/BuildReporter.h"

bool CSetupBuilderReceiver::OnStdout(std::string_view text)
{
    if (m_Reporter == nullptr)
        return true;
    if (m_Reporter->IsCancelled())
        return false;
    // A line break within a line would be shown as a control character:
    // the tool's lines are the log's lines.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_Reporter->AddLine(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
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
