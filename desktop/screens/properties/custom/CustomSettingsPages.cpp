/*
 * Registers one page factory under both custom screen types, binding the document and screen into
 * the two-argument dialog callback that the page expects.
 */
#include "desktop/screens/properties/custom/CustomSettingsPages.h"

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"

#include "document/CDesignDoc.h"

#include <utility>

namespace pm {

void addCustomScreenSettingsPages(ScreenPropertyPages &pages, ControlPropertiesHandler handler)
{
    const auto factory = [handler](CDesignDoc &doc, CPMRScreenBase &screen) -> CBWPropertyPage * {
        CScreenPropsCustom::ControlDialog dialog;
        if (handler) {
            // Both are captured by reference, so document and screen must outlive the page.
            // Without a handler, dialog stays empty and OnInitDialog sets none on the canvas.
            dialog = [handler, &doc, &screen](QWidget *parent, CPMRCtrlBase &control) {
                return handler(parent, doc, screen, control);
            };
        }
        return new CScreenPropsCustom(
            LanguageChoice{doc.m_Content.m_Languages, doc.Workspace().m_CurrentDesignLanguage},
            screen, std::move(dialog));
    };
    for (int type : {CScreenPropsCustom::kCustomType, CScreenPropsCustom::kCustomProgressType})
        pages.settings[type] = factory;
}

} // namespace pm
