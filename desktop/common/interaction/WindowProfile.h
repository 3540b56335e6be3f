#pragma once

#include "foundation/files/SettingsProfile.h"
#include "platform/Replaceable.h"

namespace pm {

// The profile ("AppData.ini") where the windows keep their placement. The
// desktop program installs the application's profile for the run
// (ScopedOverride<SettingsProfile>); until then, and in tests that install
// none, a profile in memory.
SettingsProfile &windowProfile();

template <>
SettingsProfile &defaultService<SettingsProfile>();

} // namespace pm
