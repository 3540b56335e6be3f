#pragma once

#include <string>
#include <string_view>

// Texts put into the HTML the scripting reports write.
namespace pm {

// The text with &, <, > and " written as entities, so a script line or a name
// that holds markup characters shows as written.
std::string escapeHtmlText(std::string_view text);

// Windows-1252 bytes of an HTML text: a character the code page cannot hold
// becomes its numeric reference "&#N;", so nothing is lost.
std::string htmlToWindows1252(std::string_view utf8);

} // namespace pm
