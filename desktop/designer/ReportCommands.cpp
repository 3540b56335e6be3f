/*
 * Makes a project report on request and sends its lines to an output sink. The bound command calls
 * runProjectReport, which asks for the options in a dialog, copies them into a reporter, runs it
 * on the calling thread and may open the finished file. OutputPaneSink passes lines on to the
 * build log window.
 */
#include "desktop/designer/ReportCommands.h"

#include "program/CommandTable.h"
#include "program/InteractiveBuild.h"
#include "desktop/designer/CMainFrame.h"
#include "builder/pipeline/BuildWindows.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"
#include "reports/CSetupReporter.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/reports/CProjectReportDialog.h"

namespace pm {

void OutputPaneSink::AddLine(std::string_view line)
{
    // The log is looked up again for each line. When it is null or does not exist the line is
    // dropped, not kept for later.
    if (BuildLogWindow *log = m_windows.OutputLog(); log != nullptr && log->Exists())
        log->AppendLine(line);
}

void OutputPaneSink::ShowAndClear()
{
    m_windows.ShowOutputPane();
    m_windows.ClearOutput();
}

bool runProjectReport(CMainFrame &frame, CDesignDoc &doc, SettingsProfile &profile,
                      OutputSink &output)
{
    // False also stands for a cancelled dialog and for a report that was not written, so a caller
    // cannot tell the three apart.
    if (doc.IsBuilding())
        return false;
    CProjectReportDialog dialog(profile, &frame);
    dialog.m_projectPath = doc.GetPathName();
    if (const CPreferences *preferences = doc.preferences())
        dialog.m_projectsFolder = preferences->m_ProjectsFolder;
    // With nothing stored, the default 1 makes the dialog start with opening the report switched
    // on.
    dialog.m_bOpenReport = profile.GetProfileInt("Reports", "DisplayReport", 1) != 0;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;

    CSetupReporter reporter(doc, output);
    reporter.m_ReportPath = pm::HostPath::fromNative(toUtf8(dialog.m_strReportFile));
    reporter.m_ReportLinks = dialog.m_reportLinks;
    reporter.m_Selection = dialog.m_Selection;
    // Stored only after the dialog was accepted, so Cancel leaves the old choice; stored before
    // the report is made, so a failed report still keeps the new one.
    profile.WriteProfileInt("Reports", "DisplayReport", dialog.m_bOpenReport ? 1 : 0);
    bool written = false;
    {
        // The report is made on this thread: the working window shows its
        // progress and takes Cancel, every other window waits.
        CWorkingWithCancelDlg working(&frame);
        working.Start(QStringLiteral("Creating report..."));
        written = reporter.CreateReport();
        working.hide();
    }
    // The inner block has ended, so the working window is gone before the report opens.
    if (written && dialog.m_bOpenReport)
        userInteraction().openDocument(reporter.m_ReportPath);
    return written;
}

void installReportCommand(CMainFrame &frame, CDesignDoc &doc, SettingsProfile &profile,
                          OutputSink &output)
{
    // The handler holds references, so all four objects must live as long as it can be called.
    frame.setCommandHandler(ID_PROJECT_REPORT, [&frame, &doc, &profile, &output] {
        runProjectReport(frame, doc, profile, output);
    });
}

} // namespace pm
