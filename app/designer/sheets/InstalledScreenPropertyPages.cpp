#include "app/designer/sheets/InstalledScreenPropertyPages.h"

#include "screens/properties/packages/CScreenPropsSelectPackages.h"
#include "screens/properties/fixed/FixedSettingsPages.h"
#include "screens/properties/items/ItemListPages.h"
#include "screens/properties/controls/ControlDialogs.h"
#include "screens/properties/custom/CustomSettingsPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // Each family of screen types registers its Settings page here; the
    // Actions page is `pages.actions`.
    addSelectPackagesSettingsPages(pages);
    addFixedSettingsPages(pages);
    addItemListSettingsPages(pages);
    addCustomScreenSettingsPages(pages, runControlPropertiesDialog);
    return pages;
}

} // namespace pm
