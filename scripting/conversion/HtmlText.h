#pragma once

#include <string>
#include <string_view>

// The two rules every HTML page the program writes from project data keeps:
// the scripting reports, the project report, the setup report and the action
// help pages.
namespace pm {

// The text with &, <, > and " written as entities, so a script line or a name
// that holds markup characters shows as written.
std::string escapeHtmlText(std::string_view text);

// Windows-1252 bytes of an HTML text: a character the code page cannot hold
// (a C1 control among them, or a damaged UTF-8 byte as U+FFFD) becomes its
// numeric reference "&#N;", so nothing is lost.
std::string htmlToWindows1252(std::string_view utf8);

} // namespace pm
