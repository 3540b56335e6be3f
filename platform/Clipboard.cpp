/*
 * Supplies the clipboard in use, with one in-memory clipboard as the default.
 */
#include "platform/Clipboard.h"

namespace pm {

template <>
Clipboard &defaultService<Clipboard>()
{
    static MemoryClipboard memory;
    return memory;
}

Clipboard &clipboard()
{
    return Replaceable<Clipboard>::current();
}

} // namespace pm
