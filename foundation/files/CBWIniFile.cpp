/*
 * Reads and changes the entries of an INI file. No parsed document is kept between calls: each
 * reader loads the file again, and each writer goes through changeFile, which loads, changes and
 * saves, so a read after a write sees what is on disk. Without a path the readers find an empty
 * document while the writers fail. The section readers build on GetSectionLines, and the variants
 * that return text join the resulting lists.
 */
#include "foundation/files/CBWIniFile.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/files/IniDocument.h"
#include "platform/HostFile.h"

namespace {

// Loads the file behind `path`; no path set reads as an empty file.
bool loadDocument(const pm::HostPath &path, pm::IniDocument &document)
{
    if (path.empty()) {
        document.parse({}, {});
        return true;
    }
    return document.load(path).ok();
}

// The list joined by the separator, or "" when it could not be read.
bool joinIfRead(bool read, const std::vector<std::string> &items, std::string_view separator,
                std::string &text)
{
    // Cleared even when the read failed, so the caller never sees text from an earlier call.
    text.clear();
    for (std::size_t i = 0; read && i < items.size(); ++i) {
        // The separator goes before each item but the first: "a" and "b" with ";" give "a;b".
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return read;
}

// Runs one change as load, change, save. A false from `change` abandons it with nothing written.
template <typename Change>
bool changeFile(const pm::HostPath &path, Change change)
{
    if (path.empty())
        return false;
    pm::IniDocument document;
    // Stopping here matters: saving after a failed load could replace the file's contents with
    // little more than the new entry.
    if (!document.load(path).ok())
        return false;
    if (!change(document))
        return false;
    // A change that altered nothing counts as success and leaves the file on disk alone.
    if (!document.modified())
        return true;
    return document.save(path).ok();
}

} // namespace

CBWIniFile::~CBWIniFile() = default;

// Returns true when the file had to exist and does not, false when the path was taken. The old
// path is dropped first, so after a true result the object has no file at all.
bool CBWIniFile::SetFile(const pm::HostPath &hostPath, bool mustExist)
{
    m_path = {};
    if (mustExist && !pm::pathExists(hostPath))
        return true;
    m_path = hostPath;
    return false;
}

std::string CBWIniFile::GetString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const
{
    pm::IniDocument document;
    if (!loadDocument(m_path, document))
        return std::string(defaultValue);
    // The default stands in only for an entry that is not there; one present with an empty value
    // is returned empty, unlike in GetInt.
    return document.value(section, key).value_or(std::string(defaultValue));
}

int CBWIniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    pm::IniDocument document;
    if (!loadDocument(m_path, document))
        return defaultValue;
    const std::optional<std::string> text = document.value(section, key);
    if (!text || text->empty())
        return defaultValue;
    // Any text that is not empty is converted, so the default is not used for text that is no
    // number.
    return pm::crtAtoi(*text);
}

bool CBWIniFile::WriteString(std::string_view section, std::string_view key,
                             std::string_view value)
{
    // Needs no document, so a bad entry is turned down before the file is loaded. The canHold
    // checks depend on the loaded document and therefore sit inside the change.
    if (!pm::IniDocument::isSafeEntry(section, key, value))
        return false;
    return changeFile(m_path, [&](pm::IniDocument &document) {
        if (!document.canHold(section) || !document.canHold(key) || !document.canHold(value))
            return false;
        document.setValue(section, key, value);
        return true;
    });
}

bool CBWIniFile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, pm::formatInt(value));
}

bool CBWIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    return changeFile(m_path, [&](pm::IniDocument &document) {
        document.removeKey(section, key);
        return true;
    });
}

bool CBWIniFile::DeleteSection(std::string_view section)
{
    return changeFile(m_path, [&](pm::IniDocument &document) {
        document.removeSection(section);
        return true;
    });
}

bool CBWIniFile::GetSectionNames(std::vector<std::string> &names) const
{
    names.clear();
    pm::IniDocument document;
    if (!loadDocument(m_path, document))
        return false;
    names = document.sectionNames();
    return true;
}

bool CBWIniFile::GetSectionNamesText(std::string_view separator, std::string &text) const
{
    std::vector<std::string> names;
    const bool read = GetSectionNames(names);
    return joinIfRead(read, names, separator, text);
}

// Adds to `lines` without clearing it, whereas GetSectionNames starts afresh; GetSectionKeys
// appends in the same way.
bool CBWIniFile::GetSectionLines(std::string_view section, std::vector<std::string> &lines) const
{
    pm::IniDocument document;
    if (!loadDocument(m_path, document))
        return false;
    for (std::string &line : document.sectionLines(section))
        lines.push_back(std::move(line));
    return true;
}

bool CBWIniFile::GetSectionText(std::string_view section, std::string_view separator,
                                std::string &text) const
{
    std::vector<std::string> lines;
    const bool read = GetSectionLines(section, lines);
    return joinIfRead(read, lines, separator, text);
}

bool CBWIniFile::GetSectionKeys(std::string_view section, std::vector<std::string> &keys) const
{
    std::vector<std::string> lines;
    if (!GetSectionLines(section, lines))
        return false;
    for (const std::string &line : lines) {
        std::string name, value;
        // A line without "=" yields an empty name, so `keys` still gains one entry for each line.
        SplitNameValue(line, name, value);
        keys.push_back(std::move(name));
    }
    return true;
}

bool CBWIniFile::GetSectionKeysText(std::string_view section, std::string_view separator,
                                    std::string &text) const
{
    std::vector<std::string> keys;
    const bool read = GetSectionKeys(section, keys);
    return joinIfRead(read, keys, separator, text);
}

bool CBWIniFile::GetSectionPairs(std::string_view section,
                                 std::vector<CBWIniNameValuePair> &pairs, bool clearFirst) const
{
    // Happens before the load, so with clearFirst a failed read leaves the list empty.
    if (clearFirst)
        pairs.clear();
    std::vector<std::string> lines;
    if (!GetSectionLines(section, lines))
        return false;
    for (const std::string &line : lines) {
        std::string name, value;
        SplitNameValue(line, name, value);
        pairs.emplace_back(name, value);
    }
    return true;
}

// Splits at the first "=" and trims nothing: "path=a=b" gives "path" and "a=b". Both outputs are
// cleared before `line` is read, so `line` must not view either of them.
void SplitNameValue(std::string_view line, std::string &name, std::string &value)
{
    name.clear();
    value.clear();
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    name = std::string(line.substr(0, equals));
    value = std::string(line.substr(equals + 1));
}

bool ReadIniSectionPairs(std::vector<std::string> &list, const pm::HostPath &path,
                         std::string_view section)
{
    if (path.empty() || section.empty())
        return false;
    // A file that is not there is no section; one that cannot be read fails
    // to load.
    if (!pm::pathExists(path))
        return false;
    pm::IniDocument document;
    if (!document.load(path).ok())
        return false;
    // Cleared only after the load succeeded, so on failure the caller's list is unchanged.
    list.clear();
    for (const std::string &line : document.sectionLines(section)) {
        const auto equals = line.find('=');
        // Names and values alternate in one flat list: "a=1" and "b" give "a", "1", "b", "".
        // Without "=" the whole line becomes the name, unlike in SplitNameValue.
        list.push_back(line.substr(0, equals));
        list.push_back(equals == std::string::npos ? std::string() : line.substr(equals + 1));
    }
    return true;
}
