#include "builder/pipeline/SetupBuilderUnattended.h"

#include "project/shell/DesignApplication.h"

#include "platform/HostFile.h"
#include "platform/StopSignals.h"
#include "platform/WriteTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SetupBuilderUnattended::SetupBuilderUnattended() : CSetupBuilderBase(true) {}

void SetupBuilderUnattended::Configure(const pm::DesignApplication &application)
{
    m_Echo = application.m_standardOutput ? 1 : 0;
    m_LogOn = application.m_logFile.empty() ? 0 : 1;
    m_LogPath = application.m_logFile.native();
}

void SetupBuilderUnattended::WriteLine(std::string_view line)
{
    std::string echoFailure;
    if (m_Echo != 0 && m_Output != nullptr) {
        errno = 0;
        // Written as it stands: a "%" in a line is no format.
        std::fwrite(line.data(), 1, line.size(), m_Output);
        std::fwrite("\r\n", 1, 2, m_Output);
        // Standard output that takes no more lines is given up; the build
        // goes on, and its log still gets every one. A reader that went away
        // (`| head`) wanted no more; any other failure (a full device) is
        // told, as a log that cannot be written is, once this line is in
        // the log.
        if (std::fflush(m_Output) != 0 || std::ferror(m_Output)) {
            const int error = errno != 0 ? errno : EIO;
            m_Echo = 0;
            if (error != EPIPE)
                echoFailure = pm::errorText(error);
        }
    }
    if (m_LogOn != 0)
        WriteLogLine(line);
    if (!echoFailure.empty())
        GiveUpEcho(echoFailure);
}

void SetupBuilderUnattended::WriteLogLine(std::string_view line)
{
    // The log is opened for each line and only ever appended to, so several
    // runs naming one log file keep adding to it. Only a regular file is a
    // log: the open never waits (a FIFO without a reader would hold the
    // build for ever), and anything else is given up, as a log that cannot
    // be written is. The author named it: a link of the author's own is
    // written through, one another user owns is refused.
    int fd = -1;
    if (const pm::Status opened = pm::openForAppending(pm::HostPath::fromNative(m_LogPath),
                                                       pm::LinkRule::FollowOwnLinks, 0644, fd);
        !opened.ok()) {
        GiveUpLog(opened.message());
        return;
    }
    std::string text(line);
    text += "\r\n";
    // A log that takes no more (a full disk, a file whose writes fail) is
    // told as one that cannot be opened is; the build goes on without it.
    const bool written = pm::writeAll(fd, text.data(), text.size());
    const int writeError = errno;
    // A file system that writes late tells a failure as the file closes.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!written || !closed)
        GiveUpLog(pm::errorText(!written ? writeError : errno));
}

void SetupBuilderUnattended::GiveUpLog(const std::string &why)
{
    // Told once: the line that tells it goes to the echo alone.
    m_LogOn = 0;
    const std::string text = "The build log is not written: " + m_LogPath + " (" + why + ")";
    std::fprintf(stderr, "pellmoor: %s\n", text.c_str());
    AddLine("> " + text);
}

void SetupBuilderUnattended::GiveUpEcho(const std::string &why)
{
    // Told once, on standard error and in the log.
    const std::string text = "The build log is not written: standard output (" + why + ")";
    std::fprintf(stderr, "pellmoor: %s\n", text.c_str());
    AddLine("> " + text);
}

bool SetupBuilderUnattended::IsCancelled()
{
    // A stop asked by a signal ends the build as the user's Stop does.
    if (const int signal = pm::ScopedStopSignals::received(); signal != 0) {
        if (!m_StopTold) {
            m_StopTold = true;
            AddLine(std::string("> Stop requested by ") + pm::ScopedStopSignals::name(signal));
        }
        return true;
    }
    return StopRequested();
}
