/*
 * Reads a Wine registry file into memory and answers key and value lookups from it. loadFile hands
 * the text to parse, which stores keys in a sorted map under their upper-cased full path and keeps
 * the original spelling of each name for listings. Value data becomes raw bytes, with quoted
 * strings held as UTF-16LE plus a terminator. Lookups go through findKey, which cleans the path
 * and follows symbolic link keys before it settles on an entry. Pointers handed out lead into the
 * stored keys, so they last no longer than the registry object.
 */
#include "foundation/system/WineRegistry.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"

#include <vector>

namespace pm {

namespace {

constexpr std::string_view header = "WINE REGISTRY Version 2";
// A key holding a value of this name with type Link stands for another key; findKey goes on at the
// path in it.
constexpr std::string_view linkValueName = "SymbolicLinkValue";
// A link to a link to ... gives up here rather than loop.
constexpr int maxLinkHops = 16;

// Code points from U+10000 up need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top ten
// bits give 0xD83D and low ten bits 0xDE00.
void appendUtf16(std::u16string &out, char32_t codePoint)
{
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += static_cast<char16_t>(codePoint);
    }
}

// Reads a string with Wine's escapes from text[pos] up to the unescaped
// `terminator`, leaving pos behind it. False when the terminator is missing.
bool parseEscaped(std::string_view text, std::size_t &pos, char terminator, std::u16string &out)
{
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == terminator) {
            ++pos;
            return true;
        }
        if (c != '\\') {
            appendUtf16(out, decodeUtf8(text, pos));
            continue;
        }
        // A backslash at the very end has nothing to escape, so the string counts as unterminated.
        if (++pos == text.size())
            return false;
        const char e = text[pos++];
        switch (e) {
        case 'a': out += u'\a'; break;
        case 'b': out += u'\b'; break;
        case 'e': out += u'\x1b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'v': out += u'\v'; break;
        case 'x': {
            // One UTF-16 unit in up to four hex digits.
            unsigned value = 0;
            int digits = 0;
            // Stops at four digits: "\x00e9b" is U+00E9 followed by "b". With no digit at all the
            // "x" stands for itself.
            while (digits < 4 && pos < text.size() && hexDigitValue(text[pos]) >= 0) {
                value = value * 16 + static_cast<unsigned>(hexDigitValue(text[pos++]));
                ++digits;
            }
            out += digits ? static_cast<char16_t>(value) : u'x';
            break;
        }
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            unsigned value = static_cast<unsigned>(e - '0');
            // Up to three octal digits, the first already read: "\101" is 65, the letter A.
            for (int digits = 1; digits < 3 && pos < text.size() && text[pos] >= '0'
                                 && text[pos] <= '7'; ++digits) {
                value = value * 8 + static_cast<unsigned>(text[pos++] - '0');
            }
            out += static_cast<char16_t>(value);
            break;
        }
        default:
            // \\, \", \[, \] and any other character stand for themselves.
            --pos;
            // The step back lets a character of several bytes be decoded from its first byte.
            appendUtf16(out, decodeUtf8(text, pos));
            break;
        }
    }
    return false;
}

// Writes the low byte first whatever the host's byte order; "A" with a terminator becomes 41 00 00
// 00.
std::string utf16Bytes(const std::u16string &units, bool terminate)
{
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    if (terminate)
        bytes.append(2, '\0');
    return bytes;
}

std::string utf16ToUtf8(const std::u16string &units)
{
    // No terminator here, as it would become part of the key or value name.
    return utf16leToUtf8(utf16Bytes(units, false));
}

bool parseHexNumber(std::string_view text, std::uint32_t &value)
{
    // Eight hex digits are the most that fit in 32 bits, so the sum below can't overflow.
    if (text.empty() || text.size() > 8)
        return false;
    value = 0;
    for (char c : text) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
}

// "01,02,ff" with blanks allowed around the bytes; an empty list is no bytes.
bool parseHexBytes(std::string_view text, std::string &bytes)
{
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        // Both digits must be there, so a lone one at the end fails. A comma after the last byte
        // is accepted, since the loop simply ends behind it.
        const int high = pos + 1 < text.size() ? hexDigitValue(text[pos]) : -1;
        const int low = pos + 1 < text.size() ? hexDigitValue(text[pos + 1]) : -1;
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        pos += 2;
        skipBlanks();
        if (pos < text.size()) {
            if (text[pos] != ',')
                return false;
            ++pos;
            skipBlanks();
        }
    }
    return true;
}

// The data after "=": a string, str(N):"...", dword:, hex: or hex(N):.
bool parseData(std::string_view data, RegistryValue &value)
{
    // pos stays 0 unless a str(N): prefix was read, and a later test relies on that. `value` is
    // written only after its data has parsed, so a failure leaves it as it was.
    std::size_t pos = 0;
    std::uint32_t type = regtype::String;
    if (data.starts_with("str(")) {
        // The number in brackets is hex and replaces the plain string type; empty brackets fail in
        // parseHexNumber.
        const std::size_t close = data.find("):");
        if (close == std::string_view::npos || !parseHexNumber(data.substr(4, close - 4), type))
            return false;
        pos = close + 2;
    }
    if (pos < data.size() && data[pos] == '"') {
        ++pos;
        std::u16string units;
        if (!parseEscaped(data, pos, '"', units))
            return false;
        value.type = type;
        value.data = utf16Bytes(units, true);
        return true;
    }
    // A str(N): prefix must be followed by a quoted string; the remaining forms start at the first
    // character.
    if (pos != 0)
        return false;
    if (data.starts_with("dword:")) {
        std::uint32_t number = 0;
        if (!parseHexNumber(data.substr(6), number))
            return false;
        value.type = regtype::Dword;
        value.data.clear();
        // Low byte first: dword:00000102 is stored as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (data.starts_with("hex:")) {
        type = regtype::Binary;
        pos = 4;
    } else if (data.starts_with("hex(")) {
        // The bytes are kept as listed under type N, with no terminator added even for a string
        // type.
        const std::size_t close = data.find("):");
        if (close == std::string_view::npos || !parseHexNumber(data.substr(4, close - 4), type))
            return false;
        pos = close + 2;
    } else {
        return false;
    }
    std::string bytes;
    if (!parseHexBytes(data.substr(pos), bytes))
        return false;
    value.type = type;
    value.data = std::move(bytes);
    return true;
}

// Also drops "\r" at the end, so files with CRLF line ends read the same.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Cuts a link target such as "\Registry\Machine\System\ControlSet001" down to the
// key path inside its hive.
bool linkTargetPath(const std::string &target, std::string &keyPath)
{
    const std::string path = normaliseRegistryKeyPath(target);
    constexpr std::string_view machine = "REGISTRY\\MACHINE\\";
    constexpr std::string_view user = "REGISTRY\\USER\\";
    if (startsWithNoCase(path, machine)) {
        keyPath = path.substr(machine.size());
        return true;
    }
    if (startsWithNoCase(path, user)) {
        // "\Registry\User\<sid>\..." names a key of the user's own hive.
        const std::size_t sidEnd = path.find('\\', user.size());
        keyPath = sidEnd == std::string::npos ? std::string() : path.substr(sidEnd + 1);
        return true;
    }
    // A target in neither hive isn't followed; findKey then treats the link key as an ordinary
    // one.
    return false;
}

} // namespace

// Link isn't counted, although findKey reads its data through text().
bool RegistryValue::isString() const
{
    return type == regtype::String || type == regtype::ExpandString
           || type == regtype::MultiString;
}

std::string RegistryValue::text() const
{
    std::string utf8 = utf16leToUtf8(data);
    // Strips NULs from the end only, so those between the entries of a MultiString stay.
    while (!utf8.empty() && utf8.back() == '\0')
        utf8.pop_back();
    return utf8;
}

// Drops leading, doubled and trailing backslashes: "\Software\\Wine\" becomes "Software\Wine".
// Parsing and lookups both use it, so these spellings meet at the same map entry.
std::string normaliseRegistryKeyPath(std::string_view keyPath)
{
    std::string path;
    path.reserve(keyPath.size());
    for (char c : keyPath) {
        if (c == '\\' && (path.empty() || path.back() == '\\'))
            continue;
        path += c;
    }
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

Status WineRegistry::loadFile(std::string_view hostPath)
{
    std::string bytes;
    // The failure names the file but keeps the reader's error code, so callers can still tell
    // causes apart.
    if (Status read = readWholeFile(pm::HostPath::fromNative(hostPath), bytes, kRegistryFileLimit);
        !read.ok())
        return Status::failure(std::string(hostPath) + ": " + read.message(), read.code());
    return parse(bytes, hostPath);
}

// Fails only when the header line is missing or wrong; a key or value that can't be read is
// skipped and the rest still loads. Nothing is cleared at the start, so parsing into a registry
// that already has keys adds to them.
Status WineRegistry::parse(std::string_view text, std::string_view sourceName)
{
    // Wine writes plain ASCII with escapes; anything else that is not UTF-8 is
    // taken as Windows-1252.
    std::string converted;
    if (!isValidUtf8(text)) {
        // `converted` must outlive the lines split below, which are views into it.
        converted = windows1252ToUtf8(text);
        text = converted;
    }

    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    std::size_t index = 0;
    while (index < lines.size() && trimBlanks(lines[index]).empty())
        ++index;
    if (index == lines.size() || trimBlanks(lines[index]) != header) {
        return Status::failure(std::string(sourceName)
                               + ": not a Wine registry file (the first line is not \""
                               + std::string(header) + "\").");
    }
    ++index;

    Key *current = nullptr;
    for (; index < lines.size(); ++index) {
        std::string_view line = trimBlanks(lines[index]);
        if (line.empty() || line.front() == ';')
            continue;
        // The architecture is taken while no key is open: "#arch=win64" gives "win64". Other "#"
        // lines are passed over.
        if (line.front() == '#') {
            if (!current && line.starts_with("#arch="))
                m_architecture = std::string(line.substr(6));
            continue;
        }
        if (line.front() == '[') {
            std::size_t pos = 1;
            std::u16string name;
            // Cleared before the name is read, so that values under an unreadable key name are
            // dropped instead of joining the key before.
            current = nullptr;
            if (!parseEscaped(line, pos, ']', name))
                continue;
            const std::string spelled = normaliseRegistryKeyPath(utf16ToUtf8(name));
            // The case helper keeps byte lengths, so both spellings split alike.
            const std::string path = toUpperCase(spelled);
            // Gives the last name of the path cut at `end`. In "Software\Wine\Fonts" with end 13,
            // the search back from 12 finds the "\" at 8, which leaves "Wine"; npos gives "Fonts".
            // A normalised path never starts with "\", so end - 1 can't wrap.
            auto lastPart = [&](std::size_t end) {
                const std::size_t sep = spelled.rfind('\\', end == std::string::npos ? end : end - 1);
                const std::size_t begin = sep == std::string::npos ? 0 : sep + 1;
                return spelled.substr(begin, end == std::string::npos ? end : end - begin);
            };
            // Wine leaves out keys that hold only sub-keys; they exist all the same.
            for (std::size_t sep = path.find('\\'); sep != std::string::npos;
                 sep = path.find('\\', sep + 1)) {
                Key &level = m_keys[path.substr(0, sep)];
                if (level.name.empty())
                    level.name = lastPart(sep);
            }
            current = &m_keys[path];
            if (current->name.empty())
                current->name = lastPart(std::string::npos);
            continue;
        }
        if (!current || (line.front() != '"' && line.front() != '@'))
            continue;

        // Long hex lists go on in the next lines after a trailing backslash.
        std::string joined;
        // `joined` is declared outside this block because `line` becomes a view into it.
        // "hex:01,02,\" followed by an indented "03" reads as "hex:01,02,03". Moving `index` on
        // keeps the outer loop from seeing the continuation lines again.
        if (line.back() == '\\') {
            joined = std::string(line.substr(0, line.size() - 1));
            while (index + 1 < lines.size()) {
                const std::string_view next = trimBlanks(lines[++index]);
                if (!next.empty() && next.back() == '\\') {
                    joined += next.substr(0, next.size() - 1);
                } else {
                    joined += next;
                    break;
                }
            }
            line = joined;
        }

        // "@" marks the key's default value, which has no name to parse and is stored under "". In
        // both forms pos ends behind the name, where "=" must follow.
        std::size_t pos = 1;
        std::u16string name;
        if (line.front() == '"' && !parseEscaped(line, pos, '"', name))
            continue;
        const std::string_view rest = trimBlanks(line.substr(pos));
        if (rest.empty() || rest.front() != '=')
            continue;
        RegistryValue value;
        if (!parseData(trimBlanks(rest.substr(1)), value))
            continue;
        // A name given twice in a key keeps the later data.
        current->values.insert_or_assign(utf16ToUtf8(name), std::move(value));
    }
    return Status::success();
}

const WineRegistry::Key *WineRegistry::findExactKey(const std::string &normalisedPath) const
{
    const auto it = m_keys.find(toUpperCase(normalisedPath));
    return it == m_keys.end() ? nullptr : &it->second;
}

const WineRegistry::Key *WineRegistry::findKey(std::string_view keyPath,
                                               std::string *resolved) const
{
    std::string path = normaliseRegistryKeyPath(keyPath);
    // Each round follows at most one link and starts over, as the new path may hold another. If
    // "System\CurrentControlSet" links to "System\ControlSet001", a path ending in "\Services"
    // becomes "System\ControlSet001\Services" and is looked up in the next round. Sixteen links
    // can be followed to an answer; a seventeenth makes the lookup fail.
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        // Look for a link key at each level, the shortest first.
        bool followed = false;
        for (std::size_t end = 0; end != std::string::npos;) {
            // Steps to the end of the next level; npos takes the whole path, so a link in the last
            // place is followed too.
            end = path.find('\\', end == 0 ? 0 : end + 1);
            // Every level of a stored key is stored, so a missing level ends the search.
            const std::string prefix = path.substr(0, end);
            const Key *key = findExactKey(prefix);
            if (!key)
                break;
            const auto link = key->values.find(std::string(linkValueName));
            std::string target;
            if (link == key->values.end() || link->second.type != regtype::Link
                || !linkTargetPath(link->second.text(), target)) {
                continue;
            }
            // substr keeps the "\" at `end`, which joins the target to the rest.
            path = end == std::string::npos ? target : target + path.substr(end);
            followed = true;
            break;
        }
        if (!followed) {
            // Given in upper case because subKeyNames compares it with the map's own keys.
            if (resolved)
                *resolved = toUpperCase(path);
            return findExactKey(path);
        }
    }
    return nullptr;
}

bool WineRegistry::hasKey(std::string_view keyPath) const
{
    return findKey(keyPath) != nullptr;
}

const RegistryValue *WineRegistry::findValue(std::string_view keyPath,
                                             std::string_view valueName) const
{
    // Null covers both a missing key and a missing value; hasKey tells them apart.
    const Key *key = findKey(keyPath);
    if (!key)
        return nullptr;
    const auto it = key->values.find(valueName);
    return it == key->values.end() ? nullptr : &it->second;
}

std::vector<std::string> WineRegistry::subKeyNames(std::string_view keyPath) const
{
    std::vector<std::string> names;
    std::string parent;
    // An empty path stands for the hive's root: the parent stays "" and the top-level keys are
    // listed.
    if (!normaliseRegistryKeyPath(keyPath).empty()) {
        if (!findKey(keyPath, &parent))
            return names;
        // The closing "\" keeps siblings out, as "SOFTWARE2" doesn't start with "SOFTWARE\".
        parent += '\\';
    }
    // Keys that share the prefix lie together in the sorted map, so the walk stops at the first
    // that doesn't. Under "SOFTWARE\", the key "SOFTWARE\WINE" is listed by its stored spelling,
    // while "SOFTWARE\WINE\FONTS" has a further "\" and is passed over.
    for (auto it = m_keys.lower_bound(parent); it != m_keys.end() && it->first.starts_with(parent);
         ++it) {
        if (it->first.find('\\', parent.size()) == std::string::npos)
            names.push_back(it->second.name);
    }
    return names;
}

std::vector<std::string> WineRegistry::valueNames(std::string_view keyPath) const
{
    std::vector<std::string> names;
    // An unknown key gives an empty list, just like a key without values. The default value is
    // listed as "".
    if (const Key *key = findKey(keyPath)) {
        for (const auto &[name, value] : key->values)
            names.push_back(name);
    }
    return names;
}

} // namespace pm
