#pragma once

#include "builder/pipeline/CSetupBuilderBase.h"

#include <cstdio>
#include <string>

namespace pm {
class DesignApplication;
}

// The command-line build: every line goes at once to standard output
// ("/STDOUT") and to the end of a log file ("/LOG:"), which must be a regular
// file (any other, or one that cannot be opened or written, is told once on
// standard error and in the echo, and given up; so is standard output that
// cannot be written, but for a reader that went away). The log is opened at
// its first line and held until the builder goes: every later line goes to
// the file first opened, whatever is put at its name meanwhile. Nothing is
// collected.
class SetupBuilderUnattended : public CSetupBuilderBase
{
public:
    SetupBuilderUnattended();
    ~SetupBuilderUnattended() override;

    // Echo from "/STDOUT" and the log from a non-empty "/LOG:" path.
    void Configure(const pm::DesignApplication &application);

    // Cancelled once a stop was requested (RequestStop), or a signal asked
    // the run to stop (pm::ScopedStopSignals).
    bool IsCancelled() override;

    std::int32_t m_Echo = 0;
    std::int32_t m_LogOn = 0;
    std::string m_LogPath;
    // Where echoed lines go; tests hand in a file of their own.
    std::FILE *m_Output = stdout;

protected:
    void WriteLine(std::string_view line) override;

private:
    // Appends the line to the log file, or gives the log up.
    void WriteLogLine(std::string_view line);
    // Stops writing the log, and tells why on standard error and in the echo.
    void GiveUpLog(const std::string &why);
    // Lets the log held go; false, with errno set, when its last writes
    // failed as it closed.
    bool CloseLog();
    // Tells why standard output takes no more lines (the echo is already
    // off), on standard error and in the log.
    void GiveUpEcho(const std::string &why);

    bool m_StopTold = false;
    // The log file, open to append to from its first line on; -1 before.
    int m_LogFd = -1;
};
