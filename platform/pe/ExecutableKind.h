#pragma once

#include "platform/ByteView.h"

#include <cstdint>

namespace pm {

// What the first bytes of a file say it is. The numbers are the ones the
// program stores and shows: 0 none of these, 1 MS-DOS, 2 NE, 3 VxD (LE), 4 LX, 5 PE.
enum ExecutableKindValue : int {
    ExecutableNone = 0,
    ExecutableDos = 1,
    ExecutableNe = 2,
    ExecutableVxd = 3,
    ExecutableLx = 4,
    ExecutablePe = 5,
};

struct ExecutableKind
{
    // 0 examined; 2 not an MZ executable (under 64 bytes or no "MZ" at the start).
    int status = 2;
    // Offset of the new-format header (the MZ header's field at 60), -1 until read.
    std::int64_t headerOffset = -1;
    int type = ExecutableNone;
};

// Classifies the bytes of a whole file. Signatures are compared only where the
// file holds them, so a header offset beyond the end gives type 0.
ExecutableKind classifyExecutable(ByteView file);

// "DOS", "NE", "VXD", "LX", "PE", or "Invalid" for any other value.
const char *executableTypeName(int type);

} // namespace pm
