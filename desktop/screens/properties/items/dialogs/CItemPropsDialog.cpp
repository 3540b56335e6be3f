/*
 * Gives the item dialogs their common frame and moves data between controls, item and screen.
 * Values are exchanged once for all languages, while texts go through the screen's language
 * manager in the language selected there. A subclass puts its controls into m_body and then calls
 * Finish, which adds the language row and buttons and does the first load. From then on the
 * language selector's signals save and reload, and accept stores everything.
 */
#include "desktop/screens/properties/items/dialogs/CItemPropsDialog.h"

#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace pm;

namespace {

// Stores line ends as CR LF. Existing CRs are dropped first, so both "a\nb" and "a\r\nb" become
// "a\r\nb". Going byte by byte is fine in UTF-8, where neither byte occurs inside a longer
// character.
std::string toStoredLines(const QString &text)
{
    std::string lines = toUtf8(text);
    std::string stored;
    for (char c : lines) {
        if (c == '\n')
            stored += "\r\n";
        else if (c != '\r')
            stored += c;
    }
    return stored;
}

// The way back for the edit control: "a\r\nb" is shown as "a\nb".
QString fromStoredLines(const std::string &text)
{
    std::string shown;
    for (char c : text) {
        if (c != '\r')
            shown += c;
    }
    return toQString(shown);
}

} // namespace

CItemPropsDialog::CItemPropsDialog(LanguageChoice languages, CPMRScreenBase *screen, int number,
                                   const QString &title, std::string helpTopic,
                                   QWidget *parent)
    : QDialog(parent),
      m_languages(languages),
      m_screen(screen),
      m_number(number),
      m_helpTopic(std::move(helpTopic))
{
    setWindowTitle(title);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    // The stretch gives the body the extra height, so the rows Finish adds below keep theirs.
    layout->addLayout(m_body, 1);
}

CItemPropsDialog::~CItemPropsDialog() = default;

// Call once, after the subclass has made its controls, because the load at the end fills them.
void CItemPropsDialog::Finish()
{
    // Needs this-> since the new local variable hides the member function of the same name.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    m_language = pm::addLanguageRow(this, layout);
    m_buttons = pm::addDialogButtons(*this, *layout, m_helpTopic);

    m_language->Attach(&m_languages.languages, &m_languages.current);
    const CPMRLanguageMap &current = m_languages.current;
    m_language->SelectLanguage(current.m_primary, current.m_secondary);
    // Connected after the first selection, so no signal from it can save controls that are still
    // unfilled.
    connect(m_language, &CLanguageSelectorComboBox::saveLanguage, this,
            [this](CPMRLanguageMap *language) { saveForSwitch(language); });
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this](CPMRLanguageMap *language) { load(language); });
    load(m_language->LanguageAt(m_language->currentIndex()));
}

// Values and Loaded run even without a language; only the texts are skipped then.
void CItemPropsDialog::load(const CPMRLanguageMap *language)
{
    ExchangeValues(false);
    if (selectTextLanguage(language))
        ExchangeTexts(false);
    Loaded();
}

void CItemPropsDialog::saveForSwitch(const CPMRLanguageMap *language)
{
    // A refused value is reported; the texts typed still go into their
    // language before the next one is shown.
    ExchangeValues(true);
    if (selectTextLanguage(language))
        ExchangeTexts(true);
}

void CItemPropsDialog::SaveTexts(const CPMRLanguageMap *language)
{
    if (selectTextLanguage(language))
        ExchangeTexts(true);
}

// Values go first: a refusal keeps the dialog open before any text is written. Without a selected
// language the texts are skipped and the dialog still closes as accepted.
void CItemPropsDialog::accept()
{
    if (!ExchangeValues(true))
        return;
    if (selectTextLanguage(m_language->GetSelectedLanguage()))
        ExchangeTexts(true);
    QDialog::accept();
}

// GetMessage and SetMessage take no language, so this must succeed before each text exchange. The
// selection stays in the screen's manager afterwards.
bool CItemPropsDialog::selectTextLanguage(const CPMRLanguageMap *language)
{
    if (m_screen == nullptr || language == nullptr)
        return false;
    m_screen->m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    return true;
}

// m_number counts from 0 and the ids from 1, so item 0 uses number 1.
std::string CItemPropsDialog::MessageId(const char *format) const
{
    return FormatMessageId(format, m_number + 1);
}

// Needs a screen and a selected language; calling it from ExchangeTexts ensures both, as that runs
// only after selectTextLanguage succeeds.
void CItemPropsDialog::ExchangeText(bool save, QLineEdit *edit, const char *format)
{
    CStaticLanguageManager &texts = m_screen->m_LanguageManager;
    if (save)
        texts.SetMessage(MessageId(format), toUtf8(edit->text()));
    else
        edit->setText(toQString(texts.GetMessage(MessageId(format))));
}

void CItemPropsDialog::ExchangeText(bool save, QPlainTextEdit *edit, const char *format)
{
    CStaticLanguageManager &texts = m_screen->m_LanguageManager;
    if (save)
        texts.SetMessage(MessageId(format), toStoredLines(edit->toPlainText()));
    else
        edit->setPlainText(fromStoredLines(texts.GetMessage(MessageId(format))));
}

// The caller still has to place the box in a layout. Qt's parent chain deletes it and both check
// boxes with the dialog.
QGroupBox *CItemPropsDialog::NewStateBox(QCheckBox *&enabled, QCheckBox *&visible)
{
    auto *state = new QGroupBox(QStringLiteral("State"), this);
    auto *stateRow = new QHBoxLayout(state);
    enabled = new QCheckBox(QStringLiteral("E&nabled"), state);
    visible = new QCheckBox(QStringLiteral("&Visible"), state);
    stateRow->addWidget(enabled);
    stateRow->addWidget(visible);
    stateRow->addStretch(1);
    return state;
}

// Always false, so a check can return its result directly. The focus is set after the message
// closes; a null field only shows the message.
bool CItemPropsDialog::Refuse(QWidget *field, const std::string &message)
{
    showMessageBox(this, toQString(message), QStringLiteral("Notice"), MessageIcon::Warning);
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        // Selects the refused entry so that typing replaces it; other kinds of field just get the
        // focus.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
    }
    return false;
}
