// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsRadioButtons.h"

#include "desktop/screens/properties/items/CNumberSpinEdit.h"
#include "desktop/screens/properties/items/dialogs/CScreenRadioButtonProps.h"

#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "desktop/screens/properties/core/items/RadioButtonsEditor.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace pm;

namespace {
// In the order Add, Remove, Edit, Up, Down, because a tip is matched to its button by position
// alone.
const CScreenPropsItemList::ToolTips kRadioButtonTips{"Add a radio button",
                                           "Remove selected radio button(s)",
                                           "Edit selected radio button",
                                           "Move selected radio button up",
                                           "Move selected radio button down"};
}

// The access is built here but owned by the base, which is constructed first; m_access then refers
// to that same object. The static_cast holds because the object passed up is exactly an Access.
CScreenPropsRadioButtons::CScreenPropsRadioButtons(LanguageChoice languages,
                                                   CPMRScreenRadioButtons &screen,
                                                   QWidget *parent)
    : CScreenPropsItemList(languages, std::make_unique<Access>(&screen),
                           RadioButtonItems::columns(), RadioButtonItems::kWidthSection,
                           "Radio buttons", kRadioButtonTips, parent),
      m_access(static_cast<Access &>(Editor()))
{
    // The callback captures the page and is kept in the access the page owns. Its true means the
    // author accepted the dialog; closing it in another way gives false.
    m_access.SetDialog([this](CPMRScreenRadioButtons &shown, CRadioElement &item) {
        CScreenRadioButtonProps dialog(Languages(), &shown, item, this);
        return dialog.exec() == QDialog::Accepted;
    });
    for (int button = 0; button < ButtonCount; ++button)
        Button(static_cast<ListButton>(button))->setText(QString());
    auto *grid = new QGridLayout(OptionsGroup());
    m_cols = AddNumberOption(*grid, 0, "&Columns:", 1, 4, "Columns");
    m_layout = AddLayoutOption(*grid, 1);
    m_default = new QComboBox(OptionsGroup());
    m_default->setObjectName(QStringLiteral("DefaultChoice"));
    auto *defaultLabel = new QLabel(QStringLiteral("&Default option:"), OptionsGroup());
    defaultLabel->setBuddy(m_default);
    // Rows 1 to 3 are left to the layout buttons, so these fields start at 4, each label above its
    // field.
    grid->addWidget(defaultLabel, 4, 0, 1, 2);
    grid->addWidget(m_default, 5, 0, 1, 2);
    m_variable = new CPMREdit(OptionsGroup());
    m_variable->setObjectName(QStringLiteral("ResultVariable"));
    auto *variableLabel = new QLabel(QStringLiteral("&Store result in:"), OptionsGroup());
    variableLabel->setBuddy(m_variable);
    grid->addWidget(variableLabel, 6, 0, 1, 2);
    grid->addWidget(m_variable, 7, 0, 1, 2);
    // The empty row 8 takes the spare height and keeps the options together at the top.
    grid->setRowStretch(8, 1);
    // Qt sends activated only for a choice by the user, so refilling the list never sets a
    // default. The entry's data is passed, not its index, since the entries stand in text order.
    connect(m_default, &QComboBox::activated, this, [this](int index) {
        m_access.GetEditor().ChooseDefault(m_default->itemData(index).toInt());
    });
}

void CScreenPropsRadioButtons::LoadOptions()
{
    const RadioButtonItems::Options &options = m_access.GetEditor().GetOptions();
    m_cols->SetNumber(options.cols);
    // Another value checks neither button and is kept from indexing past the two-element array.
    if (options.distribute == 0 || options.distribute == 1)
        m_layout[static_cast<std::size_t>(options.distribute)]->setChecked(true);
    m_variable->setText(toQString(options.variable));
}

bool CScreenPropsRadioButtons::StoreOptions()
{
    RadioButtonItems::Options &options = m_access.GetEditor().GetOptions();
    // With neither button checked, distribute keeps the value it had.
    if (m_layout[0]->isChecked() || m_layout[1]->isChecked())
        options.distribute = m_layout[1]->isChecked() ? 1 : 0;
    options.variable = toUtf8(m_variable->text());
    // Comes last, so a refused column count still leaves the layout and the variable stored; only
    // cols keeps its old value.
    return TakeNumber(m_cols, options.cols);
}

void CScreenPropsRadioButtons::ItemsChanged()
{
    RadioButtonsEditor &editor = m_access.GetEditor();
    // Clearing and filling move the current index; the blocker silences those signals until the
    // function returns.
    const QSignalBlocker blocker(m_default);
    m_default->clear();
    for (const RadioDefaultChoices::Entry &entry : editor.DefaultChoices().Entries())
        m_default->addItem(toQString(entry.first), entry.second);
    // findData gives -1 when no entry carries the default, and row 0 is shown instead. The
    // editor's own value isn't changed by this.
    const int shown = m_default->findData(editor.GetOptions().defaultSelection);
    m_default->setCurrentIndex(shown >= 0 ? shown : 0);
}
