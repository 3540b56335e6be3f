#include "app/designer/sheets/InstalledScreenPropertyPages.h"

#include "screens/properties/controls/ControlDialogs.h"
#include "screens/properties/custom/CustomSettingsPages.h"
#include "screens/properties/fixed/FixedSettingsPages.h"
#include "screens/properties/items/ItemListPages.h"
#include "screens/properties/packages/CScreenPropsSelectPackages.h"
#include "ui/settings/scripts/ScriptPages.h"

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
