#pragma once

#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"

// The edit field's property dialog: the input mask and its placeholder can
// be edited only while the input style is "Input mask"; their texts are
// exchanged all the same.
class CCustCtrlEditFieldPropDlg : public CCustCtrlPropDlg
{
    Q_OBJECT

public:
    CCustCtrlEditFieldPropDlg(LanguageChoice languages,
                              CPMRCtrlBase &control, CPMRScreenBase &screen,
                              QWidget *parent = nullptr);

    // Stores the dialog (save exchange), then enables the mask and
    // placeholder fields for Mode 2 only.
    void UpdateMaskControls();
};
