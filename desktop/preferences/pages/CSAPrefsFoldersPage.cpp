/*
 * Builds a page with four single-folder edits and a list of theme folders, filled from m_values.
 * The browse buttons and the list get their folders through m_choose, which SetFolderChooser can
 * replace before or after the controls exist. Saving has two steps: SaveControls stores the four
 * edits, and OnOK joins the list into its one text. After SaveControls alone, m_values still holds
 * the old theme folders.
 */
#include "desktop/preferences/pages/CSAPrefsFoldersPage.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/preferences/CBWEditListBox.h"
#include "desktop/preferences/core/PreferencePageValues.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The chooser used until SetFolderChooser replaces it. The dialog starts from the current text of
// the edit and picks folders instead of files; an empty result means that nothing was chosen.
QString chooseFolder(const QString &current, QWidget *parent)
{
    const pm::HostPath chosen =
        pm::chooseHostPath(parent,
                           {.caption = QStringLiteral("Select Folder"),
                            .start = pm::HostPath::fromNative(pm::toUtf8(current)),
                            .pick = pm::HostFileRequest::Pick::Folder});
    return pm::toQString(chosen.native());
}

} // namespace

CSAPrefsFoldersPage::CSAPrefsFoldersPage(pm::PreferencePageValues &values, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_FOLDERS", parent),
      m_choose([this](const QString &current) { return chooseFolder(current, this); })
{
    setObjectName(QStringLiteral("FoldersPage"));
}

void CSAPrefsFoldersPage::SetFolderChooser(FolderChooser chooser)
{
    m_choose = std::move(chooser);
    // The list holds its own copy of the chooser and must be given the new one. The browse buttons
    // read m_choose at the click and need no update. Before OnInitDialog there is no list, and it
    // takes m_choose when it is made.
    if (m_themes != nullptr)
        m_themes->m_choose = m_choose;
}

void CSAPrefsFoldersPage::OnInitDialog()
{
    auto *grid = new QGridLayout;
    int row = 0;
    // Makes one row and returns its edit for the member that keeps it. The name serves twice:
    // "OutputFolder" names the edit, and "BrowseOutputFolder" its button.
    const auto folderRow = [&](const QString &label, const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        auto *text = new QLabel(label, this);
        text->setBuddy(edit);
        QToolButton *browse = browseButton(QStringLiteral("Browse") + name,
                                           QStringLiteral("Browse for a folder"));
        // Only the page and the edit pointer are captured, both by value, because the click comes
        // long after row and grid have gone out of scope.
        connect(browse, &QToolButton::clicked, this, [this, edit] {
            const QString chosen = m_choose ? m_choose(edit->text()) : QString();
            // Cancelling must not wipe the folder already in the edit.
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row++, 2);
        return edit;
    };
    m_temp = folderRow(QStringLiteral("&Temporary files:"), QStringLiteral("TempFilesFolder"));
    m_output = folderRow(QStringLiteral("&Output:"), QStringLiteral("OutputFolder"));
    m_preferences = folderRow(QStringLiteral("&Preferences:"),
                              QStringLiteral("PreferencesXMLLocation"));
    m_projects = folderRow(QStringLiteral("P&rojects:"), QStringLiteral("ProjectsFolder"));
    grid->setColumnStretch(1, 1);
    m_themes = new CBWEditListBox(QStringLiteral("Theme Folders"), this);
    m_themes->setObjectName(QStringLiteral("AdditionalThemesFolder"));
    m_themes->m_choose = m_choose;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The stretch of 1 gives spare height to the list, while the rows above keep theirs.
    layout->addWidget(m_themes, 1);

    m_temp->setText(pm::toQString(m_values.tempFilesFolder));
    m_output->setText(pm::toQString(m_values.outputFolder));
    m_preferences->setText(pm::toQString(m_values.preferencesXMLLocation));
    m_projects->setText(pm::toQString(m_values.projectsFolder));
    // The preference is one text, so it is split into items here and OnOK joins them again; the
    // two helpers have to agree on the separator.
    m_themes->SetItems(pm::splitThemeFolders(m_values.additionalThemesFolder));
}

// Stores the texts as typed, without checking that the folders exist, and so does not refuse. The
// theme list is left to OnOK.
bool CSAPrefsFoldersPage::SaveControls()
{
    m_values.tempFilesFolder = pm::toUtf8(m_temp->text());
    m_values.outputFolder = pm::toUtf8(m_output->text());
    m_values.preferencesXMLLocation = pm::toUtf8(m_preferences->text());
    m_values.projectsFolder = pm::toUtf8(m_projects->text());
    return true;
}

void CSAPrefsFoldersPage::OnOK()
{
    m_values.additionalThemesFolder = pm::joinThemeFolders(m_themes->Items());
}
