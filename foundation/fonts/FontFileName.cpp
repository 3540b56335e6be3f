#include "foundation/fonts/FontFileName.h"

#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The upper half of the Mac OS Roman character set, as code points.
constexpr char16_t MacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

std::string macRomanToUtf8(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        pm::appendUtf8(text, byte < 0x80 ? char32_t(byte) : char32_t(MacRomanHigh[byte - 0x80]));
    }
    return text;
}

// Reads big-endian numbers at absolute offsets, refusing anything that lies
// (even partly) outside the file.
class FontReader
{
public:
    explicit FontReader(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info {};
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode))
            m_size = static_cast<std::uint64_t>(info.st_size);
    }
    ~FontReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FontReader(const FontReader &) = delete;
    FontReader &operator=(const FontReader &) = delete;

    bool read(std::uint64_t offset, std::size_t length, std::string &bytes) const
    {
        if (m_fd < 0 || offset > m_size || length > m_size - offset)
            return false;
        bytes.resize(length);
        std::size_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(m_fd, bytes.data() + done, length - done,
                                        static_cast<off_t>(offset + done));
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    bool u16(std::uint64_t offset, std::uint32_t &value) const
    {
        std::string b;
        if (!read(offset, 2, b))
            return false;
        value = std::uint32_t(static_cast<unsigned char>(b[0])) << 8
                | static_cast<unsigned char>(b[1]);
        return true;
    }

    bool u32(std::uint64_t offset, std::uint32_t &value) const
    {
        std::uint32_t high = 0, low = 0;
        if (!u16(offset, high) || !u16(offset + 2, low))
            return false;
        value = high << 16 | low;
        return true;
    }

private:
    int m_fd;
    std::uint64_t m_size = 0;
};

} // namespace

std::string GetFontNameFromFile(std::string_view hostPath)
{
    const auto name = GetFontMacName(hostPath, 4);
    return name ? *name + " (TrueType)" : "Unknown";
}

std::optional<std::string> GetFontMacName(std::string_view hostPath, unsigned nameId)
{
    const std::optional<std::string> Unknown;
    const FontReader font(pm::toNativePath(hostPath));

    std::uint32_t tableCount = 0;
    if (!font.u16(4, tableCount))
        return Unknown;
    std::uint64_t nameTable = 0;
    bool found = false;
    for (std::uint32_t i = 0; i < tableCount && !found; ++i) {
        const std::uint64_t record = 12 + 16 * std::uint64_t(i);
        std::string tag;
        std::uint32_t offset = 0;
        if (!font.read(record, 4, tag) || !font.u32(record + 8, offset))
            return Unknown;
        if (tag == "name") {
            nameTable = offset;
            found = true;
        }
    }
    if (!found)
        return Unknown;

    std::uint32_t count = 0, storage = 0;
    if (!font.u16(nameTable + 2, count) || !font.u16(nameTable + 4, storage))
        return Unknown;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = nameTable + 6 + 12 * std::uint64_t(i);
        std::uint32_t fields[6];
        for (int f = 0; f < 6; ++f) {
            if (!font.u16(record + 2 * f, fields[f]))
                return Unknown;
        }
        const auto [platform, encoding, language, id, length, offset] = fields;
        // Macintosh, Roman, English.
        if (platform != 1 || encoding != 0 || language != 0 || id != nameId)
            continue;
        std::string bytes;
        if (!font.read(nameTable + storage + offset, length, bytes))
            return Unknown;
        // The name ends at a zero byte, as the text Windows makes of it does.
        if (const auto zero = bytes.find('\0'); zero != std::string::npos)
            bytes.resize(zero);
        return macRomanToUtf8(bytes);
    }
    return Unknown;
}
