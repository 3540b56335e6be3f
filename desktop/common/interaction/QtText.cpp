/*
 * Converts between UTF-8 and QString by explicit length, so no terminating zero is needed, and
 * works out whole paths and their folders.
 */
#include "desktop/common/interaction/QtText.h"

#include <QByteArray>
#include <QDir>

namespace pm {

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toUtf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString wholePath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir::isAbsolutePath(path)
                               ? path
                               : QDir::currentPath() + QLatin1Char('/') + path);
}

QString folderOfPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString whole = wholePath(path);
    const qsizetype slash = whole.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 means the root is the folder: "/a" gives "/", while "/home/a" gives
    // "/home".
    return slash <= 0 ? QStringLiteral("/") : whole.left(slash);
}

} // namespace pm
