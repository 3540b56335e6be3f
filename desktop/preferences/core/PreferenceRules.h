#pragma once

#include "platform/Paths.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the Preferences dialog decides without a window: its tree of pages,
// the caption bar's shading, the lists kept as one text, the autosave timer's
// restart and the dictionaries installed on this machine.

// One page of the tree, in the order the dialog adds them (the index is the
// page number); `parent` is the page it sits under, -1 for the root.
struct PreferencesPageInfo
{
    const char *caption;
    int parent;
    const char *helpKey;
};
std::span<const PreferencesPageInfo> preferencesPages();
enum PreferencesPage : int {
    PrefsBuild,
    PrefsCodeSigning,
    PrefsDocument,
    PrefsFiles,
    PrefsFileOptions,
    PrefsDrop,
    PrefsLanguages,
    PrefsEnvironment,
    PrefsFolders,
    PrefsScriptEditor,
    PrefsSpellChecker,
    PrefsStartup,
    PrefsUpdates,
    PrefsPageCount
};

// The caption bar's background: strips of width s = width / 128 (at least 1)
// from the right edge leftwards, each channel f of the button face darkened
// to f - d * d * f / (width * width) for a strip whose left side lies d
// pixels from the right edge, while more than s pixels remain to its left;
// the rest at the left end is black.
int captionGradientChannel(int face, int distance, int width);
struct GradientStrip
{
    int left;
    int width;
    std::uint32_t rgb; // 0xRRGGBB
};
std::vector<GradientStrip> captionGradient(int width, std::uint32_t faceRgb);

// The theme-folder list of "AdditionalThemesFolder": split at ";", each piece
// before a ";" trimmed of blanks, the last one as it stands; empty pieces are
// items too, an empty text gives none.
std::vector<std::string> splitThemeFolders(std::string_view text);
// The items back into one text: each non-empty item trimmed and followed by
// ";", then the ";" at both ends trimmed.
std::string joinThemeFolders(const std::vector<std::string> &items);

// The names of "IgnoreDLLs" from the page's text: split at ";", trimmed, no
// empty names, each name once, in the order first seen.
std::vector<std::string> splitIgnoreDLLs(std::string_view text);

// What OK does to the autosave timer: the minutes to restart it with (0
// stops it), or nothing when it keeps running as it is.
std::optional<int> autoSaveTimerChange(bool wasEnabled, int oldInterval, bool enabled,
                                       int interval);

// The main dictionaries installed in `folder` (Hunspell's "x.aff"/"x.dic"
// pairs): the ".dic" paths of the pairs, sorted by name.
std::vector<HostPath> installedDictionaryPairs(const HostPath &folder);
inline constexpr const char *kSystemDictionaryFolder = "/usr/share/hunspell";

// The refusals of the pages.
inline constexpr const char *kNoticeCaption = "Notice";
inline constexpr const char *kIntegerPrompt = "Please enter an integer.";
inline constexpr const char *kPurgeLevelRefusal =
    "The number of autosave copies to keep must be at least 1.";

} // namespace pm
