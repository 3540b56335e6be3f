/*
 * Keeps an INI file as a list of lines, each holding its original text and line end beside the
 * kind, name and value read out of it. load decodes the file and hands the text to parse, which
 * fills the list; lookups then walk the parsed fields and stop at the first match, while text
 * joins the original texts, so an unedited document comes back unchanged. Edits build their lines
 * with parseLine, so text and parsed fields agree, and they set m_modified, which parse clears.
 * The line indexes the private helpers pass around hold only until the next insertion or removal.
 */
#include "foundation/files/IniDocument.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

#include <cerrno>

namespace pm {

namespace {

// CR is in the set because a last line "Key=1\r" without LF keeps its CR in the line's text;
// trimming keeps it out of the value.
constexpr std::string_view Blanks = " \t\r\n\v\f";

std::string_view trimmed(std::string_view text)
{
    return trimChars(text, Blanks);
}

} // namespace

// Classifies one line by its first non-blank character and keeps the text whole beside the parsed
// parts. A ";" further on is plain text: "Size = 10 ; x" gives the name "Size" and the value "10 ;
// x". The line end is left empty for the caller to fill in.
IniDocument::Line IniDocument::parseLine(std::string text)
{
    Line line;
    line.text = std::move(text);
    // This is a view into line.text, so the text has to be moved in first and stay untouched until
    // name and value are copied out.
    const std::string_view body = trimmed(line.text);
    if (body.empty())
        return line;
    if (body.front() == ';') {
        line.kind = Kind::Comment;
    } else if (body.front() == '[') {
        line.kind = Kind::Section;
        std::string_view inner = body.substr(1);
        // The last "]" closes the name and what follows it is ignored: "[a]b] x" is the section
        // "a]b". Without any "]" the rest of the line is the name.
        if (const auto close = inner.rfind(']'); close != std::string_view::npos)
            inner = inner.substr(0, close);
        line.name = std::string(trimmed(inner));
    } else {
        line.kind = Kind::Entry;
        // The first "=" splits the line, so "a=b=c" has the name "a" and the value "b=c".
        const auto equals = body.find('=');
        line.hasEquals = equals != std::string_view::npos;
        if (line.hasEquals) {
            line.name = std::string(trimmed(body.substr(0, equals)));
            line.value = std::string(trimmed(body.substr(equals + 1)));
        } else {
            // findKey passes over such a line, but sectionLines still lists it.
            line.name = std::string(body);
        }
    }
    return line;
}

Status IniDocument::load(const HostPath &path)
{
    std::string text;
    CBWTextFile::Format format;
    const Status read = CBWTextFile::Read(path, text, &format);
    // A file that is not there is an empty document; one there that cannot
    // be read is told with the reason (for one too large, its size), and so
    // is one behind another user's link, which is no missing file.
    const int code = read.ok()                                   ? CBWTextFile::ReadOk
                     : !isRefusedLink(read) && !pathExists(path) ? CBWTextFile::ReadNotFound
                     : read.code() == EFBIG                      ? CBWTextFile::ReadTooLarge
                                                                 : CBWTextFile::ReadCannotOpen;
    // Returning here, before any member is set, leaves the document as it was when the read fails.
    if (code != CBWTextFile::ReadOk && code != CBWTextFile::ReadNotFound)
        return Status::failure(
            "Cannot read the INI file \"" + path.native() + "\": " + read.message(), code);
    m_existed = code == CBWTextFile::ReadOk;
    parse(m_existed ? std::string_view(text) : std::string_view(), format);
    return Status::success();
}

// Replaces the whole content but leaves m_existed alone, which belongs to load. Text that ends in
// a line break gives no extra empty line after it.
void IniDocument::parse(std::string_view text, const CBWTextFile::Format &format)
{
    m_format = format;
    m_lines.clear();
    m_modified = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        std::string ending;
        if (end == std::string::npos) {
            end = text.size();
        } else {
            ending = "\n";
            // In "a\r\nb" the LF is found at 2 and the CR at 1, so the text ends at 1 and the next
            // line starts at 1 + 2 = 3. The test against start keeps the look back inside this
            // line.
            if (end > start && text[end - 1] == '\r') {
                ending = "\r\n";
                --end;
            }
        }
        Line line = parseLine(std::string(text.substr(start, end - start)));
        // Has to run before the ending is moved away, since it needs its length to step over the
        // line break.
        start = end + ending.size();
        line.ending = std::move(ending);
        m_lines.push_back(std::move(line));
    }
}

// Takes a position from 0 to m_lines.size() and the text of a single line without its line end.
// Every index at or after the position moves up by one.
void IniDocument::insertLine(std::size_t position, std::string text)
{
    Line line = parseLine(std::move(text));
    // New lines take the file's line end: CR LF unless the file uses LF.
    const char *lineEnd = m_format.lineEnd == CBWTextFile::LineEnd::Lf ? "\n" : "\r\n";
    line.ending = lineEnd;
    // A last line without a line end gets one before anything follows it.
    if (position == m_lines.size() && position > 0 && m_lines.back().ending.empty())
        m_lines.back().ending = lineEnd;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
    m_modified = true;
}

std::string IniDocument::text() const
{
    std::string text;
    for (const Line &line : m_lines)
        text += line.text + line.ending;
    return text;
}

// Being const, it leaves m_modified set even after a successful write.
Status IniDocument::save(const HostPath &path) const
{
    if (CBWTextFile::WriteFile(path, text(), m_format) != CBWTextFile::WriteOk)
        return Status::failure("Cannot save the INI file \"" + path.native() + "\"");
    return Status::success();
}

// Meant to be asked before setValue, which does not run this check itself. Blanks before the key
// do not hide its first character, so " ;x" is refused; an empty or blank key passes.
bool IniDocument::isSafeEntry(std::string_view section, std::string_view key,
                              std::string_view value)
{
    const auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)
        || section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
        return false;
    const auto keyStart = key.find_first_not_of(" \t\v\f");
    return keyStart == std::string_view::npos || (key[keyStart] != ';' && key[keyStart] != '[');
}

bool IniDocument::canHold(std::string_view text) const
{
    if (m_format.encoding != CBWTextFile::Encoding::Windows1252)
        return isValidUtf8(text);
    // The converted text is thrown away; only the count of characters without a place in the
    // encoding matters.
    std::size_t unmappable = 0;
    (void)utf8ToWindows1252(text, &unmappable);
    return unmappable == 0;
}

// Lines in front of the first header belong to no section, so no lookup by section reaches them.
std::size_t IniDocument::findSection(std::string_view name) const
{
    name = trimmed(name);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && equalsNoCase(m_lines[i].name, name))
            return i;
    }
    return std::string::npos;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// The caller must rule out npos as header first: npos + 1 wraps to 0, and the search would run
// over the lines in front of the first section.
std::size_t IniDocument::findKey(std::size_t header, std::string_view key) const
{
    key = trimmed(key);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Entry && line.hasEquals && equalsNoCase(line.name, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniDocument::rawValue(std::string_view section,
                                                 std::string_view key) const
{
    const std::size_t header = findSection(section);
    if (header == std::string::npos)
        return std::nullopt;
    const std::size_t index = findKey(header, key);
    if (index == std::string::npos)
        return std::nullopt;
    // A key with nothing after "=" gives an empty string, which differs from the nullopt of a
    // missing key.
    return m_lines[index].value;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    std::optional<std::string> raw = rawValue(section, key);
    if (!raw)
        return raw;
    std::string_view text = *raw;
    // The size test keeps a lone quote from counting as both ends. One pair is removed and blanks
    // inside it stay, so "' a '" becomes " a ".
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'')
        && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text.substr(0, utf8PrefixLength(text, MaxValueLength)));
}

// Sections that share a name are each listed, though lookups reach only the first.
std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section)
            names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniDocument::sectionLines(std::string_view section) const
{
    std::vector<std::string> lines;
    const std::size_t header = findSection(section);
    if (header == std::string::npos)
        return lines;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Line &line = m_lines[i];
        if (line.kind != Kind::Entry)
            continue;
        // Rebuilt from the trimmed parts: "Key = 1" in the file comes out as "Key=1", with any
        // quotes kept.
        lines.push_back(line.hasEquals ? line.name + "=" + line.value : line.name);
    }
    return lines;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string name(trimmed(key));
    const std::string entry = name + "=" + std::string(value);
    const std::size_t header = findSection(section);
    if (header == std::string::npos) {
        // The header goes in first; the entry then lands below it because m_lines.size() is read
        // again.
        insertLine(m_lines.size(), "[" + std::string(trimmed(section)) + "]");
        insertLine(m_lines.size(), entry);
        return;
    }

    const std::size_t existing = findKey(header, name);
    if (existing != std::string::npos) {
        // The key keeps the spelling it has in the file.
        const std::string replaced = m_lines[existing].name + "=" + std::string(value);
        // The whole text is compared, so setting 1 on "Key = 1" still rewrites the line as "Key=1"
        // and marks the document modified. Only an identical line is left alone.
        if (m_lines[existing].text != replaced) {
            // parseLine returns a line without an ending, so the old one is saved and put back;
            // otherwise this line would run into the next.
            std::string ending = std::move(m_lines[existing].ending);
            m_lines[existing] = parseLine(replaced);
            m_lines[existing].ending = std::move(ending);
            m_modified = true;
        }
        return;
    }

    // A new key goes after the section's last line that is not blank, so the
    // blank lines that separate it from the next section stay where they are.
    std::size_t position = header + 1;
    // With the header at 4, an entry at 5, a blank line at 6 and the next header at 7, position
    // ends as 6: the entry goes there and the blank line moves to 7. Comments count as content,
    // and an empty section takes the entry right below its header.
    for (std::size_t i = header + 1; i < sectionEnd(header); ++i) {
        if (m_lines[i].kind != Kind::Other)
            position = i + 1;
    }
    insertLine(position, entry);
}

// Removes only the first match. If the section holds the key twice, the second one becomes the
// value lookups find.
bool IniDocument::removeKey(std::string_view section, std::string_view key)
{
    const std::size_t header = findSection(section);
    if (header == std::string::npos)
        return false;
    const std::size_t index = findKey(header, key);
    if (index == std::string::npos)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    m_modified = true;
    return true;
}

bool IniDocument::removeSection(std::string_view section)
{
    const std::size_t header = findSection(section);
    if (header == std::string::npos)
        return false;
    // The range runs up to the next header, so comments and blank lines standing just above that
    // header go too.
    const std::size_t end = sectionEnd(header);
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    m_modified = true;
    return true;
}

} // namespace pm
