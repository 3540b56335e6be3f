#pragma once

#include "project/shell/OutputSink.h"

class CDesignDoc;
class CMainFrame;

namespace pm {

class BuildCommandWindows;
class SettingsProfile;

// The main window's Output pane as the place where a report or an import
// tells what it does.
class OutputPaneSink final : public OutputSink
{
public:
    explicit OutputPaneSink(BuildCommandWindows &windows) : m_windows(windows) {}
    void AddLine(std::string_view line) override;
    void ShowAndClear() override;

private:
    BuildCommandWindows &m_windows;
};

// Tools > Project Report: the report dialog, then the report itself, its
// lines in `output`; the finished report is opened when the author asked for
// it ("Reports"/"DisplayReport" of `profile`, kept for the next time). True
// when a report was written.
bool runProjectReport(CMainFrame &frame, CDesignDoc &doc, SettingsProfile &profile,
                      OutputSink &output);

// Binds the command to the frame (it is enabled while a project is open and
// nothing is built). The sink must outlive the frame's commands.
void installReportCommand(CMainFrame &frame, CDesignDoc &doc, SettingsProfile &profile,
                          OutputSink &output);

} // namespace pm
