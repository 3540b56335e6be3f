#pragma once

#include "desktop/common/core/NetworkSettings.h"

#include <optional>

class QAbstractButton;
class QWidget;

namespace pm {

// The desktop's network settings tool for this session ($XDG_CURRENT_DESKTOP
// and the programs on $PATH); none when no known one is installed.
std::optional<NetworkSettingsTool> desktopNetworkSettingsTool();

// Opens the desktop's network settings (where Windows has its Internet
// Options); 1 when the tool was started, 0 when none is known or it could not
// be started.
int ShowInternetOptions(QWidget *parent);

// Makes a button open the network settings: enabled, with the tool's name as
// its tip, when a tool is known; disabled, with a tip saying none is, when not.
void setUpInternetOptionsButton(QAbstractButton &button);

} // namespace pm
