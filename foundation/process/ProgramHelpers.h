#pragma once

#include "platform/Paths.h"

#include <string>
#include <string_view>

// Starting other programs, keeping the windows painted while waiting, and
// reading a font's name from its file.

// Starts `program` with `arguments` (one Windows-style argument text) in
// `workingFolder` (the current folder when empty) and, when asked, waits for
// it while the windows stay responsive. Gives whether the program started; a
// program that was waited for hands its exit code to *exitCode. A command
// line longer than 500 bytes is refused, not cut.
[[nodiscard]] bool RunProgram(const pm::HostPath &program, std::string_view arguments,
                              const pm::HostPath &workingFolder, bool wait,
                              int *exitCode = nullptr);

// Lets the windows handle what is waiting for them.
void PumpPendingMessages();

// The message for a failure code of the shell's open operation.
std::string GetShellExecuteErrorText(int code);
