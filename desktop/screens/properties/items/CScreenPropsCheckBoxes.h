#pragma once

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

class CPMRScreenCheckBoxes;

namespace pm {
template <class Editor>
class ItemEditorAccessOf;
template <class Traits>
class ItemListEditor;
}

// The Settings page of a Check Boxes screen: its check boxes (at most 32),
// each with its state at start and its Lua variable, the number of columns
// (1 to 4) and the layout (down the columns or across).
class CScreenPropsCheckBoxes : public CScreenPropsItemList
{
    Q_OBJECT

public:
    CScreenPropsCheckBoxes(LanguageChoice languages, CPMRScreenCheckBoxes &screen,
                           QWidget *parent = nullptr);

    CNumberSpinEdit *ColumnsEdit() const { return m_cols; }
    // 0 vertical, 1 horizontal.
    QRadioButton *LayoutRadio(int distribute) const { return m_layout[distribute]; }

protected:
    void LoadOptions() override;
    bool StoreOptions() override;

private:
    using Access = pm::ItemEditorAccessOf<pm::ItemListEditor<pm::CheckBoxItems>>;
    Access &m_access;
    CNumberSpinEdit *m_cols = nullptr;
    std::array<QRadioButton *, 2> m_layout{};
};
