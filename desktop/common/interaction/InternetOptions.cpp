/*
 * Finds the desktop's network settings program and starts it as a separate process, either
 * directly or from a button that is set up here.
 */
#include "desktop/common/interaction/InternetOptions.h"

#include "desktop/common/interaction/QtText.h"
#include "platform/ChildProcess.h"

#include <QAbstractButton>

#include <cstdlib>

namespace pm {

std::optional<NetworkSettingsTool> desktopNetworkSettingsTool()
{
    const char *desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // getenv gives null for an unset variable, so an empty name stands in for it.
    return findNetworkSettingsTool(desktop != nullptr ? desktop : "", programOnPath);
}

int ShowInternetOptions(QWidget *)
{
    const std::optional<NetworkSettingsTool> tool = desktopNetworkSettingsTool();
    if (!tool)
        return 0;
    // The tool runs on its own, with an argument vector (no shell), the
    // signals' default actions and none of the designer's descriptors.
    ChildProcess settings;
    // The result is 1 once the tool has started and 0 when none was found or the start failed.
    if (settings.start(tool->program, tool->arguments, {}, ChildProcess::Output::Discarded) != 0)
        return 0;
    settings.detach();
    return 1;
}

void setUpInternetOptionsButton(QAbstractButton &button)
{
    // The button's state is fixed here, while each click looks for the tool afresh.
    const std::optional<NetworkSettingsTool> tool = desktopNetworkSettingsTool();
    button.setEnabled(tool.has_value());
    button.setToolTip(tool ? QStringLiteral("Opens the network settings (%1).")
                                 .arg(toQString(tool->name))
                           : QStringLiteral("No network settings program of this desktop is "
                                            "installed (GNOME Settings, KDE System Settings or "
                                            "nm-connection-editor)."));
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [&button] { ShowInternetOptions(button.window()); });
}

} // namespace pm
