// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsEditFields.h"

#include "desktop/screens/properties/items/dialogs/CScreenEditFieldProps.h"

#include "project/screens/screens/CPMRScreenEditFields.h"
#include "desktop/screens/properties/core/items/EditFieldsEditor.h"

using namespace pm;

namespace {
// The base class matches tips to buttons by index, so the order has to stay add, remove, edit, up,
// down.
const CScreenPropsItemList::ToolTips kEditFieldTips{"Add an edit field", "Remove selected edit field(s)",
                                           "Edit selected edit field",
                                           "Move selected edit field up",
                                           "Move selected edit field down"};
}

// The access object wraps EditFieldsEditor, and m_access refers to the one the base class owns. No
// options group is requested, so the page shows no Options box.
CScreenPropsEditFields::CScreenPropsEditFields(LanguageChoice languages,
                                               CPMRScreenEditFields &screen,
                                               QWidget *parent)
    : CScreenPropsItemList(languages, std::make_unique<Access>(&screen), EditFieldItems::columns(),
                           EditFieldItems::kWidthSection, "Edit fields", kEditFieldTips, parent),
      m_access(static_cast<Access &>(Editor()))
{
    // The dialog shares the page's languages, so a language chosen there can become the page's own
    // once it closes.
    m_access.SetDialog([this](CPMRScreenEditFields &shown, CEditElement &item) {
        CScreenEditFieldProps dialog(Languages(), &shown, item, this);
        return dialog.exec() == QDialog::Accepted;
    });
}
