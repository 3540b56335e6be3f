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

} // namespace pm
