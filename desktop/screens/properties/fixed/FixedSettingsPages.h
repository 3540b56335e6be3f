#pragma once

namespace pm {

struct ScreenPropertyPages;

// The Settings pages of the screen types made of fixed controls (Static
// Text, Scrolling Text, Select Install Folder, Select Shortcut Folder,
// License Agreement, Progress Bars, Scrolling Text Progress, List Box) for
// the program's Screen Properties sheet.
void addFixedSettingsPages(ScreenPropertyPages &pages);

} // namespace pm
