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

// The name Windows makes of `name`: without the dots and spaces that end it
// ("Acme Inc." gives "Acme Inc"; "..." gives nothing).
std::string_view windowsMadeName(std::string_view name);

// The name Windows gives a folder a path leads through ("Acme Inc." of
// "Acme Inc.\x"): only one dot that ends it goes ("Tools.." gives "Tools.",
// "Sub " stays "Sub "), and a name of nothing but dots ("...") stays as it is.
// windowsMadeName is the name the folder is made with, as the last name of
// its own path: where the two differ, no later path reaches the folder made.
std::string_view windowsFolderName(std::string_view name);

// Why Windows cannot make a file or folder of the name `name` that the author
// typed, or a session variable's value gave: Windows makes a name that ends
// in dots or spaces without them ("Acme Inc." gives the folder "Acme Inc"),
// so only a name of nothing else ("...") fails for them, leaving no name.
// The message quotes `shown` (the name as written, "" for `name` itself):
// what a fault of the author's own characters hides is passed with them
// taken out. Empty when Windows makes the name, and for an empty name.
std::string windowsMadeNameFault(std::string_view name, std::string_view shown = {});

// Why Windows cannot make a folder of the name `name` that a path leads
// through (a folder of a destination, the install folder, a runtime folder):
// windowsMadeNameFault's reasons, and a name that ends in a space or in more
// than one dot, which the folder is made without while a path through it
// keeps them ("Sub " is made "Sub", and "Sub \x" looks in "Sub "). A single
// final dot goes both ways ("Acme Inc."). The message quotes `shown` as
// windowsMadeNameFault does.
std::string windowsFolderNameFault(std::string_view name, std::string_view shown = {});

// Only the last reason of windowsFolderNameFault: the dots and spaces that
// end `name`, when a path through the folder keeps what its making takes off.
std::string windowsFolderEndFault(std::string_view name, std::string_view shown = {});

// Why Windows cannot make a shortcut named `name`: the file of that name and
// ".lnk" ("My App." is "My App..lnk"). The message quotes `shown` (as
// windowsMadeNameFault does), or for a name too long the shortcut's file.
std::string windowsShortcutNameFault(std::string_view name, std::string_view shown = {});

// The first character of `text` that Windows does not allow in a name, told
// as the faults above tell it ("holds \":\", which Windows does not allow in
// a name"); empty when it holds none.
std::string windowsRefusedCharacter(std::string_view text);

// Whether Windows refuses the character `c` in any name.
bool isRefusedInWindowsNames(char c);

// The length of a text in the characters Windows counts in names and paths
// (UTF-16 code units: a character beyond U+FFFF counts twice).
std::size_t windowsCharacterCount(std::string_view text);

// The longest name Windows takes, in its characters.
constexpr std::size_t kWindowsLongestName = 255;

// `text` fit for one line of a message: each control character is written as
// "\xNN" (two upper-case hex digits), everything else as it stands.
std::string windowsNameShown(std::string_view text);

} // namespace pm
