#include "desktop/files/FileIconImages.h"

#include "desktop/common/interaction/FileIconsByName.h"
#include "desktop/common/interaction/QtText.h"
#include "platform/Paths.h"

namespace pm {

int FileIconImages::Add(const std::string &nativePath, bool folder)
{
    // The kind of file comes from its name alone, as in the file dialogs:
    // nothing of the file is looked at or read for its icon.
    const QString name =
        nativePath.empty() ? QString() : toQString(HostPath::fromNative(nativePath).fileName());
    const QIcon icon = fileIconByName(name, folder);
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
