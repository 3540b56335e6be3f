/*
 * Moves a document between its UTF-8 text in memory and file bytes in UTF-8, UTF-16LE or
 * Windows-1252. Loading reads the whole file, picks the encoding from the leading bytes, the XML
 * declaration or the validity of the bytes, and parses the decoded text. The encoding details it
 * finds go into the document flags, which saving consults together with the declaration. Saving
 * encodes the text piece by piece into a sink, either a string or a file being saved, and commits
 * the file only after the whole text has been encoded.
 */
#include "foundation/xml/XmlDocument.h"

#include "foundation/text/CaseFold.h"
#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlScanner.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

using Sink = std::function<bool(std::string_view)>;

bool namesUtf8(std::string_view encoding)
{
    // Only the first five characters are compared, so a longer name with this prefix also counts
    // as UTF-8.
    return encoding.size() >= 5 && pm::equalsNoCase(encoding.substr(0, 5), "UTF-8");
}

// Reads a whole file into a buffer of exactly its size.
bool readFile(std::string_view hostPath, std::string &bytes, std::string &result)
{
    // The same limit applies again to the decoded text in DecodeFileBytes, because decoding can
    // make it longer.
    static constexpr pm::ReadLimit kXmlFileLimit{CXmlDocument::kMaxTextSize, "an XML document"};
    const pm::Status read =
        pm::readWholeFile(pm::HostPath::fromNative(hostPath), bytes, kXmlFileLimit);
    if (!read.ok())
        result = read.message();
    return read.ok();
}

// Replaces every invalid UTF-8 sequence by "?", in place.
void repairUtf8(std::string &text)
{
    std::size_t in = 0, out = 0;
    while (in < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[in]);
        if (c < 0x80) {
            text[out++] = text[in++];
            continue;
        }
        const std::size_t start = in;
        const char32_t cp = pm::decodeUtf8(text, in);
        // An invalid byte shows as U+FFFD with an advance of one byte. A genuine U+FFFD in the
        // text takes three bytes and is copied like any other character.
        if (cp == 0xFFFD && in - start == 1) {
            text[out++] = '?';
        } else {
            // The output position never passes the input position, but the two ranges can overlap,
            // which memmove permits.
            std::memmove(&text[out], &text[start], in - start);
            out += in - start;
        }
    }
    text.resize(out);
}

// Plain ASCII reads the same in every encoding the loader knows but UTF-16.
bool isAscii(std::string_view text)
{
    return pm::asciiRunEnd(text, 0) == text.size();
}

bool isValidUtf8Fast(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        i = pm::asciiRunEnd(text, i);
        if (i >= n)
            break;
        const std::size_t start = i;
        // The same test as in repairUtf8, so text accepted here is text that repairUtf8 would
        // leave unchanged.
        if (pm::decodeUtf8(text, i) == 0xFFFD && i - start == 1)
            return false;
    }
    return true;
}

// The caller sets units and ok beforehand; units grows by the code units of each chunk, and a sink
// that fails clears ok and ends the loop.
void encodeUtf16(const std::string &text, const Sink &sink, std::size_t &units, bool &ok)
{
    std::size_t pos = 0;
    while (ok && pos < text.size()) {
        // If a three-byte character starts at offset 65535, the first end of 65536 falls on a
        // continuation byte and moves back to 65535. Three steps are enough for the longest UTF-8
        // character, and end stays above pos so that the loop advances.
        std::size_t end = std::min(text.size(), pos + kChunk);
        // Never split a character between two chunks.
        for (int back = 0; back < 3 && end < text.size() && end > pos + 1 &&
                           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
             ++back)
            --end;
        const std::string wide = pm::utf8ToUtf16le(std::string_view(text).substr(pos, end - pos));
        units += wide.size() / 2;
        ok = sink(wide);
        pos = end;
    }
}

// Writes UTF-8 text as Windows-1252. A character that code page cannot hold
// becomes a character reference in text and attribute values and splits a
// CDATA section around one; anywhere else the save is refused, because a
// reference there would change the document's meaning.
class Windows1252Writer
{
public:
    // The text, the sink and the error string are held by reference and must outlive the writer.
    Windows1252Writer(const std::string &text, const Sink &sink, std::string &error)
        : m_text(text), m_sink(sink), m_error(error)
    {
        // The token walk stops at the first NUL character, while run still writes the text behind
        // it.
        const void *nul = std::memchr(text.data(), '\0', text.size());
        m_parseEnd = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - text.data())
                         : text.size();
        m_out.reserve(kChunk + 64);
    }

    // Returns false either with a message in m_error, when a character is refused, or with m_error
    // untouched, when the sink fails. The byte count is set only on success.
    bool run(std::size_t &written)
    {
        const std::size_t n = m_text.size();
        std::size_t pos = 0;
        while (pos < n) {
            const std::size_t run = pm::asciiRunEnd(m_text, pos);
            if (!append(std::string_view(m_text).substr(pos, run - pos)))
                return false;
            pos = run;
            if (pos >= n)
                break;
            const std::size_t start = pos;
            const char32_t cp = pm::decodeUtf8(m_text, pos);
            // An invalid byte is written as "?", the same replacement that repairUtf8 makes on
            // loading.
            if (cp == 0xFFFD && pos - start == 1) {
                m_out += '?';
                continue;
            }
            const int byte = pm::windows1252FromCodePoint(cp);
            if (byte >= 0) {
                m_out += static_cast<char>(byte);
                continue;
            }
            // The reference is decimal: U+4E2D becomes "&#20013;".
            const std::string reference = "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
            switch (contextAt(start)) {
            case Context::Text:
                m_out += reference;
                break;
            case Context::CData:
                // References are not recognised inside CDATA, so the section is closed before the
                // reference and a new one opened after it.
                m_out += "]]>" + reference + "<![CDATA[";
                break;
            case Context::Refused:
                m_error = refusal(cp, start);
                return false;
            }
        }
        // Hands over the rest that never filled a chunk; without this the end of the document
        // would be lost.
        if (!flush())
            return false;
        written = m_written;
        return true;
    }

private:
    enum class Context { Text, CData, Refused };

    bool append(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // Single characters and references are added to m_out directly and can push it past
            // kChunk. The minimum then makes the room 0 instead of wrapping, and the flush below
            // empties the buffer before more is taken.
            const std::size_t room = kChunk - std::min(kChunk, m_out.size());
            const std::size_t take = std::min(room, bytes.size());
            m_out.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (m_out.size() >= kChunk && !flush())
                return false;
        }
        return true;
    }

    bool flush()
    {
        if (m_out.empty())
            return true;
        // Counts bytes of output, which differ from the input length once characters are converted
        // or replaced by references.
        m_written += m_out.size();
        const bool ok = m_sink(m_out);
        m_out.clear();
        return ok;
    }

    // Moves the token walk to the token that holds `pos`. Offsets only grow,
    // so the whole save walks the text once.
    void reach(std::size_t pos)
    {
        while (true) {
            // The end token covers all later positions, so the walk stops there too.
            if (m_started && (m_token.type == pm::xml::TokenEnd ||
                              pos < m_token.start + m_token.length))
                return;
            // A token is recorded only when the walk leaves it. While a start tag is current, its
            // element is therefore not yet in m_open.
            if (m_started)
                track();
            pm::xml::readToken(m_text.data(), m_next, m_parseEnd, m_token);
            m_started = true;
            m_next = m_token.start + m_token.length;
            // Quote scanning of a start tag begins right after its name, with no value open.
            m_tagScan = m_token.nameStart + m_token.nameLength;
            m_inValue = m_afterEquals = false;
        }
    }

    // Keeps the names of the open elements, for naming the place of a refusal.
    void track()
    {
        const std::string_view name(m_text.data() + m_token.nameStart, m_token.nameLength);
        // Empty elements have no end tag to remove them again, so they are not recorded.
        if (m_token.type == pm::xml::TokenStartTag && !m_token.emptyElement && !m_token.problem) {
            m_open.push_back(name);
        } else if (m_token.type == pm::xml::TokenEndTag && !m_open.empty()) {
            // Only the 64 innermost names are compared, which bounds the cost of an end tag that
            // matches nothing. With 70 open elements the indexes 69 down to 6 are tried.
            const std::size_t limit = m_open.size() > 64 ? m_open.size() - 64 : 0;
            for (std::size_t k = m_open.size(); k-- > limit;) {
                if (m_open[k] == name) {
                    // Drops the matching element and everything opened inside it, so a missing
                    // inner end tag does not leave stale names. An end tag without a match changes
                    // nothing.
                    m_open.resize(k);
                    break;
                }
            }
        }
    }

    // Positions must be passed in ascending order, since neither the token walk nor the quote scan
    // goes back. Each refusal sets m_where, which refusal then puts into the message.
    Context contextAt(std::size_t pos)
    {
        if (pos >= m_parseEnd)
            return Context::Text;
        reach(pos);
        switch (m_token.type) {
        case pm::xml::TokenEnd:
        case pm::xml::TokenText:
        case pm::xml::TokenWhitespace:
            return Context::Text;
        case pm::xml::TokenCData:
            // The position must lie behind the nine characters of "<![CDATA[" and before the three
            // of "]]>". An unterminated section has no closing part to exclude.
            if (pos >= m_token.start + 9 &&
                (m_token.unterminated || pos + 3 <= m_token.start + m_token.length))
                return Context::CData;
            m_where = "malformed markup";
            return Context::Refused;
        case pm::xml::TokenStartTag:
            // Positions before m_tagScan belong to the tag name, where a reference is not
            // possible.
            if (pos >= m_tagScan && inAttributeValue(pos))
                return Context::Text;
            m_where = "an element or attribute name";
            return Context::Refused;
        case pm::xml::TokenComment:
            m_where = "a comment";
            return Context::Refused;
        case pm::xml::TokenProcessingInstruction:
            m_where = "a processing instruction";
            return Context::Refused;
        case pm::xml::TokenDeclaration:
            m_where = "a DOCTYPE declaration";
            return Context::Refused;
        case pm::xml::TokenEndTag:
            m_where = "an end tag";
            return Context::Refused;
        default:
            m_where = "malformed markup";
            return Context::Refused;
        }
    }

    // The start tag's quoting rules: a quote opens a value only after "=".
    bool inAttributeValue(std::size_t pos)
    {
        // Resumes where the previous call stopped, so a tag with many such characters is still
        // scanned once. In a = "x" the spaces leave m_afterEquals set, and the quote still opens
        // the value.
        for (; m_tagScan < pos; ++m_tagScan) {
            const char c = m_text[m_tagScan];
            if (m_inValue) {
                if (c == m_quote)
                    m_inValue = false;
            } else if ((c == '"' || c == '\'') && m_afterEquals) {
                m_inValue = true;
                m_quote = c;
                m_afterEquals = false;
            } else if (c == '=') {
                m_afterEquals = true;
            } else if (!pm::xml::isXmlSpace(c)) {
                m_afterEquals = false;
            }
        }
        return m_inValue;
    }

    std::string refusal(char32_t cp, std::size_t pos) const
    {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        std::string element;
        // Inside a start tag the place is that tag's own element; elsewhere it is the innermost
        // open one.
        if (m_token.type == pm::xml::TokenStartTag && pos < m_token.start + m_token.length)
            element = std::string(m_text.data() + m_token.nameStart, m_token.nameLength);
        else if (!m_open.empty())
            element = std::string(m_open.back());
        std::string message = "Cannot save the character " + std::string(code) + " in " +
                              m_where;
        message += element.empty() ? " outside the root element"
                                   : " of the element '" + element + "'";
        message += " in an 8-bit encoding";
        return message;
    }

    const std::string &m_text;
    const Sink &m_sink;
    std::string &m_error;
    std::string m_out;
    std::size_t m_written = 0;
    std::size_t m_parseEnd = 0;
    pm::xml::Token m_token;
    bool m_started = false;
    std::size_t m_next = 0;
    // End of the part of the current start tag whose quotes are already evaluated; m_inValue,
    // m_afterEquals and m_quote describe the state at this offset.
    std::size_t m_tagScan = 0;
    bool m_inValue = false;
    bool m_afterEquals = false;
    char m_quote = 0;
    // Innermost element last. The views point into m_text, so the text must not change while the
    // writer is in use.
    std::vector<std::string_view> m_open;
    const char *m_where = "";
};

// On success result describes what was written. On failure it is set only for a refused character;
// when the sink fails it stays as it was, and the caller supplies the reason.
bool encodeText(const std::string &text, int flags, const Sink &sink, std::string &result)
{
    bool ok = true;
    // The UTF-16 flags come before the declaration, because a declared name other than UTF-8 would
    // otherwise select the 8-bit path.
    if (flags & (CXmlDocument::DocUtf16le | CXmlDocument::DocUtf16leNoMark)) {
        const bool mark = (flags & CXmlDocument::DocUtf16le) != 0;
        if (mark)
            ok = sink(pm::kUtf16LeMark);
        std::size_t units = 0;
        encodeUtf16(text, sink, units, ok);
        if (!ok)
            return false;
        result = std::to_string(text.size()) + " bytes to " + (mark ? "UTF-16LE BOM + " : "") +
                 std::to_string(units) + " wide chars";
        return true;
    }
    const bool mark = (flags & CXmlDocument::DocUtf8Mark) != 0;
    if (mark && !sink(pm::kUtf8Mark))
        return false;
    // A declared encoding outranks the flag; DocWindows1252 matters only for text that declares
    // none.
    const std::string encoding = CXmlDocument::GetDeclaredEncoding(text);
    const bool eightBit = encoding.empty() ? (flags & CXmlDocument::DocWindows1252) != 0
                                           : !namesUtf8(encoding);
    std::size_t written = text.size();
    if (eightBit) {
        std::string error;
        Windows1252Writer writer(text, sink, error);
        if (!writer.run(written)) {
            if (!error.empty())
                result = error;
            return false;
        }
    } else {
        // The text is UTF-8 already, so chunks may be cut inside a character: the sink receives
        // the same bytes in the same order.
        for (std::size_t pos = 0; ok && pos < text.size(); pos += kChunk)
            ok = sink(std::string_view(text).substr(pos, kChunk));
        if (!ok)
            return false;
    }
    result = std::string(mark ? "UTF-8 BOM + " : "") + std::to_string(written) + " bytes";
    return true;
}

} // namespace

std::string CXmlDocument::GetDeclaredEncoding(std::string_view text)
{
    const std::size_t lt = text.find('<');
    // The first "<" must open a processing instruction; otherwise the text has no declaration and
    // the result is empty.
    if (lt == std::string_view::npos || lt + 1 >= text.size() || text[lt + 1] != '?')
        return {};
    const std::size_t close = text.find("?>", lt + 2);
    if (close == std::string_view::npos)
        return {};
    pm::xml::AttributeScanner scanner(text.data(), lt + 2, close);
    if (!pm::xml::seekAttribute(scanner, text.data(), "encoding", false))
        return {};
    // The attribute value may itself contain references, so it is decoded before callers compare
    // it.
    return DecodeEntities(text.substr(scanner.valueStart(), scanner.valueLength()));
}

// Consumes the bytes and replaces the encoding flags, leaving other flags alone. The text is
// assigned only on success.
bool CXmlDocument::DecodeFileBytes(std::string &&bytes, std::string &text, std::string &result,
                                   int &flags)
{
    flags &= ~(DocUtf16le | DocUtf8Mark | DocUtf16leNoMark | DocWindows1252);
    const auto byte = [&](std::size_t i) {
        // Past the end this returns a value no byte can have, so a file holding just "<" is not
        // taken for UTF-16.
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
    };
    const bool utf16Mark = bytes.starts_with(pm::kUtf16LeMark);
    if (utf16Mark || (byte(0) == '<' && byte(1) == 0)) {
        flags |= utf16Mark ? DocUtf16le : DocUtf16leNoMark;
        const std::size_t skip = utf16Mark ? 2 : 0;
        // Counts whole code units; an odd byte at the end is left out.
        const std::size_t units = (bytes.size() - skip) / 2;
        std::string decoded = pm::utf16leToUtf8(std::string_view(bytes).substr(skip));
        // Swapping with an empty string releases the raw bytes, so both copies are not held longer
        // than needed.
        std::string().swap(bytes);
        // One two-byte unit can become three bytes of UTF-8, so a file within the limit can still
        // decode to text beyond it.
        if (decoded.size() > kMaxTextSize) {
            result = pm::errorText(EFBIG);
            return false;
        }
        result = std::string(utf16Mark ? "UTF-16LE BOM + " : "") + std::to_string(units) +
                 " wide chars to " + std::to_string(decoded.size()) + " bytes";
        text = std::move(decoded);
        return true;
    }
    const bool utf8Mark = bytes.starts_with(pm::kUtf8Mark);
    if (utf8Mark) {
        flags |= DocUtf8Mark;
        bytes.erase(0, 3);
    }
    // Taken before the bytes are moved or converted, so the message gives the size in the file
    // without its mark.
    const std::size_t read = bytes.size();
    const std::string encoding = GetDeclaredEncoding(bytes);
    // No flag is set for a declared encoding, because encodeText reads the declaration again when
    // saving.
    bool windows1252 = !encoding.empty() && !namesUtf8(encoding);
    if (!windows1252 && !isValidUtf8Fast(bytes)) {
        // Undeclared 8-bit text is Windows-1252 and is saved back as such; a
        // file that claims UTF-8 keeps its claim and loses the broken bytes.
        if (!utf8Mark && encoding.empty()) {
            windows1252 = true;
            flags |= DocWindows1252;
        } else {
            repairUtf8(bytes);
        }
    }
    if (windows1252 && !isAscii(bytes)) {
        std::string decoded = pm::windows1252ToUtf8(bytes);
        std::string().swap(bytes);
        // One byte can become up to three: 0x80, the euro sign, is three bytes in UTF-8.
        if (decoded.size() > kMaxTextSize) {
            result = pm::errorText(EFBIG);
            return false;
        }
        text = std::move(decoded);
    } else {
        text = std::move(bytes);
    }
    result = std::string(utf8Mark ? "UTF-8 BOM + " : "") + std::to_string(read) + " bytes";
    return true;
}

bool CXmlDocument::EncodeFileBytes(const std::string &text, int flags, std::string &bytes,
                                   std::string &result)
{
    bytes.clear();
    return encodeText(
        text, flags,
        [&bytes](std::string_view chunk) {
            bytes.append(chunk);
            return true;
        },
        result);
}

bool CXmlDocument::LoadTextFromFile(const pm::HostPath &path, std::string &text,
                                    std::string &result, int &flags, pm::ContentDigest *digest)
{
    std::string bytes;
    if (!readFile(path.native(), bytes, result))
        return false;
    // The digest covers the raw file, byte order mark included, and must be taken before decoding
    // consumes the bytes.
    if (digest != nullptr)
        *digest = pm::digestOf(bytes);
    // A text in another encoding is held twice while it is decoded: memory
    // running out then is this file's failure, not the program's end.
    try {
        return DecodeFileBytes(std::move(bytes), text, result, flags);
    } catch (const std::bad_alloc &) {
        result = "Not enough memory to decode the document";
        return false;
    }
}

bool CXmlDocument::StoreTextToFile(const pm::HostPath &path, const std::string &text,
                                   std::string &result, int flags, const pm::SaveOptions &options)
{
    // The order is open, write, then commit or discard.
    pm::SaveFile file(path, options);
    if (pm::Status opened = file.open(); !opened.ok()) {
        result = opened.message();
        return false;
    }
    pm::Status written;
    const bool encoded = encodeText(
        text, flags,
        [&](std::string_view chunk) {
            // The status is kept outside the callback because the sink can report only true or
            // false to encodeText.
            written = file.write(chunk);
            return written.ok();
        },
        result);
    if (!encoded) {
        // A failed write supplies its own message; otherwise result already holds the refusal from
        // encodeText.
        if (!written.ok())
            result = written.message();
        file.discard();
        return false;
    }
    if (pm::Status committed = file.commit(); !committed.ok()) {
        result = committed.message();
        return false;
    }
    return true;
}

bool CXmlDocument::LoadFile(const pm::HostPath &path, pm::ContentDigest *digest)
{
    std::string text;
    std::string result;
    // Loading works on copies, so a failed read or decode leaves the document's text and flags as
    // they were and changes only the result.
    int flags = m_flags;
    if (!LoadTextFromFile(path, text, result, flags, digest)) {
        setResult(ResultFileError, 0, std::move(result));
        return false;
    }
    m_flags = flags & ~DocModified;
    m_text = std::move(text);
    setResult(ResultOk, 0, std::move(result));
    // The parse decides the return value, but by now the new text and flags are already in place.
    return ParseDocument();
}

bool CXmlDocument::SaveFile(const pm::HostPath &path)
{
    return SaveFile(path, pm::SaveOptions{});
}

bool CXmlDocument::SaveFile(const pm::HostPath &path, const pm::SaveOptions &options)
{
    std::string result;
    const bool saved = StoreTextToFile(path, m_text, result, m_flags, options);
    setResult(saved ? ResultOk : ResultFileError, 0, std::move(result));
    return saved;
}

pm::Status pm::xmlLoadStatus(const CXmlDocument &doc, std::string_view path)
{
    // Any other result kind becomes the status code, together with the path, the message and the
    // offset of the problem.
    if (doc.GetResultKind() == CXmlDocument::ResultOk)
        return Status::success();
    return Status::inFile(doc.GetResultKind(), std::string(path) + ": " + doc.GetResult(),
                          std::string(path), doc.GetResultOffset());
}

pm::Status pm::xmlNotTheDocument(std::string_view path, std::string_view element)
{
    // For a file that was read but lacks the expected element; there is no position to report, so
    // no offset is passed.
    return Status::inFile(-1, std::string(path) + ": no " + std::string(element) + " element",
                          std::string(path));
}
