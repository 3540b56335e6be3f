#include "desktop/common/interaction/InternetOptions.h"

#include "desktop/common/interaction/QtText.h"

#include <QAbstractButton>
#include <QProcess>
#include <QStringList>

#include <cstdlib>

namespace pm {

std::optional<NetworkSettingsTool> desktopNetworkSettingsTool()
{
    const char *desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return findNetworkSettingsTool(desktop != nullptr ? desktop : "", programOnPath);
}

int ShowInternetOptions(QWidget *)
{
    const std::optional<NetworkSettingsTool> tool = desktopNetworkSettingsTool();
    if (!tool)
        return 0;
    QStringList arguments;
    for (const std::string &argument : tool->arguments)
        arguments.append(toQString(argument));
    // The tool runs on its own, with an argument vector (no shell).
    return QProcess::startDetached(toQString(tool->program), arguments) ? 1 : 0;
}

void setUpInternetOptionsButton(QAbstractButton &button)
{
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
