/*
 * Asks for the folder with the product's files and whether its subfolders count too. The path may
 * be typed or picked, and both ways end in the shared answers, which CheckPage judges after the
 * base page has saved. A usable folder is not required: without one the user is asked whether to
 * go on.
 */
#include "desktop/designer/newproject/CProjectWizardSourceDirPage.h"

#include "platform/UserInteraction.h"
#include "desktop/common/interaction/QtFolderPicker.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;
using pm::userInteraction;

CProjectWizardSourceDirPage::CProjectWizardSourceDirPage(CDesignDoc &document,
                                                         CProjectWizardValues &values,
                                                         QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_SOURCE_FOLDER",
                         QStringLiteral("Source Folder"), parent),
      m_folder(NamedEdit(this, QStringLiteral("SourceFolder"))),
      m_browse(BrowseButton(this, QStringLiteral("BrowseSourceFolder"))),
      m_subFolders(new QCheckBox(QStringLiteral("&Include subfolders"), this))
{
    auto *intro = new QLabel(QStringLiteral("Choose the folder that holds the files of your "
                                            "product. Its files are added to the project."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    auto *row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(m_browse);
    Body()->addLayout(row);
    m_subFolders->setObjectName(QStringLiteral("IncludeSubfolders"));
    Body()->addWidget(m_subFolders);
    Body()->addStretch();
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardSourceDirPage::OnBrowse);
}

void CProjectWizardSourceDirPage::initializePage()
{
    m_folder->setText(toQString(m_values.m_strSourceDir));
    m_subFolders->setChecked(m_values.m_bIncludeSubFolders != 0);
}

void CProjectWizardSourceDirPage::SaveValues()
{
    m_values.m_strSourceDir = toUtf8(m_folder->text());
    m_values.m_bIncludeSubFolders = m_subFolders->isChecked() ? 1 : 0;
}

// Sets the edit as well as the answer, because the next save copies the edit over the answer.
void CProjectWizardSourceDirPage::OnBrowse()
{
    // Saving first makes the picker start from the path now in the edit, not from an older answer.
    SaveValues();
    pm::QtFolderPicker picker(this);
    const std::string folder = picker.ChooseFolder("Select Folder", m_values.m_strSourceDir);
    // Nothing was picked: the typed path, already saved, stays.
    if (folder.empty())
        return;
    m_values.m_strSourceDir = folder;
    m_folder->setText(toQString(folder));
}

// A usable folder passes without a question. Otherwise Yes lets the page go with the answer
// unchanged, and No keeps the page open with the focus in the folder edit.
bool CProjectWizardSourceDirPage::CheckPage()
{
    if (pm::isUsableSourceFolder(m_values.m_strSourceDir))
        return true;
    if (userInteraction().askYesNo(pm::kWizardNoSourceFolder, "Notice", false))
        return true;
    m_folder->setFocus();
    return false;
}
