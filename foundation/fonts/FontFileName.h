#pragma once

#include <string>
#include <string_view>

// The full name a TrueType file gives itself in its Macintosh English name
// record, followed by " (TrueType)" as Windows lists fonts; "Unknown" for a
// file that is not such a font or whose tables point outside it.
std::string GetFontNameFromFile(std::string_view hostPath);

// The family name (name identifier 1) of the same record set; "Unknown" as above.
std::string GetFontFamilyFromFile(std::string_view hostPath);
