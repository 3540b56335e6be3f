#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The product writes the filters of its file dialogs as pairs of a
// description and masks, each followed by "|", with "||" at the end:
// "Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||". Masks of one pair
// are separated by ";". The file dialog wants one "Description (masks)"
// per pair, masks separated by blanks.
std::vector<std::string> toDialogNameFilters(std::string_view productFilter);

// The extension a saved name gets when it has none: that of the first
// pair's first mask when it names one extension ("*.pmr" gives "pmr"),
// else empty.
std::string defaultSuffixOf(std::string_view productFilter);

// The filter text of a filters file that holds one or more pairs per line
// ("_add_files_filters.txt"): its non-empty lines, each ended by one "|",
// joined, and the whole ended by "||". Empty when no line holds anything, so
// that the caller keeps its built-in filter.
std::string joinFilterFileLines(const std::vector<std::string> &lines);

} // namespace pm
