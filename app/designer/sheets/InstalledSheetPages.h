#pragma once

namespace pm {

class SettingsSheetCommands;

// Gives every settings sheet whose pages this version has its page factory
// (`SettingsSheetCommands::SetPageFactory`); the program calls it once, after
// the main window is made. A sheet left out keeps its commands and task
// links disabled.
void installSheetPages(SettingsSheetCommands &sheets);

} // namespace pm
