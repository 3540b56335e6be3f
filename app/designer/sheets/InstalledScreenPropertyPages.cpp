#include "app/designer/sheets/InstalledScreenPropertyPages.h"

#include "screens/properties/custom/CustomSettingsPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // Each family of screen types registers its Settings page here; the
    // Actions page is `pages.actions`.
    addCustomScreenSettingsPages(pages);
    return pages;
}

} // namespace pm
