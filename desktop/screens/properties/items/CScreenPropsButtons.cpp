// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsButtons.h"

#include "desktop/screens/properties/items/CNumberSpinEdit.h"
#include "desktop/screens/properties/items/dialogs/CScreenButtonProps.h"

#include "project/screens/screens/CPMRScreenButtons.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace pm;

namespace {
// The order is that of the page's buttons (add, remove, edit, up, down), because the base class
// picks each tip by button index.
const CScreenPropsItemList::ToolTips kButtonTips{"Add a button", "Remove selected button",
                                           "Edit selected button", "Move selected button up",
                                           "Move selected button down"};
}

// The base class takes ownership of the access object; m_access is the same object under its
// concrete type. The cast holds because this constructor made the object, and the base has to be
// built first.
CScreenPropsButtons::CScreenPropsButtons(LanguageChoice languages, CPMRScreenButtons &screen,
                                         QWidget *parent)
    : CScreenPropsItemList(languages, std::make_unique<Access>(&screen), ButtonItems::columns(),
                           ButtonItems::kWidthSection, "Buttons", kButtonTips, parent),
      m_access(static_cast<Access &>(Editor()))
{
    // The dialog is modal, and the callback returns true only when it was accepted.
    m_access.SetDialog([this](CPMRScreenButtons &shown, CButtonTextInfo &item) {
        CScreenButtonProps dialog(Languages(), &shown, item, this);
        return dialog.exec() == QDialog::Accepted;
    });
    auto *grid = new QGridLayout(OptionsGroup());
    // The limits given here are also the ones TakeNumber checks when the page is stored.
    m_height = AddNumberOption(*grid, 0, "&Height:", 1, 500, "ButtonHeight");
    m_width = AddNumberOption(*grid, 1, "&Width:", 1, 500, "ButtonWidth");
    grid->setRowStretch(2, 1);
}

void CScreenPropsButtons::LoadOptions()
{
    const ButtonItems::Options &options = m_access.GetEditor().GetOptions();
    m_height->SetNumber(options.height);
    m_width->SetNumber(options.width);
}

bool CScreenPropsButtons::StoreOptions()
{
    ButtonItems::Options &options = m_access.GetEditor().GetOptions();
    // The height is tested first and a refusal skips the width, so one save shows at most one
    // number message.
    return TakeNumber(m_height, options.height) && TakeNumber(m_width, options.width);
}
