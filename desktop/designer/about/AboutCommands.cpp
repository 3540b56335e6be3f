/*
 * Connects the Help commands to their actions and offers the records of earlier crashes to the
 * user. The menu handlers look up what they need when they run, while the crash records are
 * handled in one pass, one modal dialog after another.
 */
#include "desktop/designer/about/AboutCommands.h"

#include "program/CommandTable.h"
#include "program/WebLinks.h"
#include "program/crash/CrashRecords.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/about/CAboutDlg.h"
#include "desktop/designer/about/CReportErrorDlg.h"
#include "foundation/files/SettingsProfile.h"
#include "desktop/common/interaction/QtText.h"

namespace pm {

void installAboutCommands(CMainFrame &frame, const SettingsProfile &profile)
{
    frame.setCommandHandler(ID_APP_ABOUT, [&frame, &profile] {
        CAboutDlg about(profile, &frame);
        about.exec();
    });
    const std::pair<int, WebPage> pages[] = {
        {ID_HOME_PAGE, WebPage::Home}, {ID_SUPPORT_PAGE, WebPage::Support},
        {ID_USER_FORUM, WebPage::Forum}};
    for (const auto &[command, page] : pages) {
        // The page value is copied into the handler because the table is local and gone when the
        // command runs. The address is read from the profile at each click, so a changed entry
        // counts from the next click on.
        frame.setCommandHandler(command, [&profile, page = page] {
            openWebPage(webPageAddress(profile, page));
        });
    }
}

int offerCrashReports(QWidget *parent, const SettingsProfile &profile, const HostPath &userFolder,
                      const HostPath &dataFolder)
{
    const std::vector<HostPath> records = completedCrashRecords(crashRecordFolder(userFolder));
    // Read once, so every dialog of this pass works with the same settings.
    const CrashReportSettings settings = crashReportSettings(profile);
    for (const HostPath &record : records) {
        CrashDescription crash;
        if (!readCrashRecord(record, crash).ok())
            continue;
        CReportErrorDlg dialog(crash, settings,
                               toQString((dataFolder / "Data/err_dlg.jpi").native()), parent);
        // The record is removed only after the dialog closes. If the program ends while the dialog
        // is open, the record is still there for a later call.
        dialog.exec();
        // Offered once, sent or not.
        (void)removeCrashRecord(record);
    }
    return static_cast<int>(records.size());
}

} // namespace pm
