#pragma once

#include <QIcon>

#include <string>
#include <vector>

namespace pm {

// The image list of a file list's icons: the desktop's icon of each kind of
// file (told by its name) or of a folder, kept by index as the icon cache
// hands the indexes out.
class FileIconImages
{
public:
    // The index of the icon of the file or folder at the native path (an
    // empty path: a file of no known kind), or -1 when the desktop has none.
    int Add(const std::string &nativePath, bool folder);
    QIcon GetIcon(int index) const;
    int GetCount() const { return static_cast<int>(m_icons.size()); }

private:
    std::vector<QIcon> m_icons;
};

} // namespace pm
