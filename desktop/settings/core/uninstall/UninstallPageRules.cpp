/*
 * Works out which controls of the uninstall pages are open, where each narrower group also needs
 * the wider one to be open.
 */
#include "desktop/settings/core/uninstall/UninstallPageRules.h"

namespace pm {

UninstallSettingsStates uninstallSettingsStates(bool createUninstall, bool allowSilent)
{
    return {createUninstall, createUninstall && allowSilent};
}

SwitchedPageStates switchedPageStates(bool createUninstall, bool pageSwitch, bool customIcon)
{
    const bool controls = createUninstall && pageSwitch;
    return {createUninstall, controls, controls && customIcon};
}

} // namespace pm
