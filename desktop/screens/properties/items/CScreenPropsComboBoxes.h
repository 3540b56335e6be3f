#pragma once

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

class CPMRScreenComboBoxes;

namespace pm {
template <class Editor>
class ItemEditorAccessOf;
template <class Traits>
class ItemListEditor;
}

// The Settings page of a Combo Boxes screen: its combo boxes (at most four),
// each with its label, the session variable that receives the choice and the
// combo box's own settings (its dialog).
class CScreenPropsComboBoxes : public CScreenPropsItemList
{
    Q_OBJECT

public:
    CScreenPropsComboBoxes(LanguageChoice languages, CPMRScreenComboBoxes &screen,
                           QWidget *parent = nullptr);

private:
    using Access = pm::ItemEditorAccessOf<pm::ItemListEditor<pm::ComboBoxItems>>;
    Access &m_access;
};
