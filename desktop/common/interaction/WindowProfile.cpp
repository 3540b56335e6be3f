/*
 * Gives the windows their current profile, with a single in-memory one as the default.
 */
#include "desktop/common/interaction/WindowProfile.h"

namespace pm {

template <>
SettingsProfile &defaultService<SettingsProfile>()
{
    static IniSettingsProfile inMemory;
    return inMemory;
}

SettingsProfile &windowProfile()
{
    return Replaceable<SettingsProfile>::current();
}

} // namespace pm
