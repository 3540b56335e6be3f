#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// "1,234,567": the number with a "," between groups of three digits.
std::string FormatNumberWithSeparators(std::uint64_t number);
// A file size as the billboard's slide list shows it: below 1024 bytes
// "1,023 bytes", up to 0xFFFFF bytes "%1.0f KB" of the size / 1024, above
// that "%2.2f MB" of the size / 1048576.
std::string FormatSizeText(std::uint64_t size);

} // namespace pm

// One row of the billboard's slide list: an image file and its size text,
// worked out whenever the path is set (0 bytes for a file that cannot be
// read).
class CPathAndSize
{
public:
    explicit CPathAndSize(std::string_view path) { SetPath(path); }

    void SetPath(std::string_view path);
    const std::string &GetPath() const { return m_path; }
    const std::string &GetSizeText() const { return m_sizeText; }

private:
    void FormatSize();

    std::string m_path;
    std::string m_sizeText;
};
