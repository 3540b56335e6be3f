// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsCheckBoxes.h"

#include "desktop/screens/properties/items/CNumberSpinEdit.h"
#include "desktop/screens/properties/items/dialogs/CScreenCheckBoxProps.h"

#include "project/screens/screens/CPMRScreenCheckBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

using namespace pm;

namespace {
// These follow the order of the page's buttons, since the base class takes the tip at each
// button's index.
const CScreenPropsItemList::ToolTips kCheckBoxTips{"Add a check box", "Remove selected check box",
                                           "Edit selected check box",
                                           "Move selected check box up",
                                           "Move selected check box down"};
}

// The access object belongs to the base class, and m_access only refers to it by its concrete
// type, which the constructor knows because it created it.
CScreenPropsCheckBoxes::CScreenPropsCheckBoxes(LanguageChoice languages,
                                               CPMRScreenCheckBoxes &screen,
                                               QWidget *parent)
    : CScreenPropsItemList(languages, std::make_unique<Access>(&screen), CheckBoxItems::columns(),
                           CheckBoxItems::kWidthSection, "Check boxes", kCheckBoxTips, parent),
      m_access(static_cast<Access &>(Editor()))
{
    // Editing an item runs this modal dialog; the result is true only on acceptance.
    m_access.SetDialog([this](CPMRScreenCheckBoxes &shown, CCheckBoxInfo &item) {
        CScreenCheckBoxProps dialog(Languages(), &shown, item, this);
        return dialog.exec() == QDialog::Accepted;
    });
    auto *grid = new QGridLayout(OptionsGroup());
    m_cols = AddNumberOption(*grid, 0, "&Columns:", 1, 4, "Columns");
    m_layout = AddLayoutOption(*grid, 1);
    // The layout option fills rows 1 to 3 with its heading and two radio buttons, so the first
    // free row is 4.
    grid->setRowStretch(4, 1);
}

void CScreenPropsCheckBoxes::LoadOptions()
{
    const CheckBoxItems::Options &options = m_access.GetEditor().GetOptions();
    m_cols->SetNumber(options.cols);
    // The value indexes an array of two, so anything but 0 or 1 is left out and checks neither
    // button.
    if (options.distribute == 0 || options.distribute == 1)
        m_layout[static_cast<std::size_t>(options.distribute)]->setChecked(true);
}

bool CScreenPropsCheckBoxes::StoreOptions()
{
    CheckBoxItems::Options &options = m_access.GetEditor().GetOptions();
    // With neither button checked, the stored value is kept, so one outside 0 and 1 is not
    // replaced just by saving the page.
    if (m_layout[0]->isChecked() || m_layout[1]->isChecked())
        options.distribute = m_layout[1]->isChecked() ? 1 : 0;
    return TakeNumber(m_cols, options.cols);
}
