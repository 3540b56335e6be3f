#pragma once

#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

class CEditElement;
class CNumberSpinEdit;
class CPMRScreenEditFields;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace pm {
struct EditFieldDialogValues;
}

// The dialog of one edit field of an Edit Fields screen: its label, default
// text, button text, mask and placeholder in each language; the button shown
// beside it; the session variable; the input style (standard, password, input
// mask: the mask and placeholder only for the input mask), the alignment, a
// new row and the width in columns (1 to 4); Enabled and Visible. A click on
// an input style or on the button's box stores the values (a refused width is
// reported) and the controls' enabling follows.
class CScreenEditFieldProps : public CItemPropsDialog
{
    Q_OBJECT

public:
    CScreenEditFieldProps(LanguageChoice languages,
                          CPMRScreenEditFields *screen, CEditElement &item,
                          QWidget *parent = nullptr);

    QLineEdit *LabelEdit() const { return m_label; }
    QLineEdit *DefaultTextEdit() const { return m_defaultText; }
    QCheckBox *ShowButtonCheck() const { return m_showButton; }
    QLineEdit *ButtonTextEdit() const { return m_buttonText; }
    QLineEdit *VariableEdit() const { return m_variable; }
    // 0 standard, 1 password, 2 input mask.
    QRadioButton *StyleRadio(int style) const { return m_styles[style]; }
    QLineEdit *MaskEdit() const { return m_mask; }
    QLineEdit *PlaceholderEdit() const { return m_placeholder; }
    // 0 left, 1 centre, 2 right.
    QRadioButton *AlignmentRadio(int alignment) const { return m_alignments[alignment]; }
    QCheckBox *NewRowCheck() const { return m_newRow; }
    CNumberSpinEdit *ColumnsEdit() const { return m_columns; }
    QCheckBox *EnabledCheck() const { return m_enabled; }
    QCheckBox *VisibleCheck() const { return m_visible; }

protected:
    bool ExchangeValues(bool save) override;
    void ExchangeTexts(bool save) override;
    void Loaded() override;

private:
    pm::EditFieldDialogValues typed() const;
    void updateEnabling();
    void applyEnabling(bool buttonText, bool maskAndPlaceholder);

    CEditElement &m_item;
    QLineEdit *m_label;
    QLineEdit *m_defaultText;
    QCheckBox *m_showButton;
    QLabel *m_buttonTextLabel;
    QLineEdit *m_buttonText;
    QLineEdit *m_variable;
    QRadioButton *m_styles[3];
    QLabel *m_maskLabel;
    QLineEdit *m_mask;
    QLabel *m_placeholderLabel;
    QLineEdit *m_placeholder;
    QRadioButton *m_alignments[3];
    QCheckBox *m_newRow;
    CNumberSpinEdit *m_columns;
    QCheckBox *m_enabled;
    QCheckBox *m_visible;
};
