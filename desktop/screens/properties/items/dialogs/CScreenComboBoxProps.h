#pragma once

#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

class CComboElement;
class CNumberSpinEdit;
class CPMRScreenComboBoxes;
class QCheckBox;
class QRadioButton;

// The dialog of one combo box of a Combo Boxes screen: its label, default
// text and items (one a line) in each language, Sort, the style (drop-down
// list or drop-down edit), the session variable that receives the choice, the
// number of lines the list drops down (1 to 100), Enabled and Visible.
class CScreenComboBoxProps : public CItemPropsDialog
{
    Q_OBJECT

public:
    static constexpr int kMinLines = 1;
    static constexpr int kMaxLines = 100;

    CScreenComboBoxProps(LanguageChoice languages,
                         CPMRScreenComboBoxes *screen, CComboElement &item,
                         QWidget *parent = nullptr);

    QLineEdit *LabelEdit() const { return m_label; }
    QLineEdit *DefaultTextEdit() const { return m_defaultText; }
    QPlainTextEdit *ItemsEdit() const { return m_items; }
    QLineEdit *VariableEdit() const { return m_variable; }
    CNumberSpinEdit *LinesEdit() const { return m_lines; }
    QCheckBox *SortCheck() const { return m_sorted; }
    // 0 drop-down list, 1 drop-down edit.
    QRadioButton *StyleRadio(int style) const { return style == 0 ? m_list : m_edit; }
    QCheckBox *EnabledCheck() const { return m_enabled; }
    QCheckBox *VisibleCheck() const { return m_visible; }

protected:
    bool ExchangeValues(bool save) override;
    void ExchangeTexts(bool save) override;

private:
    CComboElement &m_item;
    QLineEdit *m_label;
    QLineEdit *m_defaultText;
    QPlainTextEdit *m_items;
    QLineEdit *m_variable;
    CNumberSpinEdit *m_lines;
    QCheckBox *m_sorted;
    QRadioButton *m_list;
    QRadioButton *m_edit;
    QCheckBox *m_enabled;
    QCheckBox *m_visible;
};
