#pragma once

#include <cstdint>

// The colours of the desktop's visual style, asked by the drawn controls.
// There is no visual-styles library here: every colour is the system colour
// the application's palette gives for the index, and a part's theme colour
// is not available (E_FAIL).
class CBWThemeHelperST
{
public:
    // Colours are 0x00BBGGRR.
    using ColorRef = std::uint32_t;
    static constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005);

    // `theme` is the theme handle (none here); `index` a system colour index
    // (5 window, 8 window text, 15 button face, 13 highlight, ...).
    ColorRef GetThemeSysColor(const void *theme, int index) const;
    // Always E_FAIL: the colour stays as the caller had it.
    std::int32_t GetThemeColor(const void *theme, int part, int state, int property,
                               ColorRef &colour) const;
};

// The one helper of the run.
CBWThemeHelperST &themeHelper();
