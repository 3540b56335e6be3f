/*
 * Builds the navigation page in its progress form by passing true to the protected base
 * constructor.
 */
#include "desktop/screens/properties/CScreenPropsAttributesProgress.h"

CScreenPropsAttributesProgress::CScreenPropsAttributesProgress(
    LanguageChoice languages, CPMRScreenBase &screen, std::vector<std::string> screenNames,
    QWidget *parent)
    : CScreenPropsAttributesNavBtns(languages, screen, std::move(screenNames), true, parent)
{
}
