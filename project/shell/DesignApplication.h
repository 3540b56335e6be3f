#pragma once

#include "platform/Paths.h"

#include "foundation/files/SettingsProfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the document and the build need of the application object: the
// switches of an unattended run, its exit code, the settings profile, the
// status text, the autosave timer and the recent-file list. The program fills
// the fields from its command line and answers the operations with its main
// window; HeadlessApplication answers them without one.
class DesignApplication
{
public:
    virtual ~DesignApplication() = default;

    // "/BUILD": no windows, every question takes its default answer.
    bool m_unattended = false;
    // "/STDOUT": the unattended build's lines also go to standard output.
    bool m_standardOutput = false;
    // "/LOG:": the unattended build's lines are appended to this file.
    HostPath m_logFile;
    // "/CONST:": the unattended constants file.
    HostPath m_constantsFile;
    // "/CONFIG:": the build configuration an unattended build uses.
    std::string m_configName;
    // What the run ends with (-4 when an unattended open fails).
    int m_exitCode = 0;
    // Set when a converted project's scripts are to be checked for old syntax.
    bool m_pendingLuaCheck = false;

    bool IsLogging() const { return !m_logFile.empty(); }

    // The "AppData.ini" profile.
    virtual SettingsProfile &Profile() = 0;
    // Pane 0 of the status bar ("Loading project...", "Ready").
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void AddToRecentFileList(std::string_view path) = 0;
    // One line of an unattended run's output (standard output with "/STDOUT";
    // the unattended builder keeps the "/LOG:" file).
    virtual void WriteUnattendedLine(std::string_view line) = 0;
};

// The application object of a run without windows and of the tests: the
// profile lives in memory unless a file is given, and every call is kept so
// a test can look at it.
class HeadlessApplication : public DesignApplication
{
public:
    explicit HeadlessApplication(std::string profilePath = {});

    SettingsProfile &Profile() override { return m_profile; }
    void SetStatusText(std::string_view text) override { m_statusText = text; }
    void AddToRecentFileList(std::string_view path) override;
    // Kept, and written to standard output with "/STDOUT" (CR LF, flushed).
    void WriteUnattendedLine(std::string_view line) override;

    IniSettingsProfile m_profile;
    std::string m_statusText;
    // Newest first, at most kRecentFiles entries, no path twice.
    std::vector<std::string> m_recentFiles;
    std::vector<std::string> m_unattendedLines;

    static constexpr std::size_t kRecentFiles = 16;
};

} // namespace pm
