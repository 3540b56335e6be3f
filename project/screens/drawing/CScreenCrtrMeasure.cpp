/*
 * Measures text by having DrawText calculate on a window's device context; GetTextHeight runs
 * CalcTextRect on a copy of the rectangle.
 */
#include "project/screens/drawing/CScreenCrtrMeasure.h"

#include "project/screens/windows/ScreenWindow.h"

int CScreenCrtrMeasure::GetTextHeight(pm::ScreenWindow *window, const pm::LogFont &font,
                                      const pm::Rect &rect, std::string_view text,
                                      std::uint32_t flags) const
{
    pm::Rect copy = rect;
    return CalcTextRect(window, font, copy, text, flags);
}

int CScreenCrtrMeasure::CalcTextRect(pm::ScreenWindow *window, const pm::LogFont &font,
                                     pm::Rect &rect, std::string_view text,
                                     std::uint32_t flags) const
{
    if (!window)
        return -1;
    std::unique_ptr<pm::ScreenCanvas> dc = window->GetDC();
    if (!dc)
        return -1;
    const pm::LogFont previous = dc->SelectFont(font);
    // DT_CALCRECT makes DrawText size `rect` without drawing, and DT_WORDBREAK wraps the lines at
    // its width.
    const int height = dc->DrawText(text, rect, flags | pm::DT_CALCRECT | pm::DT_WORDBREAK);
    // The earlier font is put back before the device context is released at the end of the scope.
    dc->SelectFont(previous);
    return height;
}
