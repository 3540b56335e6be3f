#include "app/designer/sheets/InstalledScreenPropertyPages.h"

#include "screens/properties/items/ItemListPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // Each family of screen types registers its Settings page here; the
    // Actions page is `pages.actions`.
    addItemListSettingsPages(pages);
    return pages;
}

} // namespace pm
