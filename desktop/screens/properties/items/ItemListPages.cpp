/*
 * Registers, under each screen type code, a factory that makes the matching Settings page.
 * Registration creates no page: a factory runs later with a document and a screen, checks the
 * screen's class, and builds the page with the document's languages and current design language.
 */
#include "desktop/screens/properties/items/ItemListPages.h"

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/items/CScreenPropsButtons.h"
#include "desktop/screens/properties/items/CScreenPropsCheckBoxes.h"
#include "desktop/screens/properties/items/CScreenPropsComboBoxes.h"
#include "desktop/screens/properties/items/CScreenPropsEditFields.h"
#include "desktop/screens/properties/items/CScreenPropsRadioButtons.h"

#include "document/CDesignDoc.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"

namespace pm {

namespace {

// The page of the member for a screen of its class; none for another class.
template <class Page, class Screen>
ScreenPropertyPages::SettingsFactory pageFor()
{
    // Captures nothing; the page and screen classes are fixed by the template arguments.
    return [](CDesignDoc &doc, CPMRScreenBase &screen) -> CBWPropertyPage * {
        // The pointer form of the cast yields null for another class, where a reference cast would
        // throw.
        auto *items = dynamic_cast<Screen *>(&screen);
        if (items == nullptr)
            return nullptr;
        // Made without a parent here, so the caller has to take ownership.
        return new Page(LanguageChoice{doc.m_Content.m_Languages,
                                       doc.Workspace().m_CurrentDesignLanguage},
                        *items);
    };
}

} // namespace

void addItemListSettingsPages(ScreenPropertyPages &pages)
{
    // Code and screen class must belong together: under a wrong pairing the factory would return
    // null for every screen of that type. An entry already present for the code is replaced.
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
