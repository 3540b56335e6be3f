#include "desktop/files/FileIconImages.h"

#include "desktop/common/interaction/QtText.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

namespace pm {

int FileIconImages::Add(const std::string &nativePath, bool folder)
{
    // The kind of file comes from its name alone: nothing of the file is
    // looked at or read for its icon (the desktop's provider would read it
    // by its path, past any link on its way).
    QIcon icon;
    if (!nativePath.empty() && !folder) {
        const std::string_view name = HostPath::fromNative(nativePath).fileName();
        const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(toQString(name));
        if (!types.isEmpty())
            icon = QIcon::fromTheme(types.constFirst().iconName(),
                                    QIcon::fromTheme(types.constFirst().genericIconName()));
    }
    // Otherwise the style's icon of a folder or a file, as the desktop's
    // provider gives it.
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                          : QStyle::SP_FileIcon);
    if (icon.isNull())
        return -1;
    m_icons.push_back(icon);
    return static_cast<int>(m_icons.size()) - 1;
}

QIcon FileIconImages::GetIcon(int index) const
{
    return index >= 0 && index < GetCount() ? m_icons[static_cast<std::size_t>(index)] : QIcon();
}

} // namespace pm
