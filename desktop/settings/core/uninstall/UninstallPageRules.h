#pragma once

namespace pm {

// Every control of the uninstall pages but the create-uninstall check box
// is disabled while the project makes no uninstaller.

// The settings page: the folder, file and overwrite fields, silent
// uninstallation and "always on top"; starting silently also needs silent
// uninstallation allowed.
struct UninstallSettingsStates
{
    bool fields = false;
    bool startSilent = false;
};
UninstallSettingsStates uninstallSettingsStates(bool createUninstall, bool allowSilent);

// A page with a switch of its own (the Control Panel entry, the shortcut,
// the log): the switch, the controls that need it, and the icon file and
// index that also need the custom icon chosen (the log has none).
struct SwitchedPageStates
{
    bool pageSwitch = false;
    bool controls = false;
    bool customIcon = false;
};
SwitchedPageStates switchedPageStates(bool createUninstall, bool pageSwitch,
                                      bool customIcon = false);

} // namespace pm
