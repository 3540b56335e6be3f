/*
 * Works out the parts of the Preferences dialog that need no window: the tree of pages, the
 * shading of the caption bar, lists kept as one text, the autosave timer decision and the search
 * for installed dictionaries. The functions share no changing state; each turns its arguments into
 * a result, and the dictionary search alone reads the disk.
 */
#include "desktop/preferences/core/PreferenceRules.h"

#include "platform/HeldFolder.h"
#include "platform/PathNames.h"
#include "foundation/text/CBWDelimitedString.h"

#include <algorithm>
#include <sys/stat.h>
#include <unordered_set>

namespace pm {

namespace {

// The rows must stand in the order of PreferencesPage, because the index is the page number and
// parents are given as its enumerators: "Files" is row 3 and sits under row 2, "Document". Each
// parent comes before its children, so the tree can be built in one pass.
constexpr PreferencesPageInfo kPages[] = {
    {"Build", -1, "PREFERENCES_BUILD"},
    {"Code Signing", -1, "PREFERENCES_CODE_SIGNING"},
    {"Document", -1, "PREFERENCES_DOCUMENT"},
    {"Files", PrefsDocument, "PREFERENCES_FILES"},
    {"Options", PrefsFiles, "PREFERENCES_FILE_OPTIONS"},
    {"Drop", PrefsDocument, "PREFERENCES_DROP"},
    {"Languages", PrefsDocument, "PREFERENCES_LANGUAGES"},
    {"Environment", -1, "PREFERENCES_ENVIRONMENT"},
    {"Folders", PrefsEnvironment, "PREFERENCES_FOLDERS"},
    {"Script Editor", -1, "PREFERENCES_SCRIPT_EDITOR"},
    {"Spell Checker", -1, "PREFERENCES_SPELL_CHECKER"},
    {"Startup", -1, "PREFERENCES_STARTUP"},
    {"Updates", -1, "PREFERENCES_UPDATES"},
};
// This catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kPages) == PrefsPageCount);

// The result is a view into `text`, so it must not outlive it.
std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::span<const PreferencesPageInfo> preferencesPages()
{
    return kPages;
}

int captionGradientChannel(int face, int distance, int width)
{
    if (width <= 0)
        return 0;
    // Computed in 64 bits because d * d * f outgrows an int on wide bars: 4000 * 4000 * 240 is
    // 3,840,000,000. For a face of 240, a distance of 64 and a width of 128 the result is 240 - 60
    // = 180.
    const std::int64_t f = face;
    const std::int64_t d = distance;
    const std::int64_t w = width;
    return static_cast<int>(f - d * d * f / (w * w));
}

std::vector<GradientStrip> captionGradient(int width, std::uint32_t faceRgb)
{
    std::vector<GradientStrip> strips;
    if (width <= 0)
        return strips;
    // Below 128 pixels the division gives 0; without the minimum of 1, `d` would never grow and
    // the loop would not end.
    const int s = std::max(1, width / 128);
    const int red = static_cast<int>((faceRgb >> 16) & 0xff);
    const int green = static_cast<int>((faceRgb >> 8) & 0xff);
    const int blue = static_cast<int>(faceRgb & 0xff);
    int d = s;
    // For a width of 300, s is 2 and `d` runs from 2 to 296, so the last shaded strip starts at 4.
    // `d` is then 298, and the closing strip is 300 - 298 + 2 = 4 wide, which meets it without a
    // gap.
    while (width - d > s) {
        const auto channel = [&](int f) {
            const int value = std::clamp(captionGradientChannel(f, d, width), 0, 255);
            return static_cast<std::uint32_t>(value);
        };
        strips.push_back({width - d, s, channel(red) << 16 | channel(green) << 8 | channel(blue)});
        d += s;
    }
    // The rest at the left end.
    strips.push_back({0, width - d + s, 0});
    return strips;
}

std::vector<std::string> splitThemeFolders(std::string_view text)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            return items;
        }
        // "one ; two " gives "one" and " two ": just the pieces that end at a ";" are trimmed.
        items.emplace_back(trimBlanks(text.substr(start, end - start)));
        start = end + 1;
    }
}

std::string joinThemeFolders(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items) {
        if (item.empty())
            continue;
        text += trimBlanks(item);
        text += ';';
    }
    // {" a ", "", "b"} has become "a;b;" by now and leaves as "a;b". A text of nothing but ";"
    // becomes empty.
    const auto first = text.find_first_not_of(';');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(';');
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitIgnoreDLLs(std::string_view text)
{
    const CBWDelimitedString items(text, ";", false, true, " ");
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const std::string &item : items.GetItems()) {
        // insert reports true the first time a name is seen, so "a.dll;b.dll;a.dll" gives "a.dll"
        // and "b.dll".
        if (!item.empty() && seen.insert(item).second)
            names.push_back(item);
    }
    return names;
}

std::optional<int> autoSaveTimerChange(bool wasEnabled, int oldInterval, bool enabled,
                                       int interval)
{
    // Tested first, so changing the interval while autosave is off still gives 0. From 15 to 20
    // minutes gives 20; an unchanged 15 gives nothing, and the running countdown is not restarted.
    if (!enabled)
        return 0;
    if (!wasEnabled || oldInterval != interval)
        return interval;
    return std::nullopt;
}

std::vector<HostPath> installedDictionaryPairs(const HostPath &folder)
{
    // Listed and looked at as every folder the program reads: a dictionary
    // behind another user's link is none of this user's.
    HeldFolder held;
    std::vector<std::string> names;
    // A folder that cannot be opened or listed counts as one without dictionaries.
    if (!HeldFolder::openToRead(folder, held).ok() || !held.list(names).ok())
        return {};
    const auto regularFile = [&held](const std::string &name) {
        struct stat info {};
        return held.lookFollowing(name, info).ok() && S_ISREG(info.st_mode);
    };
    std::vector<HostPath> pairs;
    for (const std::string &name : names) {
        // The length test comes first: it keeps size() - 4 from wrapping round on short names and
        // leaves out a bare ".dic".
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".dic") != 0)
            continue;
        // "en_US.dic" counts when "en_US.aff" is there too and both are regular files.
        if (regularFile(name) && regularFile(name.substr(0, name.size() - 4) + ".aff"))
            pairs.push_back(folder / name);
    }
    return pairs;
}

} // namespace pm
