/*
 * Fills the settings table of the property pages with one factory for each of five control kinds,
 * keyed by the type code of the item kind. pageFor builds a factory for a pair of page class and
 * screen class; nothing is created here, since a page comes into being only when its factory is
 * called with a document and a screen.
 */
#include "screens/properties/items/ItemListPages.h"

#include "screens/properties/ScreenPropertiesDisplayer.h"
#include "screens/properties/items/CScreenPropsButtons.h"
#include "screens/properties/items/CScreenPropsCheckBoxes.h"
#include "screens/properties/items/CScreenPropsComboBoxes.h"
#include "screens/properties/items/CScreenPropsEditFields.h"
#include "screens/properties/items/CScreenPropsRadioButtons.h"

#include "screens/model/screens/CPMRScreenButtons.h"
#include "screens/model/screens/CPMRScreenCheckBoxes.h"
#include "screens/model/screens/CPMRScreenComboBoxes.h"
#include "screens/model/screens/CPMRScreenEditFields.h"
#include "screens/model/screens/CPMRScreenRadioButtons.h"

namespace pm {

namespace {

// The page of the member for a screen of its class; none for another class.
template <class Page, class Screen>
ScreenPropertyPages::SettingsFactory pageFor()
{
    return [](CDesignDoc &doc, CPMRScreenBase &screen) -> CBWPropertyPage * {
        // The cast works on a pointer, so a screen of another class gives null and the factory
        // returns no page, where a cast to a reference would throw.
        auto *items = dynamic_cast<Screen *>(&screen);
        return items != nullptr ? new Page(doc, *items) : nullptr;
    };
}

} // namespace

void addItemListSettingsPages(ScreenPropertyPages &pages)
{
    // Stored by assignment, so a factory already held under the same code is replaced.
    pages.settings[ButtonItems::kTypeCode] = pageFor<CScreenPropsButtons, CPMRScreenButtons>();
    pages.settings[CheckBoxItems::kTypeCode] =
        pageFor<CScreenPropsCheckBoxes, CPMRScreenCheckBoxes>();
    pages.settings[RadioButtonItems::kTypeCode] =
        pageFor<CScreenPropsRadioButtons, CPMRScreenRadioButtons>();
    pages.settings[ComboBoxItems::kTypeCode] =
        pageFor<CScreenPropsComboBoxes, CPMRScreenComboBoxes>();
    pages.settings[EditFieldItems::kTypeCode] =
        pageFor<CScreenPropsEditFields, CPMRScreenEditFields>();
}

} // namespace pm
