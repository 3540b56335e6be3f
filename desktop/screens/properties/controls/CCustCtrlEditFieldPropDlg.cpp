/*
 * Adds one rule to the general control dialog: the chosen Mode radio decides whether the mask and
 * placeholder texts can be edited.
 */
#include "desktop/screens/properties/controls/CCustCtrlEditFieldPropDlg.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
// The texts of the table: default text, mask, placeholder.
constexpr int kMaskText = 1;
constexpr int kPlaceholderText = 2;
// A radio's number is its position counted from 0, so this is the third.
constexpr int kMaskMode = 2;
} // namespace

CCustCtrlEditFieldPropDlg::CCustCtrlEditFieldPropDlg(LanguageChoice languages,
                                                     CPMRCtrlBase &control,
                                                     CPMRScreenBase &screen, QWidget *parent)
    : CCustCtrlPropDlg(languages, control, screen, parent)
{
    for (int mode = 0; mode < 3; ++mode) {
        if (QAbstractButton *radio = Radio("Mode", mode))
            connect(radio, &QAbstractButton::clicked, this, [this] { UpdateMaskControls(); });
    }
    // Loading checks the radios without a click, so the first state has to be set here.
    UpdateMaskControls();
}

void CCustCtrlEditFieldPropDlg::UpdateMaskControls()
{
    // Values() still holds the old mode after a click; saving first brings the new one in.
    UpdateData(true);
    const pm::ControlFieldValue *mode = Values().Find("Mode");
    const bool masked = mode && mode->number == kMaskMode;
    for (int text : {kMaskText, kPlaceholderText}) {
        if (QLabel *label = TextLabel(text))
            label->setEnabled(masked);
        if (QWidget *field = TextField(text))
            field->setEnabled(masked);
    }
}
