/*
 * Implements the Select Packages Settings page as a two-way exchange between the widgets and the
 * screen. The tree and two flags are the same for every language, while the instructions and space
 * texts belong to the language in the selector. Loading selects the language in the screen first,
 * then fills the tree, flags and texts; saving runs when the page is left, when the selector
 * announces a change or when the size box is clicked. Around the panel's own dialogs only the
 * texts are exchanged.
 */
#include "desktop/screens/properties/packages/CScreenPropsSelectPackages.h"

#include "desktop/screens/properties/packages/PackageTreePanel.h"

#include "document/CDesignDoc.h"
#include "project/content/ProjectContent.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

void pm::addSelectPackagesSettingsPages(ScreenPropertyPages &pages)
{
    pages.settings[CPMRScreenSelectPackages::kTypeCode] =
        [](CDesignDoc &doc, CPMRScreenBase &screen) -> CBWPropertyPage * {
        // A screen of another type makes the cast yield null, and the page then shows its widgets
        // but loads and stores nothing.
        return new CScreenPropsSelectPackages(doc.m_Content,
                                              doc.Workspace().m_CurrentDesignLanguage,
                                              dynamic_cast<CPMRScreenSelectPackages *>(&screen));
    };
}

CScreenPropsSelectPackages::CScreenPropsSelectPackages(pm::ProjectContent &project,
                                                       CPMRLanguageMap &currentLanguage,
                                                       CPMRScreenSelectPackages *screen,
                                                       QWidget *parent)
    : CBWPropertyPage(parent), m_project(project), m_currentLanguage(currentLanguage),
      m_pScreen(screen)
{
    auto *layout = new QVBoxLayout(this);

    auto *texts = new QGroupBox(QStringLiteral("Description"), this);
    auto *textsGrid = new QGridLayout(texts);
    m_instructions = new QPlainTextEdit(texts);
    m_instructions->setObjectName(QString::fromLatin1(kInstructionsId));
    m_instructions->setTabChangesFocus(true);
    m_instructions->setFixedHeight(54);
    auto *instructionsLabel = new QLabel(QStringLiteral("&Instructions:"), texts);
    instructionsLabel->setBuddy(m_instructions);
    m_descriptions = new QCheckBox(QStringLiteral("Show &descriptions"), texts);
    m_totalSize = new QCheckBox(QStringLiteral("Show total &size:"), texts);
    m_space = new CPMREdit(texts);
    m_space->setObjectName(QString::fromLatin1(kSpaceId));
    textsGrid->addWidget(instructionsLabel, 0, 0, Qt::AlignTop);
    textsGrid->addWidget(m_instructions, 0, 1, 1, 2);
    textsGrid->addWidget(m_descriptions, 1, 1, 1, 2);
    textsGrid->addWidget(m_totalSize, 2, 1);
    textsGrid->addWidget(m_space, 2, 2);
    textsGrid->setColumnStretch(2, 1);
    layout->addWidget(texts);

    m_panel = new pm::PackageTreePanel(
        project, currentLanguage, std::make_unique<pm::SelectPackagesTreeStore>(screen), this);
    layout->addWidget(m_panel, 1);

    m_language = pm::addLanguageRow(this, layout);

    m_panel->SetLanguageSelector(m_language);
    // The category and package dialogs may leave another language chosen:
    // the texts shown are stored first, and the project's language's shown
    // after.
    m_panel->SetDialogHooks([this] { saveTexts(m_language->GetSelectedLanguage()); },
                            [this] { loadTexts(m_language->GetSelectedLanguage()); });
    // The signal passes the language to store under, which is used as given rather than asked from
    // the selector, whose choice may be moving on.
    connect(m_language, &CLanguageSelectorComboBox::saveLanguage, this,
            [this](CPMRLanguageMap *language) { saveExchange(language); });
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this](CPMRLanguageMap *language) { loadExchange(language); });
    // clicked is not raised by the setChecked() calls in loadExchange(), so loading the page does
    // not set off a save.
    connect(m_totalSize, &QCheckBox::clicked, this, [this] {
        SaveToScreen();
        m_space->setEnabled(m_totalSize->isChecked());
    });
}

void CScreenPropsSelectPackages::OnInitDialog()
{
    {
        // The save and reload handlers are connected already; a save now would write the empty
        // fields into the screen.
        const QSignalBlocker blocker(m_language);
        m_language->Attach(&m_project.m_Languages, &m_currentLanguage);
    }
    loadFromScreen();
    m_panel->ClearSelection();
}

void CScreenPropsSelectPackages::OnSetActive()
{
    // loadFromScreen() takes its language from the selector, so the selector is brought up to date
    // first.
    m_language->ShowCurrentLanguage();
    loadFromScreen();
}

bool CScreenPropsSelectPackages::OnKillActive()
{
    SaveToScreen();
    return true;
}

void CScreenPropsSelectPackages::loadFromScreen()
{
    loadExchange(m_language->GetSelectedLanguage());
}

// Without a language the tree and flags are still loaded, and just the texts stay as shown.
void CScreenPropsSelectPackages::loadExchange(const CPMRLanguageMap *language)
{
    if (m_pScreen == nullptr)
        return;
    // The screen's language first: the tree's category names and the
    // package list follow it.
    if (language != nullptr)
        m_pScreen->m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    m_panel->LoadTree();
    m_descriptions->setChecked(m_pScreen->m_Descriptions != 0);
    m_totalSize->setChecked(m_pScreen->m_TotalSize != 0);
    // Set here as well, because the handler that couples the field to the box runs on clicks only.
    m_space->setEnabled(m_pScreen->m_TotalSize != 0);
    loadTexts(language);
}

void CScreenPropsSelectPackages::SaveToScreen()
{
    saveExchange(m_language->GetSelectedLanguage());
}

void CScreenPropsSelectPackages::saveExchange(const CPMRLanguageMap *language)
{
    if (m_pScreen == nullptr)
        return;
    // Tree and flags go in whatever the language; a null language makes saveTexts() alone return
    // early.
    m_panel->Editor().Save();
    m_pScreen->m_Descriptions = m_descriptions->isChecked() ? 1 : 0;
    m_pScreen->m_TotalSize = m_totalSize->isChecked() ? 1 : 0;
    saveTexts(language);
}

void CScreenPropsSelectPackages::saveTexts(const CPMRLanguageMap *language)
{
    if (m_pScreen == nullptr || language == nullptr)
        return;
    // SetMessage() writes to the language selected in the screen, so the texts' own language is
    // selected before. If the fields show German while the screen stands at English, the German
    // words would land in the English table without this.
    m_pScreen->m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    m_pScreen->m_LanguageManager.SetMessage(kInstructionsId,
                                            pm::toUtf8(m_instructions->toPlainText()));
    m_pScreen->m_LanguageManager.SetMessage(kSpaceId, pm::toUtf8(m_space->text()));
}

// Used alone after a category or package dialog, so that unsaved edits survive: with descriptions
// just unticked the screen still holds 1, and loadExchange() would tick the box again.
void CScreenPropsSelectPackages::loadTexts(const CPMRLanguageMap *language)
{
    if (m_pScreen == nullptr || language == nullptr)
        return;
    m_pScreen->m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    m_instructions->setPlainText(
        pm::toQString(m_pScreen->m_LanguageManager.GetMessage(kInstructionsId)));
    m_space->setText(pm::toQString(m_pScreen->m_LanguageManager.GetMessage(kSpaceId)));
}
