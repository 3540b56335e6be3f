#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>
#include <vector>

// The lines of a ".reg" file, in file order, empty lines included, each
// without its line end and trailing blanks. Files with a byte-order mark are
// decoded whole (UTF-16 in either byte order, UTF-8), the mark dropped;
// others are UTF-8 when valid, else Windows-1252.
class CREGImportDelimitedString
{
public:
    // Why the file could not be read (its reader's own status: another
    // user's link on its way is refused naming it), or success.
    pm::Status LoadFile(const std::string &path);
    // The same from the file's bytes.
    void LoadBytes(std::string_view bytes);

    int GetCount() const { return static_cast<int>(m_lines.size()); }
    // An empty text out of range.
    std::string GetAt(int index) const;
    // The file carried UTF-16 text (a version 5 export).
    bool IsUtf16() const { return m_utf16; }

private:
    std::vector<std::string> m_lines;
    bool m_utf16 = false;
};
