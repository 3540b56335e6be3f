#pragma once

#include "foundation/files/CBWIniNameValuePair.h"
#include "platform/Paths.h"

#include <string>
#include <string_view>
#include <vector>

// Reads and writes one INI file with the rules of Windows profile files (see
// pm::IniDocument). Every call reads the file afresh, so changes made by
// others are seen; a write rewrites only the line it changes.
class CBWIniFile
{
public:
    CBWIniFile() = default;
    virtual ~CBWIniFile();

    // False when the path was set; true (failure) when the file must exist and
    // does not. Either way the previous path is dropped first.
    bool SetFile(const pm::HostPath &hostPath, bool mustExist);
    const pm::HostPath &GetFile() const { return m_path; }

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // The value read as a decimal integer; the default when the key is missing
    // or its value is empty.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    // The writers give true on success. A section, key or value with a line
    // break, a key with "=" or starting with ";" or "[", and a section name
    // with "]" are refused: written out they would turn into other lines.
    [[nodiscard]] bool WriteString(std::string_view section, std::string_view key,
                                   std::string_view value);
    [[nodiscard]] bool WriteInt(std::string_view section, std::string_view key, int value);
    [[nodiscard]] bool DeleteKey(std::string_view section, std::string_view key);
    [[nodiscard]] bool DeleteSection(std::string_view section);

    // The list readers give false only when the file exists but cannot be read.
    // GetSectionNames empties the list first; the others append to it.
    bool GetSectionNames(std::vector<std::string> &names) const;
    bool GetSectionNamesText(std::string_view separator, std::string &text) const;
    // One "name=value" entry per line of the section (comments left out).
    bool GetSectionLines(std::string_view section, std::vector<std::string> &lines) const;
    bool GetSectionText(std::string_view section, std::string_view separator,
                        std::string &text) const;
    // The name part of every line; an empty name for a line without "=".
    bool GetSectionKeys(std::string_view section, std::vector<std::string> &keys) const;
    bool GetSectionKeysText(std::string_view section, std::string_view separator,
                            std::string &text) const;
    bool GetSectionPairs(std::string_view section, std::vector<CBWIniNameValuePair> &pairs,
                         bool clearFirst) const;

private:
    pm::HostPath m_path;
};

// Splits at the first "=": the name before it, the value after it ("=" inside
// the value is kept). A line without "=" gives two empty texts.
void SplitNameValue(std::string_view line, std::string &name, std::string &value);

// Reads a section of an INI file into `list` as alternating names and values,
// split at each line's first "=" (so "key=x=y" gives "key" and "x=y"). False
// when the path or the section name is empty or the file cannot be read.
bool ReadIniSectionPairs(std::vector<std::string> &list, const pm::HostPath &path,
                         std::string_view section);
