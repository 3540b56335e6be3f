#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <string_view>

class CPMRCtrlBase;

namespace pm {
class ScreenCanvas;
class ScreenWindow;
}

// The picture slide show a billboard embeds: it loads its pictures, shows
// them one after the other and paints the current one.
class CBWSlideShowCtrl
{
public:
    virtual ~CBWSlideShowCtrl() = default;

    // Frees the loaded pictures and empties the file list.
    virtual void RemoveAllImages() = 0;
    virtual void SetFillBackground(bool fill) = 0;
    virtual void SetBackColor(pm::Colour colour) = 0;
    // A one-pixel border; the picture area shrinks by one pixel on each side.
    virtual void SetShowBorder(bool show) = 0;
    virtual void SetBorderColor(pm::Colour colour) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetDisplayRect(const pm::Rect &rect) = 0;
    virtual pm::Rect GetDisplayRect() const = 0;
    virtual void SetNoEnlarge(bool noEnlarge) = 0;
    // Keeps 1 and 2; any other value counts as 0.
    virtual void SetResizeMode(int mode) = 0;
    virtual void SetShowTransitions(bool show) = 0;
    // The window its notifications go to.
    virtual void SetNotifyWindow(pm::ScreenWindow *window) = 0;
    virtual void SetTimerInterval(unsigned milliseconds) = 0;
    // The model handed back in notifications.
    virtual void SetOwnerControl(CPMRCtrlBase *owner) = 0;
    virtual void SetShuffle(bool shuffle) = 0;
    // Inserts a path at `index` (-1 appends); its index, -1 when memory runs out.
    virtual int AddImageFile(std::string_view path, int index) = 0;
    // Makes a picture current (ignored out of range), loads it, notifies.
    virtual void ShowSlide(int index) = 0;
    // Paints the background, the current picture and the border.
    virtual void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &canvas) = 0;
};
