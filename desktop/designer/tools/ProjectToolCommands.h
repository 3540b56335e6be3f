#pragma once

#include "program/CommandTable.h"

#include <string>
#include <vector>

class CDesignDoc;
class CMainFrame;

namespace pm {

class SettingsProfile;

// The messages of these commands.
inline constexpr const char *kVBScanFailed = "Failed to scan Visual Basic project.";
inline constexpr const char *kVBScanSucceeded = "Visual Basic project scan successful.";
inline constexpr const char *kVBRuntimeNotAdded =
    "Failed to add VB runtime dependency module to project: ";
inline constexpr const char *kVBScanCancelled =
    "The Visual Basic project scan was cancelled. The project was not changed.";
inline constexpr const char *kRuntimeUtilityMissing =
    "Could not locate the Runtime Configuration Utility:\n%s";
inline constexpr const char *kRuntimeUtilityNotHere =
    "The Runtime Configuration Utility is a Windows program and cannot run on this "
    "computer.\n\nTo start a program in its place, set \"Tools\"/\"RuntimeConfigCommand\" in "
    "the settings to its command line.";
// The profile value that names the program standing in for the utility.
inline constexpr const char *kRuntimeUtilitySection = "Tools";
inline constexpr const char *kRuntimeUtilityKey = "RuntimeConfigCommand";

// Tools > Scan Visual Basic Project: the project file and its version, the
// scan of its controls and their dependencies into the "Archive" list, the
// missing-files dialog for those not on this machine, and the runtime's
// dependency module from the templates. True when the scan succeeded (the
// project then changed by one undo step).
bool runVBProjectScan(CMainFrame &frame, CDesignDoc &doc);

// Tools > Scan File Dependencies: the file dependency scanner, its file to
// scan first set to the project's first program; after OK every file it
// lists is added to the "Archive" list as one undo step, Cancel changes
// nothing. True after OK.
bool runFileDependencyScan(CMainFrame &frame, CDesignDoc &doc);

// The runtime configuration utility: the program the profile names in its
// place, started with its arguments (never through a shell) in the data
// folder; without one, a message. True when a program was started.
bool runRuntimeConfigUtility(CDesignDoc &doc, const SettingsProfile &profile);

// Binds the three commands to the frame (the two scans are enabled while a
// project is open and nothing is built).
void installProjectToolCommands(CMainFrame &frame, CDesignDoc &doc,
                                const SettingsProfile &profile);

} // namespace pm
