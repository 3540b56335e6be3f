#pragma once

#include "project/shell/DesignApplication.h"

#include <functional>
#include <string>

class CMainFrame;

namespace pm {

struct CommandLine;

// True when a window can be shown: DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set.
bool hasDisplay();

// The icons of the designer's windows: the breeze theme from the system's
// icon folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share), and
// the program's own icon on every window.
void useDesignerIcons();

// The application object of the designer: the profile "AppData.ini", the
// main window's status text; the autosave timer and the recent files are
// handed to whoever keeps them.
class DesignerApplication final : public DesignApplication
{
public:
    explicit DesignerApplication(std::string profilePath);

    [[nodiscard]] Status loadProfile() { return m_profile.load(); }
    SettingsProfile &Profile() override { return m_profile; }
    void SetStatusText(std::string_view text) override;
    void AddToRecentFileList(std::string_view path) override;
    void WriteUnattendedLine(std::string_view line) override;

    CMainFrame *m_frame = nullptr;
    std::function<void(std::string_view path)> m_recentFiles;

private:
    IniSettingsProfile m_profile;
};

// The designer: the Qt application, the document, the main window and the
// project of the command line (a new project without one). Returns when the
// main window has closed, with the process's exit status.
int runDesigner(int &argc, char **argv, const CommandLine &commandLine);

} // namespace pm
