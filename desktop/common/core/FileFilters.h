#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// One choice of a file dialog's list of file types: the description the
// author reads, as it stands, and the masks that choose the files listed
// (the program's masks: "*.*" lists README too).
struct DialogNameFilter
{
    std::string description;
    std::vector<std::string> masks;

    bool operator==(const DialogNameFilter &) const = default;
};

// The product writes the filters of its file dialogs as pairs of a
// description and masks, each followed by "|", with "||" at the end:
// "Project Files (*.pmr)|*.pmr|All files (*.*)|*.*||". Masks of one pair
// are separated by ";". Each pair is one choice, its description as it
// stands; a pair without masks lists every file.
std::vector<DialogNameFilter> toDialogNameFilters(std::string_view productFilter);

// A choice written as one text, "Description (*.a *.b)": the text is what
// the author reads, the masks are those in its last brackets, separated by
// blanks or ";". A text without brackets is its masks ("*.txt").
DialogNameFilter dialogNameFilterOf(std::string_view text);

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
