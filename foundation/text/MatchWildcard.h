#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's one wildcard matcher, for every mask the author types and every
// folder scan: "*" any run of characters, "?" exactly one character, "[a-z_]" one
// character of a set of characters and ranges (no negation). Characters are
// UTF-8 characters, not bytes, and case is ignored the program's one way.
// As on Windows, a trailing ".*" also matches a name with no further dot, so
// "*.*" matches README and "setup.*" matches setup.
bool MatchWildcard(std::string_view name, std::string_view pattern);

// The masks a matcher without the trailing ".*" rule (but with "*", "?" and
// sets, case ignored) reads as MatchWildcard reads `mask`: "*.*" is "*",
// "setup.*" is "setup.*" and "setup", any other mask itself. For a list of
// another kit, such as the file dialog's, which knows no such rule.
std::vector<std::string> MasksWithoutTrailingDotRule(std::string_view mask);
