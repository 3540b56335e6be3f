/*
 * Edits one package category: its two texts, which go straight into the screen's language tables,
 * and three flags, which stay in public members for the caller to collect. The caller sets the
 * category, screen, flags and languages first, then calls DoModal(), which creates the text
 * exchange and fills the fields. From then on a language change stores the shown texts and loads
 * the next ones, accept() stores the last, and reject() takes back the defaults created on the
 * way.
 */
#include "desktop/screens/properties/packages/CScreenCategoryProps.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/packages/PackageDialogFoot.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CScreenCategoryProps::CScreenCategoryProps(int itemNumber, QWidget *parent)
    : QDialog(parent), m_nItemNumber(itemNumber)
{
    setObjectName(QStringLiteral("CategoryPropertiesDlg"));
    setWindowTitle(QStringLiteral("Category Properties"));
    auto *layout = new QVBoxLayout(this);

    auto *texts = new QGridLayout;
    m_name = new CPMREdit(this);
    m_name->setObjectName(QStringLiteral("CategoryName"));
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(m_name);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("CategoryDescription"));
    // Tab moves on to the next field instead of going into the description as a character.
    m_description->setTabChangesFocus(true);
    auto *descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setBuddy(m_description);
    texts->addWidget(nameLabel, 0, 0);
    texts->addWidget(m_name, 0, 1);
    texts->addWidget(descriptionLabel, 1, 0, Qt::AlignTop);
    texts->addWidget(m_description, 1, 1);
    texts->setRowStretch(1, 1);
    layout->addLayout(texts, 1);

    auto *flags = new QGroupBox(QStringLiteral("Options"), this);
    auto *flagsLayout = new QVBoxLayout(flags);
    m_install = new QCheckBox(QStringLiteral("&Install by default"), flags);
    m_enabled = new QCheckBox(QStringLiteral("&Enabled"), flags);
    m_expanded = new QCheckBox(QStringLiteral("E&xpanded"), flags);
    flagsLayout->addWidget(m_install);
    flagsLayout->addWidget(m_enabled);
    flagsLayout->addWidget(m_expanded);
    layout->addWidget(flags);

    m_language = pm::addPackageDialogFoot(*this, *layout, kHelpKey);
    // The texts shown are stored before the choice changes (also when the
    // list only opens), then the chosen language's texts are shown.
    connect(m_language, &CLanguageSelectorComboBox::saveLanguage, this,
            [this] { exchangeTexts(true); });
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this] { exchangeTexts(false); });
    resize(420, 320);
}

void CScreenCategoryProps::SetLanguages(CPMRLanguageMapList *languages, CPMRLanguageMap *current)
{
    m_languages = languages;
    m_current = current;
}

int CScreenCategoryProps::DoModal()
{
    // Made here and not in the constructor, because the screen and category are set in between;
    // until it exists exchangeTexts() does nothing.
    m_texts = std::make_unique<pm::CategoryTextExchange>(m_pScreen, m_nItemNumber, m_nCategory);
    m_install->setChecked(m_Install != 0);
    m_enabled->setChecked(m_Enabled != 0);
    m_expanded->setChecked(m_Expanded != 0);
    if (m_languages != nullptr) {
        // The constructor has already connected the selector, and a saveLanguage signal now would
        // store the still empty fields over the category's texts.
        const QSignalBlocker blocker(m_language);
        m_language->Attach(m_languages, m_current);
    }
    exchangeTexts(false);
    m_name->setFocus();
    return exec();
}

void CScreenCategoryProps::exchangeTexts(bool save)
{
    if (!m_texts || m_pScreen == nullptr)
        return;
    const CPMRLanguageMap *language = m_language->GetSelectedLanguage();
    if (language == nullptr)
        return;
    // The texts are written and read in the language selected in the screen, so this has to
    // precede Save() and Load().
    m_pScreen->m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    std::string name = pm::toUtf8(m_name->text());
    std::string description = pm::toUtf8(m_description->toPlainText());
    const bool exchanged =
        save ? m_texts->Save(name, description) : m_texts->Load(name, description);
    // Fields that already agree with the returned text are not set again below, since setting them
    // would move the cursor and drop the undo history.
    if (!exchanged)
        return;
    // A text missing in the language came back as its default.
    if (m_name->text() != pm::toQString(name))
        m_name->setText(pm::toQString(name));
    if (m_description->toPlainText() != pm::toQString(description))
        m_description->setPlainText(pm::toQString(description));
}

void CScreenCategoryProps::accept()
{
    // Only the language on show is still unsaved; the others were stored when the selector left
    // them.
    exchangeTexts(true);
    m_Install = m_install->isChecked() ? 1 : 0;
    m_Enabled = m_enabled->isChecked() ? 1 : 0;
    m_Expanded = m_expanded->isChecked() ? 1 : 0;
    QDialog::accept();
}

void CScreenCategoryProps::reject()
{
    // Null when DoModal() never ran. This concerns created defaults; texts that were edited come
    // back through the backup that PackageTreePanel restores.
    if (m_texts)
        m_texts->UndoCreatedTexts();
    QDialog::reject();
}
