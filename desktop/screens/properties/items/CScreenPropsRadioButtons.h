#pragma once

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

class CPMRScreenRadioButtons;
class QComboBox;

namespace pm {
class RadioButtonsEditor;
template <class Editor>
class ItemEditorAccessOf;
}

// The Settings page of a Radio Buttons screen: its radio buttons (at most
// 32), the number of columns (1 to 4), the layout, the button selected at
// start ("NONE" or one of the buttons, in text order) and the session
// variable that receives the author's choice.
class CScreenPropsRadioButtons : public CScreenPropsItemList
{
    Q_OBJECT

public:
    CScreenPropsRadioButtons(LanguageChoice languages, CPMRScreenRadioButtons &screen,
                             QWidget *parent = nullptr);

    CNumberSpinEdit *ColumnsEdit() const { return m_cols; }
    QRadioButton *LayoutRadio(int distribute) const { return m_layout[distribute]; }
    QComboBox *DefaultChoice() const { return m_default; }
    QLineEdit *VariableEdit() const { return m_variable; }

protected:
    void LoadOptions() override;
    bool StoreOptions() override;
    void ItemsChanged() override;

private:
    using Access = pm::ItemEditorAccessOf<pm::RadioButtonsEditor>;
    Access &m_access;
    CNumberSpinEdit *m_cols = nullptr;
    std::array<QRadioButton *, 2> m_layout{};
    QComboBox *m_default = nullptr;
    QLineEdit *m_variable = nullptr;
};
