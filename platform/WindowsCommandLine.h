#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Splits a Windows-style command line (a project's pre- and post-build programs)
// into the argument vector a Windows program would receive from its C runtime:
// - blanks and tabs outside quotes separate arguments; quotes group and vanish;
// - 2n backslashes before a quote give n backslashes and the quote groups;
//   2n+1 backslashes before a quote give n backslashes and a literal quote;
//   backslashes anywhere else are literal;
// - inside quotes, a doubled quote gives one literal quote and the quoting goes on;
// - the program name (first argument) takes backslashes literally and ends at the
//   first blank outside quotes, so "C:\Tools\" stays a folder name.
// Leading blanks are skipped, so the program name is never empty by accident.
std::vector<std::string> splitWindowsCommandLine(std::string_view commandLine);

} // namespace pm
