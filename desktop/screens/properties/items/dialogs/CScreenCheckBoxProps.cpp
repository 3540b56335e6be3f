/*
 * Lays out the label, switches, start state and variable of one check box and exchanges them with
 * the item and the screen's message tables. Only the label depends on the language, so it alone
 * goes through ExchangeTexts; the rest is written to the item by ExchangeValues. The constructor
 * ends by letting the base class fill the controls through these two methods.
 */
#include "desktop/screens/properties/items/dialogs/CScreenCheckBoxProps.h"

#include "project/screens/controls/CCheckBoxInfo.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;

// The item is kept by reference and written in place, so it must outlive the dialog.
CScreenCheckBoxProps::CScreenCheckBoxProps(LanguageChoice languages, CPMRScreenCheckBoxes *screen,
                                           CCheckBoxInfo &item, QWidget *parent)
    : CItemPropsDialog(languages, screen, item.m_ID, QStringLiteral("Check Box Properties"),
                       "CHECK_BOX_PROPERTIES", parent),
      m_item(item)
{
    auto *text = new QGroupBox(QStringLiteral("Text"), this);
    auto *textRow = new QHBoxLayout(text);
    m_label = new CPMREdit(text);
    m_label->setObjectName(QStringLiteral("CheckBoxLabel"));
    auto *label = new QLabel(QStringLiteral("&Label:"), text);
    label->setBuddy(m_label);
    textRow->addWidget(label);
    textRow->addWidget(m_label, 1);
    Body()->addWidget(text);

    auto *row = new QHBoxLayout;
    auto *state = new QGroupBox(QStringLiteral("State"), this);
    auto *stateColumn = new QVBoxLayout(state);
    m_enabled = new QCheckBox(QStringLiteral("E&nabled"), state);
    m_visible = new QCheckBox(QStringLiteral("&Visible"), state);
    stateColumn->addWidget(m_enabled);
    stateColumn->addWidget(m_visible);
    row->addWidget(state, 1);
    auto *initial = new QGroupBox(QStringLiteral("Default value"), this);
    auto *initialColumn = new QVBoxLayout(initial);
    m_unchecked = new QRadioButton(QStringLiteral("N&ot checked"), initial);
    m_checked = new QRadioButton(QStringLiteral("&Checked"), initial);
    // The button ids match the values of m_Checked, 0 and 1, and the group allows one checked
    // button at a time.
    auto *group = new QButtonGroup(this);
    group->addButton(m_unchecked, 0);
    group->addButton(m_checked, 1);
    initialColumn->addWidget(m_unchecked);
    initialColumn->addWidget(m_checked);
    row->addWidget(initial, 1);
    Body()->addLayout(row);

    auto *result = new QGroupBox(QStringLiteral("Result"), this);
    auto *resultRow = new QHBoxLayout(result);
    m_variable = new CPMREdit(result);
    m_variable->setObjectName(QStringLiteral("CheckBoxVariable"));
    auto *variableLabel = new QLabel(QStringLiteral("&Store state in variable:"), result);
    variableLabel->setBuddy(m_variable);
    resultRow->addWidget(variableLabel);
    resultRow->addWidget(m_variable, 1);
    Body()->addWidget(result);
    Body()->addStretch(1);
    resize(420, 300);
    // Filling starts here, so every control has to exist by now.
    Finish();
}

bool CScreenCheckBoxProps::ExchangeValues(bool save)
{
    if (save) {
        // The name is stored as typed, even when empty; no check is made, so this dialog never
        // refuses a save.
        m_item.m_Variable = toUtf8(m_variable->text());
        // With neither button checked the item keeps its value. An m_Checked of 2 selects no
        // button on loading and is still 2 after saving, unless the user picks a state.
        if (m_unchecked->isChecked() || m_checked->isChecked())
            m_item.m_Checked = m_checked->isChecked() ? 1 : 0;
    } else {
        m_variable->setText(toQString(m_item.m_Variable));
        // StateRadio returns the "Checked" button for any value but 0, so other values must be
        // kept out here.
        if (m_item.m_Checked == 0 || m_item.m_Checked == 1)
            StateRadio(m_item.m_Checked)->setChecked(true);
    }
    ExchangeState(save, m_item, m_enabled, m_visible);
    return true;
}

void CScreenCheckBoxProps::ExchangeTexts(bool save)
{
    ExchangeText(save, m_label, "IDS_CTRL_CHECK_BOX_%.2d");
}
