#include "app/designer/sheets/InstalledScreenPropertyPages.h"

#include "screens/properties/fixed/FixedSettingsPages.h"
#include "ui/settings/scripts/ScriptPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // Each family of screen types registers its Settings page here; the
    // Actions page is `pages.actions`.
    addFixedSettingsPages(pages);
    pages.actions = makeScreenActionsPage;
    return pages;
}

} // namespace pm
