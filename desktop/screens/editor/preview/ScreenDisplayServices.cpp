/*
 * Installs the window factory and preview the object owns for as long as it lives.
 */
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"

namespace pm {

ScreenDisplayServices::ScreenDisplayServices()
    : m_windowsInstalled(m_windows), m_previewInstalled(m_preview)
{
}

ScreenDisplayServices::~ScreenDisplayServices() = default;

} // namespace pm
