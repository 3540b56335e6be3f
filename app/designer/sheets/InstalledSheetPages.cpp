#include "app/designer/sheets/InstalledSheetPages.h"

#include "app/designer/sheets/SettingsSheetCommands.h"

namespace pm {

void installSheetPages(SettingsSheetCommands &sheets)
{
    // Each sheet's pages come with the windows of their own settings: the
    // project and uninstall settings, the file properties, the screens, the
    // scripts, the resources and the build settings. None is in this
    // version yet.
    (void)sheets;
}

} // namespace pm
