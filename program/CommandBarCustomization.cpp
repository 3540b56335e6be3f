#include "program/CommandBarCustomization.h"

#include "program/CommandTable.h"

#include "platform/SaveFile.h"
#include "platform/HostFile.h"

#include <charconv>

namespace pm {

namespace {

bool readNumber(std::string_view text, int &value)
{
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && rest == text.data() + text.size();
}

// "<position>:<command id>,..." of a bar's line; false when any entry is
// damaged, names a command this version does not have, or a position that
// cannot be.
bool readBarCommands(std::string_view text,
                     std::vector<CommandBarCustomization::BarCommand> &commands)
{
    bool more = true;
    while (more) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view();
        const std::size_t colon = entry.find(':');
        int position = 0;
        int command = 0;
        if (colon == std::string_view::npos || !readNumber(entry.substr(0, colon), position)
            || !readNumber(entry.substr(colon + 1), command) || position < 0 || position > 1000
            || findCommand(command) == nullptr)
            return false;
        commands.push_back({position, command});
    }
    return !commands.empty();
}

} // namespace

CommandBarCustomization CommandBarCustomization::parse(std::string_view text)
{
    CommandBarCustomization result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every carriage return at the end: a key text that kept one would be
        // written back with it and read without it.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (line.front() == '@') {
            // A bar with a damaged entry keeps its default commands.
            const std::string bar(line.substr(1, equals - 1));
            std::vector<BarCommand> commands;
            if (!bar.empty() && readBarCommands(line.substr(equals + 1), commands))
                result.m_barCommands[bar] = std::move(commands);
            continue;
        }
        int id = 0;
        const std::string_view number = line.substr(0, equals);
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), id);
        // Only the commands of this version: an unknown id changes nothing.
        if (error != std::errc() || rest != number.data() + number.size() || findCommand(id) == nullptr)
            continue;
        result.m_shortcuts[id] = std::string(line.substr(equals + 1));
    }
    return result;
}

std::string CommandBarCustomization::text() const
{
    std::string out;
    for (const auto &[id, keys] : m_shortcuts)
        out += std::to_string(id) + "=" + keys + "\n";
    for (const auto &[bar, commands] : m_barCommands) {
        if (commands.empty() || bar.empty() || bar.find_first_of("=\r\n") != std::string::npos)
            continue;
        out += "@" + bar + "=";
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (i > 0)
                out += ",";
            out += std::to_string(commands[i].position) + ":"
                   + std::to_string(commands[i].command);
        }
        out += "\n";
    }
    return out;
}

CommandBarCustomization CommandBarCustomization::load(std::string_view hostPath)
{
    std::string bytes;
    if (!readWholeFile(pm::HostPath::fromNative(hostPath), bytes, kSettingsFileLimit).ok())
        return {};
    return parse(bytes);
}

Status CommandBarCustomization::saveTo(std::string_view hostPath) const
{
    return saveFileContents(pm::HostPath::fromNative(hostPath), text());
}

} // namespace pm
