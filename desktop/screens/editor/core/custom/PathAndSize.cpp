/*
 * Turns a byte count into display text and ties that text to a path: setting the path looks up the
 * file's status at once, so the text shows the size at that moment and follows later changes of
 * the file only when the path is set again.
 */
#include "desktop/screens/editor/core/custom/PathAndSize.h"

#include "foundation/files/FileSystemInfo.h"

#include <cstdio>

namespace pm {

std::string FormatNumberWithSeparators(std::uint64_t number)
{
    const std::string digits = std::to_string(number);
    std::string text;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 (n =
        // 7) before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string FormatSizeText(std::uint64_t size)
{
    char buffer[64];
    if (size > 0xFFFFF) {
        std::snprintf(buffer, sizeof buffer, "%2.2Lf MB",
                      static_cast<long double>(size) / 1048576.0L);
        return buffer;
    }
    if (size < 1024)
        return FormatNumberWithSeparators(size) + " bytes";
    std::snprintf(buffer, sizeof buffer, "%1.0Lf KB", static_cast<long double>(size) / 1024.0L);
    return buffer;
}

} // namespace pm

void CPathAndSize::SetPath(std::string_view path)
{
    m_path = std::string(path);
    FormatSize();
}

void CPathAndSize::FormatSize()
{
    pm::FileStatus status;
    const std::uint64_t size = GetFileStatus(m_path, status) ? status.size : 0;
    m_sizeText = pm::FormatSizeText(size);
}
