/*
 * Turns the text of a .REG file into Lua script lines, Registry.CreateKey and Registry.SetValue
 * calls, and inserts them into m_sink as it goes. ImportFile and ImportBytes both reset the state
 * through begin(), fill m_lines and hand over to importLines, which reads the format from the
 * first line and calls ProcessSection for each bracketed header. ProcessSection joins continued
 * lines into whole entries, and WriteEntry turns each into one script line with ParseValue's help.
 * The format sets m_wideStrings, which later decides how character data is decoded, so the header
 * must be read before any section. Deletions are not scripted; they are noted as Lua comments and
 * counted.
 */
#include "scripting/registry/CImportREGFile.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/LuaStrings.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "scripting/registry/RegistrySource.h"
#include "scripting/registry/ScriptSink.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char *kCancelled = "Operation cancelled by user";

// The size test comes first because front() and back() need a non-empty line. The closing bracket
// must be the very last character, so "[A] " with a trailing space is no header.
bool isSectionHeader(const std::string &line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// A quoted text of the file ("a \"b\"" or "C:\\Temp") with its quotes
// removed and its two escapes undone once.
std::string unquote(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stepping over the backslash and then copying the next character consumes the pair
        // together, so a doubled backslash gives one and its second half cannot start another
        // escape. A backslash before any other character is kept.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            ++i;
        out += text[i];
    }
    return out;
}

// The index of the "=" that ends an entry's name: the first one outside the
// quoted name.
std::size_t nameEnd(std::string_view entry)
{
    bool quoted = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        // Skips the escaped character, so that \" inside a name does not end the quoted part.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '=' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The characters of hex(2) and hex(7) data: 16-bit units (two bytes each, low
// first) or single Windows-1252 bytes.
std::u32string decodeCharacters(std::string_view data, bool wide)
{
    const std::size_t colon = data.find(':');
    const std::string_view list = colon == std::string_view::npos ? data : data.substr(colon + 1);
    std::vector<unsigned> bytes;
    std::size_t start = 0;
    // The "<=" gives the item after the last comma its turn; start then becomes size + 1 and the
    // loop ends. Empty items, such as the one after a trailing comma, add no byte.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        if (!item.empty())
            bytes.push_back(ParseHexDigits(item) & 0xFF);
        start = comma + 1;
    }
    std::u32string chars;
    if (!wide) {
        for (unsigned byte : bytes)
            chars += byte == 0 ? U'\0' : pm::windows1252ToCodePoint(static_cast<unsigned char>(byte));
        return chars;
    }
    std::string units;
    // An odd byte left at the end has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char>(bytes[i]);
        units += static_cast<char>(bytes[i + 1]);
    }
    const std::string utf8 = pm::utf16leToUtf8(units);
    for (std::size_t pos = 0; pos < utf8.size();)
        chars += pm::decodeUtf8(utf8, pos);
    return chars;
}

std::string toUtf8(const std::u32string &chars)
{
    std::string out;
    for (char32_t c : chars)
        pm::appendUtf8(out, c);
    return out;
}

} // namespace

// Reads at most four digits and stops at the first character that is not one: "0a" gives 10, and
// text without a leading hex digit gives 0.
unsigned ParseHexDigits(std::string_view text)
{
    unsigned value = 0;
    for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Without a callback an import can never be cancelled.
bool CImportREGFile::cancelled()
{
    return m_Cancelled && m_Cancelled();
}

void CImportREGFile::progress(std::string_view text)
{
    if (m_Progress)
        m_Progress(text);
}

void CImportREGFile::begin()
{
    m_error.clear();
    m_failed = false;
    m_skippedDeletions = 0;
    progress("Loading REG file...");
}

bool CImportREGFile::ImportFile(const std::string &path)
{
    begin();
    // A file behind another user's link is there, but refused: the read
    // below names the link and its owner.
    struct stat info {};
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(path), info);
        !looked.ok() && !pm::isRefusedLink(looked)) {
        m_error = "The specified file does not exist: " + path;
        return false;
    }
    if (cancelled()) {
        m_error = kCancelled;
        return false;
    }
    // The text from refusedLinkNote is added here, which is why a refused link was let through the
    // check above.
    if (const pm::Status read = m_lines.LoadFile(path); !read.ok()) {
        m_error = "Failed to read file: " + path + pm::refusedLinkNote(read);
        return false;
    }
    return importLines(path);
}

bool CImportREGFile::ImportBytes(std::string_view bytes, const std::string &name)
{
    begin();
    m_lines.LoadBytes(bytes);
    return importLines(name);
}

bool CImportREGFile::importLines(const std::string &path)
{
    if (m_lines.GetCount() < 2) {
        m_error = "Not a valid REG file.  Must have at least two lines.";
        return false;
    }
    if (cancelled()) {
        m_error = kCancelled;
        return false;
    }
    const std::string header = m_lines.GetAt(0);
    constexpr std::string_view version4 = "REGEDIT4";
    constexpr std::string_view version5 = "Windows Registry Editor Version 5.00";
    // A whole-line match may differ in case; the search also accepts extra characters around the
    // signature, but only in its exact case.
    if (pm::equalsNoCase(header, version4) || header.find(version4) != std::string::npos) {
        m_wideStrings = false;
    } else if (pm::equalsNoCase(header, version5) || header.find(version5) != std::string::npos) {
        m_wideStrings = true;
    } else {
        m_error = "Could not identify .REG file format.";
        return false;
    }

    m_sink.InsertText("\r\n--Imported from REG file: " + EscapeLuaString(path));
    progress("Locating sections...");
    // Starts after the format line. ProcessSection reads ahead without moving this index, so the
    // entry lines are passed over again here and only headers act.
    for (int line = 1; line < m_lines.GetCount() && !m_failed; ++line) {
        if (cancelled()) {
            m_error = kCancelled;
            m_failed = true;
        }
        if (isSectionHeader(m_lines.GetAt(line)) && !ProcessSection(line))
            m_failed = true;
    }
    if (m_skippedDeletions > 0)
        m_sink.InsertText("\r\n-- Deletions skipped: " + std::to_string(m_skippedDeletions));
    m_sink.InsertText("\r\n");
    return !m_failed;
}

bool CImportREGFile::ProcessSection(int lineIndex)
{
    const std::string header = m_lines.GetAt(lineIndex);
    std::string path = header;
    while (!path.empty() && path.back() == ']')
        path.pop_back();
    std::size_t first = 0;
    while (first < path.size() && path[first] == '[')
        ++first;
    path.erase(0, first);
    // "[HKEY_CURRENT_USER\Software\X]" gives the root HKEY_CURRENT_USER and the subkey Software\X.
    // Without a backslash the whole path is the root and the subkey is empty.
    const std::size_t sep = path.find('\\');
    const std::string root = path.substr(0, sep);
    const std::string subkey = sep == std::string::npos ? std::string() : path.substr(sep + 1);

    bool skipSection = false;
    // The minus sign is still part of root, so this test comes before the root lookup. WriteEntry
    // puts root into the script as a bare Lua name, not a quoted string, so a section whose root
    // is not recognised must be skipped.
    if (!root.empty() && root.front() == '-') {
        ++m_skippedDeletions;
        m_sink.InsertText("\r\n-- Skipped the deletion of the key \"" + EscapeLuaString(path.substr(1))
                          + "\"");
        skipSection = true;
    } else if (!pm::registryRootFromName(root)) {
        m_sink.InsertText("\r\n-- Error: unknown registry root \"" + EscapeLuaString(root)
                          + "\" in the section \"" + EscapeLuaString(header) + "\"; skipped");
        skipSection = true;
    }

    std::string pending;
    m_wroteInSection = false;
    bool stop = false;
    const int count = m_lines.GetCount();
    for (int a = lineIndex + 1; a <= count && !stop; ++a) {
        if (cancelled()) {
            m_error = kCancelled;
            stop = true;
        }
        const std::string stored = m_lines.GetAt(a);
        if (isSectionHeader(stored))
            break;
        std::string line = stored;
        while (!line.empty() && line.back() == '\\')
            line.pop_back();
        line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                                        : line.find_first_not_of(' '));
        // A skipped section is still read to its end, but nothing is collected. Comment lines are
        // dropped here so that they are not joined to the pending entry.
        if (skipSection || (!line.empty() && line.front() == ';'))
            continue;
        if (!line.empty() && (line.front() == '"' || line.front() == '@')) {
            if (!pending.empty())
                WriteEntry(root, subkey, pending);
            pending = line;
            if (m_Progress) {
                progress("Importing: " + std::to_string(static_cast<long long>(a) * 100 / count)
                         + "%\r\nSection: " + header + "\r\nLine: " + line);
            }
        } else {
            pending += line;
        }
    }
    // The last entry has no successor to trigger its writing, so it is written here, also after a
    // cancel. A section where no value was set or skipped gets a CreateKey call, so that an empty
    // key is still made.
    if (!skipSection) {
        if (!pending.empty())
            WriteEntry(root, subkey, pending);
        if (!m_wroteInSection)
            WriteEntry(root, subkey, std::string());
    }
    return !stop;
}

// An empty entry asks for the key itself. Otherwise "Size"=dword:0000000a under Software becomes
// Registry.SetValue(HKEY_CURRENT_USER,"Software","Size","10",REG_DWORD);
bool CImportREGFile::WriteEntry(const std::string &root, const std::string &subkey,
                                const std::string &entry)
{
    std::string line;
    if (entry.empty()) {
        line = "Registry.CreateKey(" + root + ",\"" + EscapeLuaString(subkey) + "\");";
    } else {
        // Text without an "=" writes nothing and leaves m_wroteInSection alone, so the section can
        // still end in a CreateKey call.
        const std::size_t eq = nameEnd(entry);
        if (eq == std::string::npos)
            return true;
        std::string name = entry.substr(0, eq);
        // The bare @ is the key's default value, which has an empty name. Comparing before
        // unquoting keeps a value really named "@" apart from it.
        name = name == "@" ? std::string() : unquote(name);
        std::string data = entry.substr(eq + 1);
        while (!data.empty() && data.front() == ' ')
            data.erase(0, 1);
        m_wroteInSection = true;
        // Only an unquoted minus is a deletion; the string "-" still has its quotes here.
        if (data == "-") {
            ++m_skippedDeletions;
            line = "-- Skipped the deletion of the value \"" + EscapeLuaString(name) + "\" of \""
                   + EscapeLuaString(root + "\\" + subkey) + "\"";
        } else {
            std::string type, value;
            ParseValue(data, type, value);
            line = "Registry.SetValue(" + root + ",\"" + EscapeLuaString(subkey) + "\",\""
                   + EscapeLuaString(name) + "\",\"" + EscapeLuaString(value) + "\"," + type + ");";
        }
    }
    m_sink.InsertText("\r\n" + line);
    return true;
}

// The order of the tests matters: hex(2) and hex(7) also begin with "hex" and would otherwise be
// taken as binary. Data that matches no prefix is handled as a string.
void CImportREGFile::ParseValue(const std::string &data, std::string &type, std::string &value)
{
    if (data.size() >= 7 && pm::startsWithNoCase(data, "dword:")) {
        type = "REG_DWORD";
        // strtoull sets errno only on failure, so an old value must be cleared first. Numbers
        // beyond 32 bits are held at 4294967295.
        errno = 0;
        unsigned long long number = std::strtoull(data.c_str() + 6, nullptr, 16);
        if (errno == ERANGE || number > 0xFFFFFFFFull)
            number = 0xFFFFFFFFull;
        value = std::to_string(number);
    } else if (data.size() >= 7 && pm::startsWithNoCase(data, "hex(2):")) {
        type = "REG_EXPAND_SZ";
        std::u32string chars = decodeCharacters(data, m_wideStrings);
        // Cuts at the first null: 25,00,54,00,00,00 in the wide format gives "%T". Without a null
        // the whole text stays.
        chars = chars.substr(0, chars.find(U'\0'));
        value = toUtf8(chars);
    } else if (data.size() >= 7 && pm::startsWithNoCase(data, "hex(7):")) {
        type = "REG_MULTI_SZ";
        std::u32string chars = decodeCharacters(data, m_wideStrings);
        // Separating and closing nulls alike become "|": the characters a, null, b, null, null
        // give "a|b||".
        for (char32_t &c : chars) {
            if (c == U'\0')
                c = U'|';
        }
        value = toUtf8(chars);
    } else if (data.size() >= 4 && pm::startsWithNoCase(data, "hex")) {
        type = "REG_BINARY";
        const std::size_t colon = data.find(':');
        value = colon == std::string::npos ? data : data.substr(colon + 1);
        // Rewrites the byte list as spaced capitals, so hex:0a,ff gives "0A FF".
        for (char &c : value) {
            if (c == ',')
                c = ' ';
            else if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
    } else {
        type = "REG_SZ";
        value = unquote(data);
    }
}
