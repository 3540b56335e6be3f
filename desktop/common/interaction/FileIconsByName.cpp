#include "desktop/common/interaction/FileIconsByName.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMimeDatabase>
#include <QMimeType>
#include <QObject>
#include <QStyle>

namespace pm {

namespace {

// The first kind the name tells (by its extension or the whole name), or an
// invalid one. A list asks for a file's icon and then for its kind: the last
// name's kind is kept for the second question, so that each name is looked
// up once.
QMimeType kindOfName(const QString &name)
{
    if (name.isEmpty())
        return {};
    thread_local QString lastName;
    thread_local QMimeType lastKind;
    if (name != lastName) {
        const QList<QMimeType> kinds = QMimeDatabase().mimeTypesForFileName(name);
        lastKind = kinds.isEmpty() ? QMimeType() : kinds.constFirst();
        lastName = name;
    }
    return lastKind;
}

// The style's icons of a file and of a folder, kept with the style that made
// them for the icon theme they were made in: the style makes each icon anew
// from its images, which a folder of 20 000 files would read, and hold, 20 000
// times over.
class StyleFileIcons final : public QObject
{
public:
    explicit StyleFileIcons(QStyle *style) : QObject(style) {}

    QIcon icon(bool folder)
    {
        auto *style = static_cast<QStyle *>(parent());
        if (m_file.isNull() || m_theme != QIcon::themeName()) {
            m_theme = QIcon::themeName();
            m_file = style->standardIcon(QStyle::SP_FileIcon);
            m_folder = style->standardIcon(QStyle::SP_DirIcon);
        }
        return folder ? m_folder : m_file;
    }

private:
    QString m_theme;
    QIcon m_file;
    QIcon m_folder;
};

QIcon styleIcon(bool folder)
{
    QStyle *style = QApplication::style();
    for (QObject *child : style->children()) {
        if (auto *icons = dynamic_cast<StyleFileIcons *>(child))
            return icons->icon(folder);
    }
    return (new StyleFileIcons(style))->icon(folder);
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
        icon = styleIcon(folder);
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
