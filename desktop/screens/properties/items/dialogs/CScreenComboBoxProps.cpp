/*
 * Edits one combo box: ExchangeValues moves the variable, switches, line count, sorting and style
 * to and from the item, while ExchangeTexts moves the label, default text and items in the
 * language shown. The line count is the one value that can be refused, and saving then stops
 * before the item is touched. The constructor builds the controls and hands over to the base
 * class, which fills them and later asks for each exchange.
 */
#include "desktop/screens/properties/items/dialogs/CScreenComboBoxProps.h"

#include "desktop/screens/properties/items/CNumberSpinEdit.h"

#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "desktop/screens/properties/core/items/ItemMembers.h"
#include "desktop/screens/properties/core/items/ItemRecords.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using pm::toQString;
using pm::toUtf8;

CScreenComboBoxProps::CScreenComboBoxProps(LanguageChoice languages, CPMRScreenComboBoxes *screen,
                                           CComboElement &item, QWidget *parent)
    : CItemPropsDialog(languages, screen, item.m_ID, QStringLiteral("Combo Box Properties"),
                       "COMBO_BOX_PROPERTIES", parent),
      m_item(item)
{
    auto *group = new QGroupBox(QStringLiteral("Combo box"), this);
    auto *grid = new QGridLayout(group);
    m_label = new CPMREdit(group);
    m_label->setObjectName(QStringLiteral("ComboLabel"));
    m_defaultText = new CPMREdit(group);
    m_defaultText->setObjectName(QStringLiteral("ComboDefaultText"));
    m_items = new CSpellCheckEdit(group);
    m_items->setObjectName(QStringLiteral("ComboItems"));
    m_variable = new CPMREdit(group);
    m_variable->setObjectName(QStringLiteral("ComboVariable"));
    // The same two limits are checked again when the value is saved, so a change to the constants
    // reaches both places.
    m_lines = new CNumberSpinEdit(kMinLines, kMaxLines, group);
    m_lines->setObjectName(QStringLiteral("ComboLines"));
    m_sorted = new QCheckBox(QStringLiteral("S&ort items"), group);
    m_list = new QRadioButton(QStringLiteral("Drop-down &list"), group);
    m_edit = new QRadioButton(QStringLiteral("Drop-down &edit"), group);
    auto *styles = new QButtonGroup(this);
    styles->addButton(m_list, 0);
    styles->addButton(m_edit, 1);
    m_enabled = new QCheckBox(QStringLiteral("E&nabled"), group);
    m_visible = new QCheckBox(QStringLiteral("&Visible"), group);

    // Puts only the label into the grid, in column 0; the caller adds the field itself, because
    // the fields differ in how many columns they span. The field must already exist to become the
    // label's buddy, which gets the focus on the label's shortcut.
    const auto labelled = [&](const char *text, QWidget *field, int row) {
        auto *label = new QLabel(QString::fromLatin1(text), group);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
    };
    labelled("L&abel text:", m_label, 0);
    grid->addWidget(m_label, 0, 1, 1, 3);
    labelled("&Default text:", m_defaultText, 1);
    grid->addWidget(m_defaultText, 1, 1, 1, 3);
    labelled("&Items (one per line):", m_items, 2);
    grid->addWidget(m_items, 2, 1, 1, 3);
    // Spare height goes to the item list, the one field here with many lines.
    grid->setRowStretch(2, 1);
    grid->addWidget(m_sorted, 3, 1);
    auto *linesRow = new QHBoxLayout;
    linesRow->addStretch(1);
    auto *linesLabel = new QLabel(QStringLiteral("&Number of lines:"), group);
    linesLabel->setBuddy(m_lines);
    linesRow->addWidget(linesLabel);
    linesRow->addWidget(m_lines);
    grid->addLayout(linesRow, 3, 2, 1, 2);
    auto *styleLabel = new QLabel(QStringLiteral("Style:"), group);
    grid->addWidget(styleLabel, 4, 0);
    grid->addWidget(m_list, 4, 1);
    grid->addWidget(m_edit, 4, 2);
    labelled("Store selection in &variable:", m_variable, 5);
    grid->addWidget(m_variable, 5, 1, 1, 3);
    grid->addWidget(m_enabled, 6, 1);
    grid->addWidget(m_visible, 6, 2);
    Body()->addWidget(group, 1);
    resize(460, 420);
    // The base class fills the controls during this call, so nothing may be created after it that
    // the Exchange methods use.
    Finish();
}

bool CScreenComboBoxProps::ExchangeValues(bool save)
{
    // Loading is finished in this block, so everything below it runs only for a save.
    if (!save) {
        m_variable->setText(toQString(m_item.m_Variable));
        ExchangeState(false, m_item, m_enabled, m_visible);
        m_lines->SetNumber(m_item.m_Lines);
        m_sorted->setChecked(m_item.m_Sorted != 0);
        // A stored type other than 0 or 1 checks neither style, as StyleRadio would take any value
        // but 0 for the drop-down edit.
        if (m_item.m_ComboType == 0 || m_item.m_ComboType == 1)
            StyleRadio(m_item.m_ComboType)->setChecked(true);
        return true;
    }
    // Every value is checked before any is taken.
    const std::optional<int> lines = m_lines->Number();
    // An empty result means the field holds no usable integer; it must be ruled out before *lines
    // is read below.
    if (!lines)
        return Refuse(m_lines, "Please enter an integer.");
    // With limits of 1 and 100, a count of 101 is refused with the message of the range check.
    const pm::Status range = pm::checkIntegerRange(*lines, kMinLines, kMaxLines);
    if (!range.ok())
        return Refuse(m_lines, range.message());
    // From here on nothing can fail, so the item is either stored whole or left as it was.
    m_item.m_Variable = toUtf8(m_variable->text());
    ExchangeState(true, m_item, m_enabled, m_visible);
    m_item.m_Lines = *lines;
    m_item.m_Sorted = m_sorted->isChecked() ? 1 : 0;
    // If no style is checked, the stored type is kept: a 5 that could not be shown stays 5.
    if (m_list->isChecked() || m_edit->isChecked())
        m_item.m_ComboType = m_edit->isChecked() ? 1 : 0;
    return true;
}

void CScreenComboBoxProps::ExchangeTexts(bool save)
{
    // Combo box 7 uses IDS_CTRL_STATICTEXT_LABEL_07, IDS_CTRL_COMBOBOX_07_DEFAULT and
    // IDS_CTRL_COMBOBOX_07_ITEMS; in the last two the number stands inside the id.
    ExchangeText(save, m_label, "IDS_CTRL_STATICTEXT_LABEL_%.2d");
    ExchangeText(save, m_defaultText, "IDS_CTRL_COMBOBOX_%.2d_DEFAULT");
    ExchangeText(save, m_items, "IDS_CTRL_COMBOBOX_%.2d_ITEMS");
}
