#include "builder/pipeline/SetupBuilderUnattended.h"

#include "document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"

#include <fcntl.h>
#include <unistd.h>

SetupBuilderUnattended::SetupBuilderUnattended() : CSetupBuilderBase(true) {}

void SetupBuilderUnattended::Configure(const pm::DesignApplication &application,
                                       CDesignDoc *document)
{
    m_Echo = application.m_standardOutput ? 1 : 0;
    m_LogOn = application.m_logFile.empty() ? 0 : 1;
    m_LogPath = application.m_logFile;
    SetDocument(document);
}

void SetupBuilderUnattended::AddLine(std::string_view line)
{
    if (m_Echo != 0 && m_Output != nullptr) {
        // Written as it stands: a "%" in a line is no format.
        std::fwrite(line.data(), 1, line.size(), m_Output);
        std::fwrite("\r\n", 1, 2, m_Output);
        std::fflush(m_Output);
    }
    if (m_LogOn == 0)
        return;
    // The log is opened for each line and only ever appended to, so several
    // runs naming one log file keep adding to it.
    const int fd = ::open(m_LogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_LogOn = 0;
        return;
    }
    std::string text(line);
    text += "\r\n";
    const char *data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

bool SetupBuilderUnattended::IsCancelled()
{
    return m_Document != nullptr && m_Document->IsBuilding() == 0;
}
