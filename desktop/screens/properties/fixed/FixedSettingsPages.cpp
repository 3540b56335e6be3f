#include "desktop/screens/properties/fixed/FixedSettingsPages.h"

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/fixed/CScreenPropsScrollingText.h"

namespace pm {

void addFixedSettingsPages(ScreenPropertyPages &pages)
{
    for (int type : simpleFixedScreenTypes()) {
        pages.settings[type] = [type](CDesignDoc &doc, CPMRScreenBase &screen) {
            return new CScreenPropsFixedPage(doc, screen, *fixedPageTable(type));
        };
    }
    for (int type : textFileScreenTypes()) {
        pages.settings[type] = [type](CDesignDoc &doc, CPMRScreenBase &screen) {
            return new CScreenPropsScrollingText(doc, screen, *fixedPageTable(type));
        };
    }
}

} // namespace pm
