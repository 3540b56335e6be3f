/*
 * Works out the preview window's client size, rectangle and captions from a screen's style, the
 * desktop and the variables. The functions share no state: a client size from one can be passed to
 * the next, to be corrected for another screen, limited to the desktop or framed and centred.
 */
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include <algorithm>

namespace pm {

namespace {

constexpr int kDefaultWidth = 497;
constexpr int kDefaultHeight = 362;

} // namespace

Size PreviewClientSize(const CPMRScreenBase *startScreen)
{
    Size size{kDefaultWidth, kDefaultHeight};
    if (!startScreen)
        return size;
    const CStyleData &style = startScreen->GetStyle();
    // Each side falls back separately: a style of 800 by 0 gives 800 by 362.
    if (style.m_ScreenW >= 1)
        size.cx = style.m_ScreenW;
    if (style.m_ScreenH >= 1)
        size.cy = style.m_ScreenH;
    return size;
}

Rect PreviewWindowRect(Size client, Size desktop, const DialogFrameMetrics &frame)
{
    const int width = client.cx + 2 * frame.frameX;
    const int height = client.cy + 2 * frame.frameY + frame.caption;
    // A 497 by 362 client in the default frame is 503 by 391, so a 1024 by 768 desktop puts it at
    // 260, 188.
    const int x = (desktop.cx - width) / 2;
    const int y = (desktop.cy - height) / 2;
    return Rect::fromExtent(x, y, width, height);
}

Size ClientCorrection(Size client, const CPMRScreenBase &screen)
{
    const CStyleData &style = screen.GetStyle();
    // Negative when the client area is too large: 640 wanted against 800 gives -160.
    return {style.m_ScreenW >= 1 ? style.m_ScreenW - client.cx : 0,
            style.m_ScreenH >= 1 ? style.m_ScreenH - client.cy : 0};
}

Size ShownClientSize(Size wanted, Size desktop)
{
    // std::clamp needs its upper bound not below its lower one, hence the inner max with 1.
    return {std::clamp(wanted.cx, 1, std::max(desktop.cx, 1)),
            std::clamp(wanted.cy, 1, std::max(desktop.cy, 1))};
}

std::string PreviewCaption(const SessionVariables *variables)
{
    const std::string caption = "%ProductName% Setup";
    return variables ? variables->ExpandVariables(caption) : caption;
}

std::string ScreenCaption(const CPMRScreenBase &screen)
{
    return screen.ExpandDesignVariables(screen.m_LanguageManager.GetMessage("IDS_WINDOW_TITLE"));
}

} // namespace pm
