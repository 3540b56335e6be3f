#include "app/designer/sheets/InstalledScreenPropertyPages.h"

namespace pm {

ScreenPropertyPages programScreenPropertyPages()
{
    ScreenPropertyPages pages;
    // Each family of screen types registers its Settings page here; the
    // Actions page is `pages.actions`.
    return pages;
}

} // namespace pm
