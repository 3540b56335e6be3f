#include "app/core/CommandBarCustomization.h"

#include "app/core/CommandTable.h"

#include "foundation/files/SaveFile.h"
#include "platform/HostFile.h"

#include <charconv>

namespace pm {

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
    return out;
}

CommandBarCustomization CommandBarCustomization::load(std::string_view hostPath)
{
    std::string bytes;
    if (!readWholeFile(hostPath, bytes).ok())
        return {};
    return parse(bytes);
}

Status CommandBarCustomization::save(std::string_view hostPath) const
{
    return saveFileContents(hostPath, text());
}

} // namespace pm
