/*
 * Edits one package in place and can put it back as it was. The constructor notes the package's
 * values and texts in m_kept and then shows them. When the language changes, saveTexts() stores
 * the texts on show before selectLanguage() loads the next ones. accept() writes the fields and
 * checks the ID, while reject() restores from m_kept. The package's language manager has one
 * selected table that these methods share, so a table is selected before its messages are read or
 * written.
 */
#include "desktop/settings/packages/CPackagePropertiesDlg.h"

#include "foundation/text/CaseFold.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Keys of the two texts in each language table; keeping, loading, saving and restoring must all
// use the same pair.
constexpr std::string_view kNameId = "IDS_PACKAGE_NAME";
constexpr std::string_view kDescriptionId = "IDS_PACKAGE_DESCRIPTION";

} // namespace

// Passes no language list, so the other constructor builds one from the package's own tables.
CPackagePropertiesDlg::CPackagePropertiesDlg(CPMRPackage &package, bool idEditable,
                                             bool newPackage, const CPMRPackageList *packages,
                                             QWidget *parent)
    : CPackagePropertiesDlg(package, idEditable, newPackage, packages, nullptr, nullptr, parent)
{
}

// The package is held by reference and must outlive the dialog. `packages` may be null, which
// leaves out the check for an ID already used.
CPackagePropertiesDlg::CPackagePropertiesDlg(CPMRPackage &package, bool idEditable,
                                             bool newPackage, const CPMRPackageList *packages,
                                             CPMRLanguageMapList *languages,
                                             CPMRLanguageMap *current, QWidget *parent)
    : QDialog(parent), m_package(package), m_idEditable(idEditable), m_newPackage(newPackage),
      m_packages(packages)
{
    setObjectName(QStringLiteral("PackagePropertiesDlg"));
    setWindowTitle(QStringLiteral("Package Properties"));
    CStaticLanguageManager &messages = m_package.GetLanguageManager();
    messages.SetLanguageList(&m_package.m_Languages);
    // What Cancel puts back: everything the dialog may change.
    m_kept.id = package.m_ID;
    m_kept.install = package.m_Install;
    m_kept.enabled = package.m_Enabled;
    m_kept.addSpace = package.m_AddSpace;
    m_kept.selected = messages.GetSelectedLanguage();
    // Reading the texts moves the manager's selection, so it was noted above and is put back after
    // the loop. The pairs are kept in table order, because reject() matches texts[i] to
    // m_Languages[i].
    for (const auto &table : package.m_Languages) {
        messages.SelectLanguageFile(table.get());
        m_kept.texts.emplace_back(messages.GetMessage(kNameId),
                                  messages.GetMessage(kDescriptionId));
    }
    messages.SelectLanguageFile(m_kept.selected);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_id = new QLineEdit(pm::toQString(package.m_ID), this);
    m_id->setEnabled(idEditable);
    form->addRow(QStringLiteral("Package ID:"), m_id);
    m_language = new CLanguageSelectorComboBox(this);
    form->addRow(QStringLiteral("Language:"), m_language);
    m_name = new QLineEdit(this);
    form->addRow(QStringLiteral("Display name:"), m_name);
    m_description = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("Description:"), m_description);
    m_space = new QSpinBox(this);
    // The range comes before the value, since a spin box starts with a maximum of 99 and would cut
    // a value of 500 down to that.
    m_space->setRange(0, 32767);
    m_space->setSuffix(QStringLiteral(" KB"));
    m_space->setValue(package.m_AddSpace);
    form->addRow(QStringLiteral("Additional space:"), m_space);
    m_install = new QCheckBox(QStringLiteral("Install"), this);
    m_install->setChecked(package.m_Install != 0);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setChecked(package.m_Enabled != 0);
    form->addRow(QString(), m_install);
    form->addRow(QString(), m_enabled);
    layout->addLayout(form);
    layout->addWidget(pm::newDialogButtons(*this, kHelpKey));

    // The copies go into a member so that the list handed to the combo box lives on after the
    // constructor.
    if (languages == nullptr) {
        for (const auto &table : package.m_Languages) {
            m_ownLanguages.push_back(std::make_unique<CPMRLanguageMap>());
            CopyLanguageMap(&table->m_map, m_ownLanguages.back().get());
        }
        languages = &m_ownLanguages;
    }
    m_language->Attach(languages, current);
    if (current == nullptr && m_kept.selected != nullptr)
        m_language->SelectLanguage(m_kept.selected->m_map.m_primary,
                                   m_kept.selected->m_map.m_secondary);
    // The first texts are loaded directly and the signals connected only afterwards, so setting up
    // the combo box cannot store or load texts through them.
    selectLanguage(m_language->GetSelectedLanguage());
    // The texts shown are stored before the choice changes (also when the
    // list only opens), then the chosen language's texts are shown.
    connect(m_language, &CLanguageSelectorComboBox::saveLanguage, this, [this] { saveTexts(); });
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this](CPMRLanguageMap *language) { selectLanguage(language); });
}

// Settles which table is on show. A null language keeps the manager's selection, and if the
// manager has none selected the first table is used. A package without tables leaves m_shown null.
void CPackagePropertiesDlg::selectLanguage(const CPMRLanguageMap *language)
{
    CStaticLanguageManager &messages = m_package.GetLanguageManager();
    if (language != nullptr && !m_package.m_Languages.empty())
        messages.SelectLanguage(language->m_primary, language->m_secondary);
    m_shown = m_package.m_Languages.empty() ? nullptr : messages.GetSelectedLanguage();
    if (m_shown == nullptr && !m_package.m_Languages.empty())
        m_shown = m_package.m_Languages.front().get();
    loadTexts();
}

// With no table on show both fields are emptied and disabled, so nobody can type a text that
// saveTexts() would have nowhere to store.
void CPackagePropertiesDlg::loadTexts()
{
    CStaticLanguageManager &messages = m_package.GetLanguageManager();
    const bool any = m_shown != nullptr;
    messages.SelectLanguageFile(m_shown);
    m_name->setText(any ? pm::toQString(messages.GetMessage(kNameId)) : QString());
    m_description->setPlainText(any ? pm::toQString(messages.GetMessage(kDescriptionId))
                                    : QString());
    m_name->setEnabled(any);
    m_description->setEnabled(any);
}

void CPackagePropertiesDlg::saveTexts()
{
    if (m_shown == nullptr)
        return;
    CStaticLanguageManager &messages = m_package.GetLanguageManager();
    // Selected again here because the manager's selection may have moved since the texts were
    // loaded, and they must go back to the table they came from.
    messages.SelectLanguageFile(m_shown);
    messages.SetMessage(kNameId, pm::toUtf8(m_name->text()));
    messages.SetMessage(kDescriptionId, pm::toUtf8(m_description->toPlainText()));
}

// Writes first and checks second. A refused OK leaves the entries in the package with the dialog
// still open, and a later Cancel still restores everything from m_kept.
void CPackagePropertiesDlg::accept()
{
    saveTexts();
    m_package.m_ID = pm::toUtf8(m_id->text());
    m_package.m_Install = m_install->isChecked() ? 1 : 0;
    m_package.m_Enabled = m_enabled->isChecked() ? 1 : 0;
    m_package.m_AddSpace = m_space->value();
    const auto refuse = [this](const char *text, const char *caption) {
        pm::showMessageBox(this, QString::fromLatin1(text), QString::fromLatin1(caption),
                           pm::MessageIcon::Warning);
        m_id->setFocus();
        m_id->selectAll();
    };
    if (m_package.m_ID.empty()) {
        refuse("You must specify a package ID.", "Enter Package ID");
        return;
    }
    if (m_idEditable && m_packages != nullptr) {
        for (const auto &other : *m_packages) {
            // An existing package stands in the list itself and would clash with its own ID, so it
            // is passed over. For a new package every entry is compared.
            if (!m_newPackage && other.get() == &m_package)
                continue;
            // Case is ignored, so "Main" is refused when another package is called "main".
            if (pm::equalsNoCase(other->m_ID, m_package.m_ID)) {
                refuse("That package ID already exists. Choose a different ID name.",
                       "Package ID Already Used");
                return;
            }
        }
    }
    QDialog::accept();
}

void CPackagePropertiesDlg::reject()
{
    m_package.m_ID = m_kept.id;
    m_package.m_Install = m_kept.install;
    m_package.m_Enabled = m_kept.enabled;
    m_package.m_AddSpace = m_kept.addSpace;
    CStaticLanguageManager &messages = m_package.GetLanguageManager();
    // Both sizes bound the index, so a change in the number of tables since the dialog opened
    // cannot run past either list.
    for (std::size_t i = 0; i < m_package.m_Languages.size() && i < m_kept.texts.size(); ++i) {
        messages.SelectLanguageFile(m_package.m_Languages[i].get());
        messages.SetMessage(kNameId, m_kept.texts[i].first);
        messages.SetMessage(kDescriptionId, m_kept.texts[i].second);
    }
    // Comes after the loop, which leaves the last restored table selected.
    messages.SelectLanguageFile(m_kept.selected);
    QDialog::reject();
}
