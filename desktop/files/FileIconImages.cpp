#include "desktop/files/FileIconImages.h"

#include "desktop/common/interaction/QtText.h"

#include <QFileInfo>

namespace pm {

int FileIconImages::Add(const std::string &nativePath, bool folder)
{
    QIcon icon;
    if (nativePath.empty())
        icon = m_provider.icon(QAbstractFileIconProvider::File);
    else
        icon = m_provider.icon(QFileInfo(toQString(nativePath)));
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
