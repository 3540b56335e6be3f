#pragma once

namespace pm::test {

// The folders a test or fuzz run gets of its own below its sandbox, and the
// variables that point the program (and Wine, fontconfig, temporary files)
// at them, so that nothing a run writes reaches the user's own folders.
struct SandboxFolder
{
    const char *variable;
    const char *folder;
};

inline constexpr SandboxFolder kSandboxFolders[] = {
    {"HOME", "home"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"TMPDIR", "tmp"},
    {"WINEPREFIX", "wine"},
};

} // namespace pm::test
