#pragma once

namespace pm {

struct ScreenPropertyPages;

// The Settings pages of the Buttons, Check Boxes, Radio Buttons, Combo Boxes
// and Edit Fields screens, by their type codes.
void addItemListSettingsPages(ScreenPropertyPages &pages);

} // namespace pm
