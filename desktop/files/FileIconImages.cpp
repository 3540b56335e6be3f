#include "desktop/files/FileIconImages.h"

#include "desktop/common/interaction/QtText.h"

#include <QMimeDatabase>

namespace pm {

int FileIconImages::Add(const std::string &nativePath, bool folder)
{
    // The kind of file comes from its name alone: nothing of the file is
    // looked at or read for its icon (the desktop's provider would read it
    // by its path, past any link on its way).
    QIcon icon;
    if (!nativePath.empty() && !folder) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(toQString(nativePath),
                                                               QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    if (icon.isNull())
        icon = m_provider.icon(folder ? QAbstractFileIconProvider::Folder
                                      : QAbstractFileIconProvider::File);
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
