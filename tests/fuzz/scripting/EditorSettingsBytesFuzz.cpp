// Feeds arbitrary bytes to the readers of the byte strings "_codeprefs.xml"
// keeps: a macro, the hot-key table and their Base64 text. What a reader
// accepts must survive being written and read again unchanged.
#include "scripting/settings/CodeEditorSettings.h"
#include "scripting/settings/EditorMacro.h"
#include "scripting/settings/HotKeyTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::vector<pm::MacroStep> steps = pm::decodeMacro(bytes);
    if (pm::decodeMacro(pm::encodeMacro(steps)) != steps)
        __builtin_trap();

    const pm::HotKeyTable keys = pm::HotKeyTable::FromBytes(bytes);
    if (pm::HotKeyTable::FromBytes(keys.ToBytes()).ToBytes() != keys.ToBytes())
        __builtin_trap();
    for (const pm::HotKeyTable::Entry &entry : keys.Entries())
        (void)pm::describeHotKey(entry.key);

    // The first two bytes give the buffer size the file claims.
    if (size >= 2) {
        const std::size_t claimed = data[0] | static_cast<std::size_t>(data[1]) << 8;
        if (pm::decodeSettingsBase64(bytes.substr(2), claimed).size() != claimed)
            __builtin_trap();
    }
    return 0;
}
