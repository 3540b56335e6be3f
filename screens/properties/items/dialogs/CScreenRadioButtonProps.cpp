/*
 * Builds the dialog that edits one radio button: its text and its enabled and visible flags. The
 * constructor creates the controls, and the two exchange methods copy between them and the item,
 * with `save` giving the direction.
 */
#include "screens/properties/items/dialogs/CScreenRadioButtonProps.h"

#include "screens/model/screens/CPMRScreenRadioButtons.h"
#include "screens/properties/core/items/ItemRecords.h"
#include "ui/common/controls/CPMREdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CScreenRadioButtonProps::CScreenRadioButtonProps(CDesignDoc &doc,
                                                 CPMRScreenRadioButtons *screen,
                                                 CRadioElement &item, QWidget *parent)
    : CItemPropsDialog(doc, screen, item.m_ID, QStringLiteral("Radio Button Properties"),
                       "RADIO_BUTTON_PROPERTIES", parent),
      m_item(item)
{
    auto *text = new QGroupBox(QStringLiteral("Text"), this);
    auto *textRow = new QHBoxLayout(text);
    m_caption = new CPMREdit(text);
    m_caption->setObjectName(QStringLiteral("RadioCaption"));
    auto *label = new QLabel(QStringLiteral("&Text:"), text);
    // The buddy lets the label's Alt+T shortcut move the focus to the edit field.
    label->setBuddy(m_caption);
    textRow->addWidget(label);
    textRow->addWidget(m_caption, 1);
    Body()->addWidget(text);
    auto *state = new QGroupBox(QStringLiteral("State"), this);
    auto *stateRow = new QHBoxLayout(state);
    m_enabled = new QCheckBox(QStringLiteral("E&nabled"), state);
    m_visible = new QCheckBox(QStringLiteral("&Visible"), state);
    stateRow->addWidget(m_enabled);
    stateRow->addWidget(m_visible);
    stateRow->addStretch(1);
    Body()->addWidget(state);
    Body()->addStretch(1);
    resize(400, 220);
    // Comes last, when every control that the exchange methods use exists.
    Finish();
}

bool CScreenRadioButtonProps::ExchangeValues(bool save)
{
    if (save) {
        // The flags are stored as 1 or 0 but read as zero or nonzero, so a stored 2 shows as
        // checked and is saved back as 1.
        m_item.m_Enabled = m_enabled->isChecked() ? 1 : 0;
        m_item.m_Visible = m_visible->isChecked() ? 1 : 0;
    } else {
        m_enabled->setChecked(m_item.m_Enabled != 0);
        m_visible->setChecked(m_item.m_Visible != 0);
    }
    return true;
}

void CScreenRadioButtonProps::ExchangeTexts(bool save)
{
    // The pattern pads the number to two digits: 3 gives IDS_CTRL_RADIO_BUTTON_03.
    ExchangeText(save, m_caption, "IDS_CTRL_RADIO_BUTTON_%.2d");
}
