#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// A byte count as the status bar shows it: "%s bytes" below 1024 bytes, whole
// KB below 1 MB, MB with two decimals above.
std::string statusSizeText(double bytes);
// The project pane: "Project: 3 Files (1 KB), 0 Folders".
std::string projectStatusText(double files, double bytes, double folderRefs);
// The selection pane: "2 Selected (1,000 bytes)".
std::string selectionStatusText(double count, double bytes);
// The items pane: "12 Items", with " (Filtered)" while a filter is on.
std::string itemsStatusText(std::uint32_t rows, bool filterOn);
// Pane 0 while a list is filled.
std::string addingToFileListText(std::string_view fullName);
// The working dialog's line while every row's file is read again (number from 1).
std::string refreshingFileText(bool external, int number, int count);

} // namespace pm
