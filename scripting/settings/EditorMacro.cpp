/*
 * Turns the recorded steps of a keyboard macro into a compact byte string and back. Both
 * directions share one record layout: a kind byte, two bytes holding a length or a command number,
 * then the text, if any. The reader joins neighbouring text records into one step.
 */
#include "scripting/settings/EditorMacro.h"

namespace pm {

namespace {

// Only the low 16 bits survive, so callers must not pass more than 0xFFFF.
void put16(std::string &out, std::size_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

} // namespace

std::string encodeMacro(const std::vector<MacroStep> &steps)
{
    std::string bytes;
    for (const MacroStep &step : steps) {
        if (step.kind == MacroStep::Kind::Command) {
            bytes += static_cast<char>(MacroStep::Kind::Command);
            put16(bytes, step.command);
            continue;
        }
        // Long text goes in pieces a 16-bit length can carry.
        for (std::size_t at = 0; at < step.text.size(); at += 0xFFFF) {
            const std::string_view piece = std::string_view(step.text).substr(at, 0xFFFF);
            bytes += static_cast<char>(MacroStep::Kind::Text);
            put16(bytes, piece.size());
            bytes += piece;
        }
    }
    return bytes;
}

std::vector<MacroStep> decodeMacro(std::string_view bytes)
{
    std::vector<MacroStep> steps;
    std::size_t at = 0;
    while (at + 3 <= bytes.size()) {
        const auto kind = static_cast<std::uint8_t>(bytes[at]);
        const std::size_t value = static_cast<std::uint8_t>(bytes[at + 1])
                                  | static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8;
        at += 3;
        if (kind == static_cast<std::uint8_t>(MacroStep::Kind::Command)) {
            steps.push_back({MacroStep::Kind::Command, {}, static_cast<std::uint16_t>(value)});
        } else if (kind == static_cast<std::uint8_t>(MacroStep::Kind::Text)) {
            // The length comes from the input, so it is tested before the cut; substr would
            // otherwise return a shorter text as if it were whole.
            if (at + value > bytes.size())
                break;
            const std::string_view text = bytes.substr(at, value);
            at += value;
            if (text.empty())
                continue;
            // Rejoins what encodeMacro split: 70000 bytes are written as 65535 and 4465 and come
            // back as one step. Text steps that were separate but adjacent merge too.
            if (!steps.empty() && steps.back().kind == MacroStep::Kind::Text)
                steps.back().text += text;
            else
                steps.push_back({MacroStep::Kind::Text, std::string(text), 0});
        } else {
            break;
        }
    }
    return steps;
}

} // namespace pm
