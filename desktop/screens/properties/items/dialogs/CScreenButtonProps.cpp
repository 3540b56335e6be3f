/*
 * Builds the controls for one button and moves their contents both ways: the two switches straight
 * to and from the item, the caption and description through the screen's message tables. The base
 * class drives the exchange. Its Finish call ends the constructor and fills the controls, and
 * later loads and saves come back through the two Exchange overrides.
 */
#include "desktop/screens/properties/items/dialogs/CScreenButtonProps.h"

#include "project/screens/controls/CButtonTextInfo.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/CSpellCheckEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CScreenButtonProps::CScreenButtonProps(LanguageChoice languages, CPMRScreenButtons *screen,
                                       CButtonTextInfo &item, QWidget *parent)
    : CItemPropsDialog(languages, screen, item.m_ID, QStringLiteral("Button Properties"),
                       "BUTTON_PROPERTIES", parent),
      m_item(item)
{
    auto *grid = new QGridLayout;
    m_caption = new CPMREdit(this);
    m_caption->setObjectName(QStringLiteral("ButtonCaption"));
    m_description = new CSpellCheckEdit(this);
    m_description->setObjectName(QStringLiteral("ButtonDescription"));
    auto *captionLabel = new QLabel(QStringLiteral("&Button text:"), this);
    captionLabel->setBuddy(m_caption);
    auto *descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setBuddy(m_description);
    grid->addWidget(captionLabel, 0, 0);
    grid->addWidget(m_caption, 0, 1);
    // Top alignment keeps the label beside the first line of the description, which can grow over
    // many lines.
    grid->addWidget(descriptionLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_description, 1, 1);
    Body()->addLayout(grid, 1);
    auto *state = new QGroupBox(QStringLiteral("Attributes"), this);
    auto *stateRow = new QHBoxLayout(state);
    m_visible = new QCheckBox(QStringLiteral("&Visible"), state);
    m_enabled = new QCheckBox(QStringLiteral("E&nabled"), state);
    stateRow->addWidget(m_visible);
    stateRow->addWidget(m_enabled);
    stateRow->addStretch(1);
    Body()->addWidget(state);
    resize(420, 300);
    // Has to come last: filling the controls uses the member pointers set above, which hold no
    // value before that.
    Finish();
}

// Two check boxes cannot hold a wrong value, so saving is never refused here.
bool CScreenButtonProps::ExchangeValues(bool save)
{
    ExchangeState(save, m_item, m_enabled, m_visible);
    return true;
}

void CScreenButtonProps::ExchangeTexts(bool save)
{
    // The number takes at least two digits: button 3 has its caption under IDS_CTRL_BUTTON_03.
    ExchangeText(save, m_caption, "IDS_CTRL_BUTTON_%.2d");
    ExchangeText(save, m_description, "IDS_CTRL_STATICTEXT_LABEL_%.2d");
}
