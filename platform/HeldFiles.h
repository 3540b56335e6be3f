#pragma once

#include "platform/HeldFolder.h"
#include "platform/Status.h"

#include <string_view>

namespace pm {

// How a file of a held folder is opened for writing.
enum class FileWriting {
    Write,     // writing only
    Append,    // writing only, every write at the end
    ReadWrite, // reading and writing
};

// Makes the new file `name` of `folder`: never one that is there (EEXIST),
// never through a link, with `mode` less the umask, open as `writing` says
// and close-on-exec. `fd` -1 on failure, the status's code the error number.
[[nodiscard]] Status createFileIn(const HeldFolder &folder, std::string_view name,
                                  FileWriting writing, unsigned mode, int &fd);
// Opens the file `name` that is there in `folder` as `writing` says, never
// through a link (ELOOP); `fd` -1 on failure.
[[nodiscard]] Status openFileIn(const HeldFolder &folder, std::string_view name,
                                FileWriting writing, int &fd);

} // namespace pm
