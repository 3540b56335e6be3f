#pragma once

#include "foundation/records/BWEvent.h"

#include <string_view>

// The events every project and every uninstaller starts with.

// The "On Shutdown" script of the project and of the uninstaller: it calls the
// runtime's reboot handler, whose name the global functions file defines.
extern const char *const kRebootScript;

struct DefaultEvent
{
    const char *name;
    const char *arguments;
    const char *script;
};

// Appends each event of `defaults` that the list lacks (names compared
// ignoring case); existing events are never changed.
template <std::size_t N>
void AddMissingEvents(CBWEventList &events, const DefaultEvent (&defaults)[N])
{
    for (const DefaultEvent &event : defaults) {
        if (!FindEvent(events, event.name))
            events.push_back(std::make_unique<CBWEvent>(event.name, event.script, event.arguments));
    }
}
