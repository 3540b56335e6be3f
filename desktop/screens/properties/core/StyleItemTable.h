#pragma once

#include "platform/Paths.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CBWFont;
class CStyleControlAreaOffsets;
class CStyleData;

namespace pm {

// What a row of the Style page's grid is.
enum class StyleItemKind { Category, YesNo, Colour, Font, Image, Summary, Number };

// One row of the Style page's grid: its item number (the place the page keeps
// it under), its caption, its kind, the row it sits under (a category, or the
// item it folds under; -1 for a category) and whether it takes no value below 0.
struct StyleItemRow
{
    int number;
    const char *caption;
    StyleItemKind kind;
    int parent;
    bool nonNegative = false;
};

// The 53 rows in the order the grid shows them: categories "Colors", "Fonts",
// "Images", "Separators", "Offsets" and "Size" with their items. Every item
// number from 0 to 52 appears once.
constexpr int kStyleItemCount = 53;
const std::array<StyleItemRow, kStyleItemCount> &styleItemTable();
// The row of an item number; null outside 0..52.
const StyleItemRow *findStyleItem(int number);

// The item numbers the page reacts to.
namespace style_items {
constexpr int kUseCustomColors = 1;
constexpr int kUseCustomFonts = 18;
constexpr int kTopBannerImage = 25;
constexpr int kSideBannerImage = 26;
constexpr int kBodyImage = 27;
constexpr int kTopOffsetsSummary = 33;
constexpr int kSideOffsetsSummary = 38;
constexpr int kNoBannerOffsetsSummary = 43;
constexpr int kScreenWidth = 51;
constexpr int kScreenHeight = 52;
} // namespace style_items

// The field of the style an item edits: exactly one pointer is set for an
// item that edits one (none for a category; `offsets` for a summary).
struct StyleItemBinding
{
    std::int32_t *number = nullptr;   // yes/no and number items
    std::uint32_t *colour = nullptr;  // colour items (0x00BBGGRR)
    CBWFont *font = nullptr;          // font items
    std::string *text = nullptr;      // image items
    const CStyleControlAreaOffsets *offsets = nullptr; // summaries
};
StyleItemBinding bindStyleItem(CStyleData &style, int number);

// Whether an item is read-only: every item while the screen follows the
// project theme; the colours while "Use Custom Colors" is off, the fonts while
// "Use Custom Fonts" is off; the summaries always.
bool isStyleItemReadOnly(const CStyleData &style, int number, bool overrideOn);

// "%d, %d, %d, %d" of the record's left, top, right and bottom.
std::string offsetsSummary(const CStyleControlAreaOffsets &offsets);
// The summary an offset item (34-37, 39-42, 44-47) belongs to; -1 for others.
int offsetsSummaryOf(int number);

// An image name of a screen that followed the theme, made the screen's own
// when it takes the style over: a bare file name (no folder, no drive) that
// names no file relative to `baseFolder` becomes the theme folder's file.
// Anything else, and an empty value, is given back unchanged. `exists` says
// whether a host path names a file.
std::string rebaseImageName(std::string_view value, const HostPath &themeFolder,
                            const HostPath &baseFolder,
                            const std::function<bool(const HostPath &)> &exists);

// True when `path` names a file directly inside `folder` (whole components,
// not in a sub-folder, case as the disk sees it).
bool isDirectlyInFolder(const HostPath &path, const HostPath &folder);

// The Style page's help topic: "THEME_PROPERTIES" in theme mode, else by
// screen type ("" for a type without one).
std::string styleHelpTopic(int screenType, bool themeMode);

// The image browser's name field preset and its filter.
extern const char *const kStyleImagePatterns;
extern const char *const kStyleImageFilter;

} // namespace pm
