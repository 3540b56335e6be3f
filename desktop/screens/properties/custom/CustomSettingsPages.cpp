#include "desktop/screens/properties/custom/CustomSettingsPages.h"

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"

namespace pm {

void addCustomScreenSettingsPages(ScreenPropertyPages &pages, ControlPropertiesHandler handler)
{
    const auto factory = [handler](CDesignDoc &doc, CPMRScreenBase &screen) -> CBWPropertyPage * {
        return new CScreenPropsCustom(doc, screen, handler);
    };
    for (int type : {CScreenPropsCustom::kCustomType, CScreenPropsCustom::kCustomProgressType})
        pages.settings[type] = factory;
}

} // namespace pm
