#include "desktop/common/interaction/FileIconsByName.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStyle>

namespace pm {

namespace {

// The first kind the name tells (by its extension or the whole name), or an
// invalid one.
QMimeType kindOfName(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QList<QMimeType> kinds = QMimeDatabase().mimeTypesForFileName(name);
    return kinds.isEmpty() ? QMimeType() : kinds.constFirst();
}

} // namespace

QIcon fileIconByName(const QString &name, bool folder)
{
    QIcon icon;
    if (!folder) {
        const QMimeType kind = kindOfName(name);
        if (kind.isValid())
            icon = QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
    }
    // Otherwise the style's icon of a folder or a file, as the desktop's
    // provider gives it.
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                          : QStyle::SP_FileIcon);
    return icon;
}

QString fileKindByName(const QString &name)
{
    const QMimeType kind = kindOfName(name);
    if (kind.isValid() && !kind.comment().isEmpty())
        return kind.comment();
    return QCoreApplication::translate("pm::FileIconsByName", "File");
}

} // namespace pm
