#pragma once

#include "desktop/common/controls/LanguageChoice.h"

#include <QCheckBox>
#include <QDialog>

#include <string>

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class CPMRScreenBase;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// What the item dialogs of the item list pages share: the item's settings
// above, the language selector, OK, Cancel and Help below. The item's texts
// are those of the language the selector shows, read from and stored into the
// screen's message tables under the ids of the item's number: stored before
// another language is shown (also when the selector opens), and at OK. A
// value the dialog refuses at a language change is reported; the texts typed
// are stored in their language all the same, so nothing typed is lost. OK
// keeps the dialog open while a value is refused.
class CItemPropsDialog : public QDialog
{
    Q_OBJECT

public:
    ~CItemPropsDialog() override;

    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }
    QDialogButtonBox *Buttons() const { return m_buttons; }
    int Number() const { return m_number; }

    void accept() override;

protected:
    // `screen` may be null: then only the item's values are exchanged.
    CItemPropsDialog(LanguageChoice languages,
                     CPMRScreenBase *screen, int number, const QString &title,
                     std::string helpTopic, QWidget *parent);

    // Where the member puts its controls.
    QVBoxLayout *Body() const { return m_body; }
    // The member calls it once its controls are in place: the language row
    // and the buttons follow, and the controls are filled.
    void Finish();

    // The item's values with the controls; saving refuses a value (false,
    // after telling the author) and then keeps the item as it was.
    virtual bool ExchangeValues(bool save) = 0;
    // The item's texts with the controls, in the screen's selected language.
    virtual void ExchangeTexts(bool save) = 0;
    // After the controls were filled (enabling that follows them).
    virtual void Loaded() {}

    CPMRScreenBase *Screen() const { return m_screen; }
    // The message id of the item's text of that format.
    std::string MessageId(const char *format) const;
    void ExchangeText(bool save, QLineEdit *edit, const char *format);
    void ExchangeText(bool save, QPlainTextEdit *edit, const char *format);
    // Stores the texts shown into that language of the screen.
    void SaveTexts(const CPMRLanguageMap *language);
    // Tells why a value is refused and gives the field the focus; false.
    bool Refuse(QWidget *field, const std::string &message);
    // A new "State" box with "E&nabled" and "&Visible" side by side; the
    // member places it.
    QGroupBox *NewStateBox(QCheckBox *&enabled, QCheckBox *&visible);
    // The item's Enabled and Visible switches with their check boxes: shown,
    // or stored as 1 or 0.
    template <class Item>
    static void ExchangeState(bool save, Item &item, QCheckBox *enabled, QCheckBox *visible)
    {
        if (save) {
            item.m_Enabled = enabled->isChecked() ? 1 : 0;
            item.m_Visible = visible->isChecked() ? 1 : 0;
        } else {
            enabled->setChecked(item.m_Enabled != 0);
            visible->setChecked(item.m_Visible != 0);
        }
    }

private:
    // The texts' language selected in the screen; false without a screen or
    // a language.
    bool selectTextLanguage(const CPMRLanguageMap *language);
    void load(const CPMRLanguageMap *language);
    void saveForSwitch(const CPMRLanguageMap *language);

    LanguageChoice m_languages;
    CPMRScreenBase *m_screen;
    int m_number;
    std::string m_helpTopic;
    QVBoxLayout *m_body = nullptr;
    CLanguageSelectorComboBox *m_language = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
