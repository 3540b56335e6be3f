#pragma once

#include "platform/Paths.h"

#include "foundation/files/CBWTextFile.h"
#include "platform/Status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// An INI file read and written with the rules Windows applies to profile files:
// section and key names ignore case and surrounding blanks, lines whose first
// non-blank character is ";" are comments that never match, the first of two
// equal sections or keys wins, and a change rewrites only the lines it touches,
// so every other line, comment and blank line keeps its place and its bytes.
class IniDocument
{
public:
    // Longest value a lookup hands back, in characters.
    static constexpr std::size_t MaxValueLength = 8191;

    // Reads the file as the program reads every text file (CBWTextFile). A
    // missing file is an empty document (existed() is then false); a file that
    // exists but cannot be read is an error.
    [[nodiscard]] Status load(const HostPath &path);
    // Takes the decoded text of a file written in `format`.
    void parse(std::string_view text, const CBWTextFile::Format &format = {});
    // The text of the file; each line keeps its own line end.
    std::string text() const;
    // Writes the text in the file's own encoding, through the save helper.
    [[nodiscard]] Status save(const HostPath &path) const;

    bool existed() const { return m_existed; }
    bool modified() const { return m_modified; }
    const CBWTextFile::Format &format() const { return m_format; }
    // False when the file's 8-bit encoding cannot hold `text`.
    bool canHold(std::string_view text) const;

    // The value as stored (blanks trimmed, quotes kept); none when the section
    // or the key is missing.
    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const;
    // The value as a profile lookup gives it: a value in matching quotes loses
    // them, and it is cut at MaxValueLength characters.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Every section header's name, in file order.
    std::vector<std::string> sectionNames() const;
    // The section's entries as "name=value" (or the bare text of a line without
    // "="), comments and blank lines left out; empty for a missing section.
    std::vector<std::string> sectionLines(std::string_view section) const;

    // False when writing the entry would add or change other lines: a line
    // break anywhere, "]" in the section, "=" in the key, or a key that starts
    // a comment or a section header.
    static bool isSafeEntry(std::string_view section, std::string_view key, std::string_view value);

    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Both give whether anything was removed.
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

private:
    enum class Kind { Other, Comment, Section, Entry };
    struct Line
    {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;  // section or key name, trimmed
        std::string value; // entry value, trimmed
        bool hasEquals = false;
        std::string ending; // "\r\n", "\n", or nothing after the last line
    };

    static Line parseLine(std::string text);
    void insertLine(std::size_t position, std::string text);
    // Index of the first header of that name, or npos.
    std::size_t findSection(std::string_view name) const;
    // One past the last line of the section that starts at `header`.
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::size_t header, std::string_view key) const;

    std::vector<Line> m_lines;
    CBWTextFile::Format m_format;
    bool m_existed = false;
    bool m_modified = false;
};

} // namespace pm
