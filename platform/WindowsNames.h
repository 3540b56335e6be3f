#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The names a Windows file system takes as they are. A name of this machine
// may hold what Windows refuses, or changes, in one file or folder name: a
// device's name (CON, aux.txt), a separator or wildcard ("a:b", "q?"), a
// control character, or a dot or space at its end ("trail." and "trail " both
// become "trail").
namespace pm {

// Why Windows cannot create a file or folder of the one name `name` (a "\"
// or "/" in it is a character of the name): the name quoted as
// windowsNameShown gives it and what is wrong with it, for example
// "\"aux.txt\" is the name of a Windows device (AUX)". Empty when Windows
// creates the name as it stands, and for an empty name.
std::string windowsNameFault(std::string_view name);

// The length of a text in the characters Windows counts in names and paths
// (UTF-16 code units: a character beyond U+FFFF counts twice).
std::size_t windowsCharacterCount(std::string_view text);

// The longest name Windows takes, in its characters.
constexpr std::size_t kWindowsLongestName = 255;

// `text` fit for one line of a message: each control character is written as
// "\xNN" (two upper-case hex digits), everything else as it stands.
std::string windowsNameShown(std::string_view text);

} // namespace pm
