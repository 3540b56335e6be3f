#pragma once

#include "desktop/screens/properties/CScreenPropsAttributesNavBtns.h"

// The Attributes page of the progress screens (Progress Bars, Scrolling Text
// Progress, Custom Progress): as the navigation page, with only a Cancel
// button.
class CScreenPropsAttributesProgress : public CScreenPropsAttributesNavBtns
{
    Q_OBJECT

public:
    CScreenPropsAttributesProgress(LanguageChoice languages, CPMRScreenBase &screen,
                                   std::vector<std::string> screenNames,
                                   QWidget *parent = nullptr);
};
