/*
 * Edits one radio button: its text, kept per language in the screen's message tables, and its
 * Enabled and Visible switches, kept in the item. The constructor builds the controls and calls
 * Finish, through which the base class fills them by way of the two Exchange overrides.
 */
#include "desktop/screens/properties/items/dialogs/CScreenRadioButtonProps.h"

#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "desktop/screens/properties/core/items/ItemRecords.h"
#include "desktop/common/controls/CPMREdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CScreenRadioButtonProps::CScreenRadioButtonProps(LanguageChoice languages,
                                                 CPMRScreenRadioButtons *screen,
                                                 CRadioElement &item, QWidget *parent)
    : CItemPropsDialog(languages, screen, item.m_ID, QStringLiteral("Radio Button Properties"),
                       "RADIO_BUTTON_PROPERTIES", parent),
      m_item(item)
{
    auto *text = new QGroupBox(QStringLiteral("Text"), this);
    auto *textRow = new QHBoxLayout(text);
    m_caption = new CPMREdit(text);
    m_caption->setObjectName(QStringLiteral("RadioCaption"));
    auto *label = new QLabel(QStringLiteral("&Text:"), text);
    label->setBuddy(m_caption);
    textRow->addWidget(label);
    textRow->addWidget(m_caption, 1);
    Body()->addWidget(text);
    // The box arrives without a place in the layout, but with both check box members set, as
    // ExchangeState needs them.
    QGroupBox *state = NewStateBox(m_enabled, m_visible);
    Body()->addWidget(state);
    Body()->addStretch(1);
    resize(400, 220);
    // Last, because the controls are read and filled from here on.
    Finish();
}

bool CScreenRadioButtonProps::ExchangeValues(bool save)
{
    // Neither switch can be refused, so the result is true for loading and saving alike.
    ExchangeState(save, m_item, m_enabled, m_visible);
    return true;
}

void CScreenRadioButtonProps::ExchangeTexts(bool save)
{
    ExchangeText(save, m_caption, "IDS_CTRL_RADIO_BUTTON_%.2d");
}
