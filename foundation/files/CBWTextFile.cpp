#include "foundation/files/CBWTextFile.h"

#include "foundation/text/CaseFold.h"
#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(CBWTextFile::kMaxFileSize == pm::kTextFileLimit.bytes);

namespace {

// The encoding an XML declaration at the start names, lower-cased; "" for none.
std::string declaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos)
        return {};
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    return pm::toLowerCase(declaration.substr(at + 1, close - at - 1));
}

std::string decode(std::string_view bytes, CBWTextFile::Format &format)
{
    using Encoding = CBWTextFile::Encoding;
    format = CBWTextFile::Format();
    std::string text;
    if (bytes.substr(0, 3) == pm::kUtf8Mark && pm::isValidUtf8(bytes.substr(3))) {
        format.byteOrderMark = true;
        text = std::string(bytes.substr(3));
    } else if (bytes.substr(0, 2) == pm::kUtf16LeMark) {
        format.encoding = Encoding::Utf16Le;
        format.byteOrderMark = true;
        text = pm::utf16leToUtf8(bytes.substr(2));
    } else if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) {
        format.encoding = Encoding::Utf16Le;
        text = pm::utf16leToUtf8(bytes);
    } else {
        const std::string declared = declaredEncoding(bytes);
        // A declared UTF-16 in 8-bit bytes is a mislabel; the bytes decide then.
        const bool eightBit = !declared.empty() && declared != "utf-8" && declared != "utf8" &&
                              declared != "utf-16" && declared != "utf16";
        if (!eightBit && pm::isValidUtf8(bytes)) {
            text = std::string(bytes);
        } else {
            // 8-bit text, including "iso-8859-1", is what Windows writes: Windows-1252.
            format.encoding = Encoding::Windows1252;
            text = pm::windows1252ToUtf8(bytes);
        }
    }
    const std::size_t newline = text.find('\n');
    if (newline != std::string::npos && (newline == 0 || text[newline - 1] != '\r'))
        format.lineEnd = CBWTextFile::LineEnd::Lf;
    return text;
}

// The bytes of `text` in `format`. Text that Windows-1252 cannot hold is
// written as UTF-8 instead, so nothing is lost; `format` then says so.
std::string encode(std::string_view text, CBWTextFile::Format &format)
{
    using Encoding = CBWTextFile::Encoding;
    switch (format.encoding) {
    case Encoding::Utf16Le:
        return std::string(format.byteOrderMark ? pm::kUtf16LeMark : "") + pm::utf8ToUtf16le(text);
    case Encoding::Windows1252: {
        std::size_t unmappable = 0;
        std::string bytes = pm::utf8ToWindows1252(text, &unmappable);
        if (unmappable == 0)
            return bytes;
        format.encoding = Encoding::Utf8;
        format.byteOrderMark = false;
        return std::string(text);
    }
    case Encoding::Utf8:
        break;
    }
    return std::string(format.byteOrderMark ? pm::kUtf8Mark : "") + std::string(text);
}

} // namespace

CBWTextFile::CBWTextFile()
{
    SetText({});
}

int CBWTextFile::ReadFile(const pm::HostPath &path, std::string &text, Format *format)
{
    bool found = false;
    const pm::Status status = read(path, text, format, found);
    return readCode(status, found);
}

std::string CBWTextFile::Decode(std::string_view bytes, Format *format)
{
    Format decoded;
    std::string text = decode(bytes, decoded);
    if (format)
        *format = decoded;
    return text;
}

pm::Status CBWTextFile::Read(const pm::HostPath &path, std::string &text, Format *format)
{
    bool found = false;
    return read(path, text, format, found);
}

pm::Status CBWTextFile::read(const pm::HostPath &path, std::string &text, Format *format,
                             bool &found)
{
    std::string bytes;
    if (pm::Status status = readBytes(path, bytes, found); !status.ok())
        return status;
    Format decoded;
    text = decode(bytes, decoded);
    if (format)
        *format = decoded;
    return pm::Status::success();
}

pm::Status CBWTextFile::readBytes(const pm::HostPath &path, std::string &bytes, bool &found)
{
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(path, info); !looked.ok()) {
        // Another user's link refused on the way is a file there that cannot
        // be opened, told with the refusal; anything else is no file.
        found = pm::isRefusedLink(looked);
        return looked;
    }
    found = true;
    // Only a regular file is read: a pipe in its place cannot hang the open.
    return pm::readWholeFile(path, bytes, pm::kTextFileLimit);
}

int CBWTextFile::readCode(const pm::Status &read, bool found)
{
    if (read.ok())
        return ReadOk;
    if (!found)
        return ReadNotFound;
    return read.code() == EFBIG ? ReadTooLarge : ReadCannotOpen;
}

int CBWTextFile::WriteFile(const pm::HostPath &path, std::string_view text)
{
    return WriteFile(path, text, Format());
}

int CBWTextFile::WriteFile(const pm::HostPath &path, std::string_view text, const Format &format)
{
    Format used = format;
    const std::string bytes = encode(text, used);
    if (path.empty())
        return WriteFailed;
    return pm::saveFileContents(path, bytes).ok() ? WriteOk : WriteFailed;
}

int CBWTextFile::Load(const pm::HostPath &path)
{
    std::string bytes;
    std::string text;
    Format format;
    bool found = false;
    const pm::Status status = readBytes(path, bytes, found);
    const int code = readCode(status, found);
    if (code == ReadOk) {
        text = decode(bytes, format);
        m_path = path.native();
        m_format = format;
    }
    SetText(text);
    // Bytes the text cannot give back (a damaged UTF-16 file: an odd last
    // byte, a lone surrogate) are kept, so that a save without an edit
    // writes the file as it was.
    m_readBytes.clear();
    if (code == ReadOk) {
        Format again = format;
        if (encode(text, again) != bytes)
            m_readBytes = std::move(bytes);
    }
    m_unedited = true;
    return code;
}

int CBWTextFile::Save()
{
    return Save(pm::HostPath::fromNative(m_path));
}

int CBWTextFile::Save(const pm::HostPath &target)
{
    if (target.empty())
        return WriteFailed;
    Format used = m_format;
    const std::string bytes =
        m_unedited && !m_readBytes.empty() ? m_readBytes : encode(m_text, used);
    if (!pm::saveFileContents(target, bytes).ok())
        return WriteFailed;
    // Text Windows-1252 could not hold went out as UTF-8; later saves follow suit.
    m_format = used;
    return WriteOk;
}

const char *CBWTextFile::lineBreak() const
{
    return m_format.lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
}

void CBWTextFile::SetText(std::string_view text)
{
    m_text = std::string(text);
    m_unedited = false;
    m_lines.clear();
    m_endings.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = m_text.find('\n', start);
        if (newline == std::string::npos) {
            m_lines.push_back(m_text.substr(start));
            m_endings.emplace_back();
            break;
        }
        const bool crlf = newline > start && m_text[newline - 1] == '\r';
        m_lines.push_back(m_text.substr(start, newline - start - (crlf ? 1 : 0)));
        m_endings.emplace_back(crlf ? "\r\n" : "\n");
        start = newline + 1;
    }
}

void CBWTextFile::joinLines()
{
    std::string rebuilt;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        rebuilt += m_lines[i];
        rebuilt += m_endings[i];
    }
    SetText(rebuilt);
}

void CBWTextFile::SetFormat(const Format &format)
{
    m_format = format;
    SetText(std::string(m_text));
}

int CBWTextFile::FindLine(std::string_view text, int start, bool caseSensitive, int end) const
{
    const int count = GetLineCount();
    if (start < 0 || start >= count)
        return -1;
    if (end < 0 || end > count)
        end = count;
    for (int i = start; i < end; ++i) {
        const std::string &line = m_lines[static_cast<std::size_t>(i)];
        const bool found = caseSensitive ? line.find(text) != std::string::npos
                                         : pm::findNoCase(line, text) != std::string::npos;
        if (found)
            return i;
    }
    return -1;
}

int CBWTextFile::InsertLine(std::string_view text, int index)
{
    const int count = GetLineCount();
    if (index < -1 || index >= count)
        return 1;
    // A new line ends as the file's lines do; the line before the end of the
    // text gets an end when it had none. An empty text becomes that line.
    if (m_text.empty()) {
        SetText(text);
        return 0;
    }
    if (index == -1) {
        if (!m_lines.empty())
            m_endings.back() = lineBreak();
        m_lines.emplace_back(text);
        m_endings.emplace_back();
    } else {
        m_lines.insert(m_lines.begin() + index, std::string(text));
        m_endings.insert(m_endings.begin() + index, lineBreak());
    }
    joinLines();
    return 0;
}

int CBWTextFile::DeleteLine(int index)
{
    const int count = GetLineCount();
    if (index < 0 || index >= count)
        return 1;
    const auto at = static_cast<std::size_t>(index);
    // The last line takes its end with it; the line before it is then the last.
    if (at + 1 == m_lines.size() && at > 0)
        m_endings[at - 1] = m_endings[at];
    m_lines.erase(m_lines.begin() + index);
    m_endings.erase(m_endings.begin() + index);
    joinLines();
    return 0;
}
