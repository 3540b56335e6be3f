#pragma once

#include <optional>
#include <string>
#include <string_view>

// The full name a TrueType file gives itself in its Macintosh English name
// record, followed by " (TrueType)" as Windows lists fonts; "Unknown" for a
// file that is not such a font or whose tables point outside it.
std::string GetFontNameFromFile(std::string_view hostPath);

// The text of the first Macintosh Roman English name record with identifier
// `nameId` (1 the family, 4 the full name), up to a zero byte; nothing for a
// file that is not such a font, has no such record, or whose tables point
// outside it.
std::optional<std::string> GetFontMacName(std::string_view hostPath, unsigned nameId);
