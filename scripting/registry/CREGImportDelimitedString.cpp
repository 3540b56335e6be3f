/*
 * Decodes the bytes of a registry export to UTF-8 once, then cuts the text into lines that callers
 * fetch by index. LoadFile only reads the bytes, up to a size limit, and hands them to LoadBytes,
 * which replaces the line list and sets the UTF-16 flag anew.
 */
#include "scripting/registry/CREGImportDelimitedString.h"

#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

pm::Status CREGImportDelimitedString::LoadFile(const std::string &path)
{
    std::string bytes;
    pm::Status read = pm::readWholeFile(pm::HostPath::fromNative(path), bytes,
                                        pm::kRegistryFileLimit);
    if (!read.ok()) {
        m_lines.clear();
        return read;
    }
    LoadBytes(bytes);
    return read;
}

void CREGImportDelimitedString::LoadBytes(std::string_view bytes)
{
    m_lines.clear();
    m_utf16 = false;
    std::string text;
    if (bytes.starts_with("\xFF\xFE")) {
        m_utf16 = true;
        text = pm::utf16leToUtf8(bytes.substr(2));
    } else if (bytes.starts_with("\xFE\xFF")) {
        m_utf16 = true;
        std::string swapped(bytes.substr(2));
        // Swapping each pair gives the little-endian order the decoder takes; the bound leaves an
        // odd last byte where it is.
        for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        text = pm::utf16leToUtf8(swapped);
    } else if (bytes.starts_with(pm::kUtf8Mark)) {
        text = std::string(bytes.substr(pm::kUtf8Mark.size()));
    } else {
        text = pm::isValidUtf8(bytes) ? std::string(bytes) : pm::windows1252ToUtf8(bytes);
    }

    std::size_t start = 0;
    // A line end at the very end adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        std::size_t cut = end;
        while (cut > start && (text[cut - 1] == '\r' || text[cut - 1] == ' ' || text[cut - 1] == '\t'))
            --cut;
        m_lines.push_back(text.substr(start, cut - start));
        start = next;
    }
}

std::string CREGImportDelimitedString::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_lines[static_cast<std::size_t>(index)];
}
