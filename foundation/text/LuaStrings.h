#pragma once

#include <string>
#include <string_view>

// Makes a text the body of a double-quoted Lua string with the same value:
// backslash, both quotes, CR LF, a lone CR, a lone LF, TAB, BEL and BS become
// their escapes; every other byte stays as it is. Control messages use it for
// the texts they hand to scripts.
std::string EscapeLuaString(std::string_view text);

// The exact inverse of EscapeLuaString, in one pass from left to right: each
// escape it writes (\\ \" \' \r \n \t \a \b) gives back its character, so
// "C:\\temp" becomes one backslash followed by "temp". A backslash before any
// other character, or at the end, stays as it is.
std::string UnescapeLuaString(std::string_view text);
