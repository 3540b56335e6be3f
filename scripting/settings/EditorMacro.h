#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// One step of a recorded keyboard macro: text that was typed, or a command
// that a hot key ran (scripting/settings/EditorCommands.h).
struct MacroStep
{
    enum class Kind : std::uint8_t { Text = 1, Command = 2 };
    Kind kind = Kind::Text;
    std::string text;
    std::uint16_t command = 0;

    bool operator==(const MacroStep &) const = default;
};

// A macro's bytes as the settings file keeps them
// (docs/formats/editor-hotkeys.md): per step a kind byte, then for text a
// 16-bit length (low byte first) and the UTF-8 bytes, for a command its
// 16-bit number. A zero kind byte ends the macro.
std::string encodeMacro(const std::vector<MacroStep> &steps);
// Reading stops at the end, at a zero kind byte, at an unknown kind or at a
// step cut short; what came before is kept.
std::vector<MacroStep> decodeMacro(std::string_view bytes);

} // namespace pm
