#pragma once

#include <string>
#include <string_view>

// The two rules every HTML page the program writes from project data keeps.
namespace pm {

// The text with "&", "<", ">" and '"' written as character references, so that
// whatever a project holds shows as text and never as markup.
std::string escapeHtmlText(std::string_view text);

// The page's UTF-8 text as the Windows-1252 bytes its charset declaration
// names; a character that Windows-1252 cannot hold (or a damaged UTF-8 byte,
// as U+FFFD) becomes a numeric character reference "&#N;".
std::string htmlToWindows1252(std::string_view utf8);

} // namespace pm
