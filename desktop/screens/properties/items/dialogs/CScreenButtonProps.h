#pragma once

#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

class CButtonTextInfo;
class CPMRScreenButtons;
class QCheckBox;

// The dialog of one button of a Buttons screen: its caption and the
// description beside it in each language, Visible and Enabled.
class CScreenButtonProps : public CItemPropsDialog
{
    Q_OBJECT

public:
    CScreenButtonProps(LanguageChoice languages, CPMRScreenButtons *screen, CButtonTextInfo &item,
                       QWidget *parent = nullptr);

    QLineEdit *CaptionEdit() const { return m_caption; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QCheckBox *VisibleCheck() const { return m_visible; }
    QCheckBox *EnabledCheck() const { return m_enabled; }

protected:
    bool ExchangeValues(bool save) override;
    void ExchangeTexts(bool save) override;

private:
    CButtonTextInfo &m_item;
    QLineEdit *m_caption;
    QPlainTextEdit *m_description;
    QCheckBox *m_visible;
    QCheckBox *m_enabled;
};
