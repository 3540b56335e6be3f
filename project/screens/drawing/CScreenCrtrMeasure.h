#pragma once

#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <string_view>

namespace pm {
class ScreenWindow;
}

// Measures text for the layouts of the screen types, through a window's
// device context and DrawText's rules.
class CScreenCrtrMeasure
{
public:
    virtual ~CScreenCrtrMeasure() = default;

    // The height DrawText gives the text in a copy of `rect` with `flags` plus
    // DT_CALCRECT and DT_WORDBREAK, in `font`; -1 when the window gives no
    // device context. `rect` is not changed.
    int GetTextHeight(pm::ScreenWindow *window, const pm::LogFont &font, const pm::Rect &rect,
                      std::string_view text, std::uint32_t flags) const;
    // The same, but `rect` receives the computed size.
    int CalcTextRect(pm::ScreenWindow *window, const pm::LogFont &font, pm::Rect &rect,
                     std::string_view text, std::uint32_t flags) const;
};
