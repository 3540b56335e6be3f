#include "builder/pipeline/SetupBuilderUnattended.h"

#include "project/shell/DesignApplication.h"

#include "platform/HostFile.h"
#include "platform/StopSignals.h"
#include "platform/WriteTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How the run tells that `what` takes no more of the build's lines.
std::string notWrittenText(const std::string &what, const std::string &why)
{
    return "The build log is not written: " + what + " (" + why + ")";
}

} // namespace

SetupBuilderUnattended::SetupBuilderUnattended() : CSetupBuilderBase(true) {}

SetupBuilderUnattended::~SetupBuilderUnattended()
{
    // A file system that writes late tells a failure as the file closes:
    // after the last line, only standard error is left to tell it.
    if (!CloseLog() && m_LogOn != 0)
        std::fprintf(stderr, "pellmoor: %s\n",
                     notWrittenText(m_LogPath, pm::errorText(errno)).c_str());
}

void SetupBuilderUnattended::Configure(const pm::DesignApplication &application)
{
    // A log named anew is opened anew, at its first line.
    (void)CloseLog();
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
    // The log is opened once, at its first line, and only ever appended to,
    // so several runs naming one log file keep adding to it. Only a regular
    // file is a log: the open never waits (a FIFO without a reader would
    // hold the build for ever), and anything else is given up, as a log that
    // cannot be written is. The author named it: a link of the author's own
    // is written through, one another user owns is refused. Its path is
    // walked that once: the file opened takes every later line.
    if (m_LogFd < 0) {
        if (const pm::Status opened = pm::openForAppending(
                pm::HostPath::fromNative(m_LogPath), pm::LinkRule::FollowOwnLinks, 0644, m_LogFd);
            !opened.ok()) {
            GiveUpLog(opened.message());
            return;
        }
    }
    std::string text(line);
    text += "\r\n";
    // Each line goes to the file as it comes (no buffer of ours), so a build
    // stopped or killed leaves every line it wrote. A log that takes no more
    // (a full disk, a file whose writes fail) is told as one that cannot be
    // opened is; the build goes on without it.
    if (!pm::writeAll(m_LogFd, text.data(), text.size()))
        GiveUpLog(pm::errorText(errno));
}

void SetupBuilderUnattended::GiveUpLog(const std::string &why)
{
    // Told once: the line that tells it goes to the echo alone.
    m_LogOn = 0;
    (void)CloseLog();
    const std::string text = notWrittenText(m_LogPath, why);
    std::fprintf(stderr, "pellmoor: %s\n", text.c_str());
    AddLine("> " + text);
}

bool SetupBuilderUnattended::CloseLog()
{
    if (m_LogFd < 0)
        return true;
    const int fd = m_LogFd;
    m_LogFd = -1;
    return ::close(fd) == 0 || errno == EINTR;
}

void SetupBuilderUnattended::GiveUpEcho(const std::string &why)
{
    // Told once, on standard error and in the log.
    const std::string text = notWrittenText("standard output", why);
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
