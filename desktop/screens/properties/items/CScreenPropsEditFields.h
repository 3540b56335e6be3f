#pragma once

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

class CPMRScreenEditFields;

namespace pm {
class EditFieldsEditor;
template <class Editor>
class ItemEditorAccessOf;
}

// The Settings page of an Edit Fields screen: its edit fields (at most 32),
// each with its label, session variable and settings (its dialog).
class CScreenPropsEditFields : public CScreenPropsItemList
{
    Q_OBJECT

public:
    CScreenPropsEditFields(LanguageChoice languages, CPMRScreenEditFields &screen,
                           QWidget *parent = nullptr);

private:
    using Access = pm::ItemEditorAccessOf<pm::EditFieldsEditor>;
    Access &m_access;
};
