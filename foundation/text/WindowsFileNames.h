#pragma once

// The names a Windows file system takes as they are (windowsNameFault,
// windowsNameShown): the platform layer holds them, since the paths the
// setup's runtime reads are checked there too (platform/RuntimePath.h).
#include "platform/WindowsNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The one name Windows gives a path or a name of the setup, for comparing
// two of them: "/" as "\", doubled separators as one, "." and ".." folded,
// each folder the path leads through without one dot that ends it, its last
// name without every dot and space that ends it, letters upper-cased through
// the program's one case rule ("%AppFolder%\Sub.", "%AppFolder%\.\sub" and
// "%AppFolder%\x\..\\SUB" are one; "%AppFolder%\Sub \x" is not
// "%AppFolder%\Sub\x"; a path that ends in a separator leads through its last
// name too). A session variable's name keeps its case, since the setup
// replaces only a name written as the variable is ("%APPFOLDER%" is not
// "%AppFolder%"), and ".." never folds away a name that holds one: where it
// leads depends on the value. A drive ("C:") or a network share
// ("\\server\share") is a root ".." does not climb above.
std::string windowsFoldedPath(std::string_view path);
// The same for the path of a folder that files are put in: every name of it
// a folder a path leads through, as windowsFoldedPath folds `path` + "\".
std::string windowsFoldedFolder(std::string_view path);

// Whether `text` holds a session variable's name: "%", a name without "%",
// "\" or "/", and "%".
bool holdsSessionVariable(std::string_view text);
// Where the session variable's name that begins at `at` ends (just after its
// second "%"); npos when none begins there.
std::size_t sessionVariableEnd(std::string_view text, std::size_t at);
// Where the last session variable's name of `text` ends; 0 without one.
std::size_t afterLastSessionVariable(std::string_view text);

// A name of a path the build knows whole: one after the path's last session
// variable, or after its drive or network share when it holds none.
struct WholeName
{
    // The name as written.
    std::string_view name;
    // The path up to the name, its separators included ("%AppFolder%\a\" of
    // "%AppFolder%\a\b").
    std::string_view before;
};

// The names of `path` the build knows whole, in order ("%AppFolder%\a\CON"
// gives "a" and "CON"); "." and ".." and the empty names of doubled
// separators are left out, as Windows folds them.
std::vector<WholeName> windowsWholeNames(std::string_view path);

// The length of `path` that the build knows, in the characters Windows
// counts (UTF-16 code units): the whole path without a session variable,
// else what follows its last one.
std::size_t windowsKnownLength(std::string_view path);

// The longest path Windows opens, in its characters, unless long paths are
// enabled where the setup runs.
constexpr std::size_t kWindowsLongestPath = 259;

} // namespace pm
