#pragma once

#include <string_view>

// The program's one wildcard matcher, for every mask the author types and every
// folder scan: "*" any run of characters, "?" exactly one character, "[a-z_]" one
// character of a set of characters and ranges (no negation). Characters are
// UTF-8 characters, not bytes, and case is ignored the program's one way.
// As on Windows, a trailing ".*" also matches a name with no further dot, so
// "*.*" matches README and "setup.*" matches setup.
bool MatchWildcard(std::string_view name, std::string_view pattern);
