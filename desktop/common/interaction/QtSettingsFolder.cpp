#include "desktop/common/interaction/QtSettingsFolder.h"

#include "desktop/common/interaction/QtText.h"

#include "platform/HeldFiles.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PrivateFolder.h"

#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace pm {

namespace {

constexpr char kSettingsFile[] = "QtProject.conf";

// The folders held for Qt for the rest of the process: Qt writes its
// settings when its last dialogs go, after the designer's run has ended. One
// given to Qt before stays held, so that its descriptor's number (the name
// Qt knows the folder by) never comes to stand for another folder.
std::vector<HeldFolder> &heldForQt()
{
    static std::vector<HeldFolder> held;
    return held;
}

// The path by which Qt reaches the folder held: through its descriptor where
// the system offers one, else the folder's own path, links resolved.
QString pathThroughDescriptor(const HeldFolder &held)
{
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(held.fd());
    struct stat viaDescriptor{};
    struct stat folder{};
    if (lookAtFile(HostPath::fromNative(byDescriptor), viaDescriptor).ok() &&
        held.info(folder).ok() &&
        viaDescriptor.st_dev == folder.st_dev && viaDescriptor.st_ino == folder.st_ino)
        return toQString(byDescriptor);
    return toQString(held.path().native());
}

void useFolder(const QString &path)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

} // namespace

QtSettingsPlace placeQtSettings(const HostPath &userFolder)
{
    QtSettingsPlace place;
    std::vector<HostPath> candidates;
    const QString qtOwn = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (qtOwn.startsWith(QLatin1Char('/')))
        candidates.push_back(HostPath::fromNative(toUtf8(qtOwn)));
    else
        place.refused = "Qt's settings folder is unknown: no home folder";
    if (!userFolder.empty())
        candidates.push_back(userFolder / "Qt");
    for (const HostPath &folder : candidates) {
        HeldFolder checked;
        if (Status taken = holdOwnPrivateFolder(folder, checked); !taken.ok()) {
            place.refused += (place.refused.empty() ? "" : "\n") + taken.message();
            continue;
        }
        // A settings file Qt makes would be readable by every user who may
        // read the folder; made here first, it stays this user's alone.
        int fd = -1;
        if (createFileIn(checked, kSettingsFile, FileWriting::Write, fd).ok())
            ::close(fd);
        const HeldFolder &held = heldForQt().emplace_back(std::move(checked));
        place.folder = held.path();
        useFolder(pathThroughDescriptor(held));
        return place;
    }
    // No folder of the user's own: Qt's settings go where nothing can be made.
    useFolder(QStringLiteral("/dev/null/Qt"));
    return place;
}

} // namespace pm
