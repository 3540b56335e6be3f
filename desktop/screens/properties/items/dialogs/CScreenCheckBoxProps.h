#pragma once

#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

class CCheckBoxInfo;
class CPMRScreenCheckBoxes;
class QCheckBox;
class QRadioButton;

// The dialog of one check box of a Check Boxes screen: its label in each
// language, Enabled and Visible, its state at start and the Lua variable that
// receives its state (taken as typed).
class CScreenCheckBoxProps : public CItemPropsDialog
{
    Q_OBJECT

public:
    CScreenCheckBoxProps(LanguageChoice languages,
                         CPMRScreenCheckBoxes *screen, CCheckBoxInfo &item,
                         QWidget *parent = nullptr);

    QLineEdit *LabelEdit() const { return m_label; }
    QLineEdit *VariableEdit() const { return m_variable; }
    QCheckBox *EnabledCheck() const { return m_enabled; }
    QCheckBox *VisibleCheck() const { return m_visible; }
    // 0 not checked, 1 checked.
    QRadioButton *StateRadio(int state) const { return state == 0 ? m_unchecked : m_checked; }

protected:
    bool ExchangeValues(bool save) override;
    void ExchangeTexts(bool save) override;

private:
    CCheckBoxInfo &m_item;
    QLineEdit *m_label;
    QLineEdit *m_variable;
    QCheckBox *m_enabled;
    QCheckBox *m_visible;
    QRadioButton *m_unchecked;
    QRadioButton *m_checked;
};
