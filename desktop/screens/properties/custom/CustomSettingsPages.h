#pragma once

#include "desktop/screens/properties/custom/ControlPropertiesHandler.h"

namespace pm {

struct ScreenPropertyPages;

// Registers the Settings page of Custom and Custom Progress screens (the
// screen editor). `handler` runs the controls' property dialogs; without one
// the Properties commands do nothing.
void addCustomScreenSettingsPages(ScreenPropertyPages &pages,
                                  ControlPropertiesHandler handler = {});

} // namespace pm
