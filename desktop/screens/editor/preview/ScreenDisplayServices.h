#pragma once

#include "desktop/screens/editor/preview/QtScreenController.h"
#include "desktop/screens/editor/windows/QtScreenWindowFactory.h"

namespace pm {

// What the designer provides to the screens for its whole run: the control
// windows, images and slide shows of the screen model (its window factory)
// and the one preview every page runs its screens in. Installed while the
// object lives.
class ScreenDisplayServices
{
public:
    ScreenDisplayServices();
    ~ScreenDisplayServices();
    ScreenDisplayServices(const ScreenDisplayServices &) = delete;
    ScreenDisplayServices &operator=(const ScreenDisplayServices &) = delete;

    QtScreenWindowFactory &Windows() { return m_windows; }
    QtScreenController &Preview() { return m_preview; }

private:
    QtScreenWindowFactory m_windows;
    ScopedScreenWindowFactory m_windowsInstalled;
    QtScreenController m_preview;
    ScopedScreenController m_previewInstalled;
};

} // namespace pm
