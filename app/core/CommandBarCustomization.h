#pragma once

#include "platform/Status.h"

#include <map>
#include <string>
#include <string_view>

namespace pm {

// What the author changed on the Customize sheet's keyboard page, kept in
// "cmdbars.dat" of the user folder: one line per changed command,
// "<command id>=<keys>" with the keys in portable text ("Ctrl+Shift+B"), an
// empty text for a command whose key was removed. Lines that are not of this
// form are skipped, so a damaged file keeps the defaults of its commands.
class CommandBarCustomization
{
public:
    // The keys of every changed command, by command id.
    std::map<int, std::string> m_shortcuts;

    // A missing file is no customisation.
    static CommandBarCustomization load(std::string_view hostPath);
    [[nodiscard]] Status save(std::string_view hostPath) const;
    std::string text() const;
    static CommandBarCustomization parse(std::string_view text);
};

} // namespace pm
