#include "platform/pe/ExecutableKind.h"

namespace pm {

ExecutableKind classifyExecutable(ByteView file)
{
    ExecutableKind kind;
    if (file.size() < 64 || !file.startsWith(0, "MZ"))
        return kind;
    kind.status = 0;
    // Programs for MS-DOS alone keep their relocation table right after the
    // 28-byte header; every later format moves it to 64 or beyond.
    if (*file.u16(24) < 64) {
        kind.type = ExecutableDos;
        return kind;
    }
    const std::uint32_t offset = *file.u32(60);
    kind.headerOffset = offset;
    if (offset > file.size())
        return kind;
    if (file.startsWith(offset, "NE"))
        kind.type = ExecutableNe;
    else if (file.startsWith(offset, "LE"))
        kind.type = ExecutableVxd;
    else if (file.startsWith(offset, "LX"))
        kind.type = ExecutableLx;
    else if (file.startsWith(offset, std::string_view("PE\0\0", 4)))
        kind.type = ExecutablePe;
    return kind;
}

const char *executableTypeName(int type)
{
    switch (type) {
    case ExecutableDos:
        return "DOS";
    case ExecutableNe:
        return "NE";
    case ExecutableVxd:
        return "VXD";
    case ExecutableLx:
        return "LX";
    case ExecutablePe:
        return "PE";
    default:
        return "Invalid";
    }
}

} // namespace pm
