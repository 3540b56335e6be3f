#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {

// A constants file the installer's scripts know ("Constants" with one
// "Constant" per name and value): the data folder's "_ctrl_IDs.xml", from
// which the screens name their controls for the action editor, and
// "_constants.xml", which a build puts in front of the global scripts. The file is read once; every screen shares that copy and only reads it.
class ControlConstants
{
public:
    struct Constant
    {
        std::string name;
        // Absent when the element has no "Value".
        std::optional<std::int32_t> value;
        // The "Value" text as written (scripts take string constants too).
        std::string valueText;
    };

    ControlConstants() = default;

    // Reads the "Constant" elements of the top-level "Constants" in document
    // order; one without "Name" is skipped. False when the text does not parse
    // or has no "Constants" (the table is then empty).
    bool LoadXml(std::string_view xmlText);
    bool LoadXml(CXmlDocument &doc);
    // False, with an empty table, when the file cannot be read or parsed.
    // `why`, when given, receives the reason: the file, the XML result text
    // and its byte offset (pm::xmlLoadStatus), or success.
    bool LoadFile(const pm::HostPath &path, pm::Status *why = nullptr);

    // The name of the first constant with the value; "NOT_FOUND" when none.
    std::string LookupName(std::int32_t value) const;
    // The names that begin (case-sensitively) with `prefix`, in file order.
    std::vector<std::string> NamesStartingWith(std::string_view prefix) const;

    const std::vector<Constant> &Entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

    // The data folder's constants file, read on first use; an empty table
    // when it is missing or broken.
    static const ControlConstants &Shared();

private:
    std::vector<Constant> m_entries;
};

// What the lookups give when nothing answers.
inline constexpr std::string_view kConstantNotFound = "NOT_FOUND";
// The names of the package-tree categories begin with this.
inline constexpr std::string_view kCategoryConstantPrefix = "CTRL_CATEGORY_";

} // namespace pm
