#pragma once

#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

class CPMRScreenRadioButtons;
class CRadioElement;
class QCheckBox;

// The dialog of one radio button of a Radio Buttons screen: its caption in
// each language, Enabled and Visible.
class CScreenRadioButtonProps : public CItemPropsDialog
{
    Q_OBJECT

public:
    CScreenRadioButtonProps(LanguageChoice languages,
                            CPMRScreenRadioButtons *screen, CRadioElement &item,
                            QWidget *parent = nullptr);

    QLineEdit *CaptionEdit() const { return m_caption; }
    QCheckBox *EnabledCheck() const { return m_enabled; }
    QCheckBox *VisibleCheck() const { return m_visible; }

protected:
    bool ExchangeValues(bool save) override;
    void ExchangeTexts(bool save) override;

private:
    CRadioElement &m_item;
    QLineEdit *m_caption;
    QCheckBox *m_enabled;
    QCheckBox *m_visible;
};
