// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsComboBoxes.h"

#include "desktop/screens/properties/items/dialogs/CScreenComboBoxProps.h"

#include "project/screens/screens/CPMRScreenComboBoxes.h"

using namespace pm;

namespace {
// One tip per button, in the order add, remove, edit, up, down, which is how the base class
// indexes them.
const CScreenPropsItemList::ToolTips kComboBoxTips{"Add a combo box", "Remove selected combo box(es)",
                                           "Edit selected combo box",
                                           "Move selected combo box up",
                                           "Move selected combo box down"};
}

// This page never asks for the options group, so no Options box is created. The base class owns
// the access object that m_access refers to.
CScreenPropsComboBoxes::CScreenPropsComboBoxes(LanguageChoice languages,
                                               CPMRScreenComboBoxes &screen,
                                               QWidget *parent)
    : CScreenPropsItemList(languages, std::make_unique<Access>(&screen), ComboBoxItems::columns(),
                           ComboBoxItems::kWidthSection, "Combo boxes", kComboBoxTips, parent),
      m_access(static_cast<Access &>(Editor()))
{
    // The dialog edits the item it is handed and reports true only when accepted.
    m_access.SetDialog([this](CPMRScreenComboBoxes &shown, CComboElement &item) {
        CScreenComboBoxProps dialog(Languages(), &shown, item, this);
        return dialog.exec() == QDialog::Accepted;
    });
}
