/*
 * Supplies one in-memory profile as the default and hands out the current one.
 */
#include "ui/common/WindowProfile.h"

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
