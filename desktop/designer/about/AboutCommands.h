#pragma once

#include <string>

class CMainFrame;
class QWidget;

namespace pm {

class SettingsProfile;

// Help > About, Home Page, Support and User Forum on the main window; the
// addresses come from the profile ("WebLinks").
void installAboutCommands(CMainFrame &frame, const SettingsProfile &profile);

// The records that crashed runs left in the user's folder, each offered in
// the error report dialog and then removed. The number offered.
int offerCrashReports(QWidget *parent, const SettingsProfile &profile, const HostPath &userFolder,
                      const HostPath &dataFolder);

} // namespace pm
