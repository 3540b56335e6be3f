#pragma once

#include "program/crash/CrashReport.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The last line of a complete crash record.
inline constexpr char kCrashRecordEnd[] = "End of record";

// The folder of crash records in the user's folder.
HostPath crashRecordFolder(const HostPath &userFolder);
// The record file of the process `pid` in `folder`.
HostPath crashRecordPath(const HostPath &folder, long pid);

// The complete records in `folder` (oldest name first), left by crashed runs.
// Empty records of runs that ended without removing them (killed) are
// removed; those of running processes are left alone.
// Only regular files at their names count: a link among them is no record.
// The folder must be the user's own.
std::vector<HostPath> completedCrashRecords(const HostPath &folder);
// Removes a record that was offered, through its folder held (the user's
// own); a link at its name is removed itself, never what it leads to.
[[nodiscard]] Status removeCrashRecord(const HostPath &record);

// The summary and the details of a record's text: the details are its lines
// up to the last, each ended by "\r\n"; the summary is
// "PMR9 (<version>): <exception name> (<code address>)".
CrashDescription describeCrashRecord(std::string_view text);
[[nodiscard]] Status readCrashRecord(const HostPath &path, CrashDescription &description);

} // namespace pm
