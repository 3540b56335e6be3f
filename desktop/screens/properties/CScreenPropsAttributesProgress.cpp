#include "desktop/screens/properties/CScreenPropsAttributesProgress.h"

CScreenPropsAttributesProgress::CScreenPropsAttributesProgress(
    CDesignDoc &doc, CPMRScreenBase &screen, std::vector<std::string> screenNames,
    QWidget *parent)
    : CScreenPropsAttributesNavBtns(doc, screen, std::move(screenNames), true, parent)
{
}
