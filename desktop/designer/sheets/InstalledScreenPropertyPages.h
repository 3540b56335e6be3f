#pragma once

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"

namespace pm {

// The pages this version adds to the Screen Properties sheet: the Settings
// page of every screen type that has one and the Actions page. The program
// installs them for the whole run (ScopedScreenPropertyPages in runDesigner).
ScreenPropertyPages programScreenPropertyPages();

} // namespace pm
