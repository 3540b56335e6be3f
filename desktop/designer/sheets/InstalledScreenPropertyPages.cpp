#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"

#include "desktop/screens/properties/controls/ControlDialogs.h"
#include "desktop/screens/properties/custom/CustomSettingsPages.h"
#include "desktop/screens/properties/fixed/FixedSettingsPages.h"
#include "desktop/screens/properties/items/ItemListPages.h"
#include "desktop/screens/properties/packages/CScreenPropsSelectPackages.h"
#include "desktop/settings/scripts/ScriptPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // The Settings page of each family of screen types.
    addFixedSettingsPages(pages);
    addItemListSettingsPages(pages);
    addSelectPackagesSettingsPages(pages);
    addCustomScreenSettingsPages(pages, runControlPropertiesDialog);
    // The Actions page: a tab per event of the screen.
    pages.actions = makeScreenActionsPage;
    return pages;
}

} // namespace pm
