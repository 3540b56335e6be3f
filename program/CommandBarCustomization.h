#pragma once

#include "platform/Status.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the author changed on the Customize sheet, kept in "cmdbars.dat" of
// the user folder:
// - the keyboard page: one line per changed command, "<command id>=<keys>"
//   with the keys in portable text ("Ctrl+Shift+B"), an empty text for a
//   command whose key was removed;
// - the commands page: one line per toolbar or menu that commands were
//   dragged onto, "@<bar>=<position>:<command id>,...", each command put at
//   that position of the bar as it stood after the ones before it (a bar is a
//   toolbar's name, or "Menu/" and a menu's title without its "&").
// Lines that are not of these forms are skipped, so a damaged file keeps the
// defaults of its commands and bars.
class CommandBarCustomization
{
public:
    struct BarCommand
    {
        int position;
        int command;
        bool operator==(const BarCommand &) const = default;
    };

    // The keys of every changed command, by command id.
    std::map<int, std::string> m_shortcuts;
    // The commands dragged onto each bar, in the order they were placed.
    std::map<std::string, std::vector<BarCommand>> m_barCommands;

    // A missing file is no customisation.
    static CommandBarCustomization load(std::string_view hostPath);
    [[nodiscard]] Status saveTo(std::string_view hostPath) const;
    std::string text() const;
    static CommandBarCustomization parse(std::string_view text);
};

} // namespace pm
