/*
 * Lays out the text fields of the page and lets Browse fill up to three of them from one chosen
 * folder. Each field is tied to a holder, and the holder's address is also the key by which
 * FindField and ShowDescription reach the field. Values from Browse go into the holder first and
 * are then shown with ShowDescription. On leaving the page, the base step runs before the folder
 * check.
 */
#include "desktop/files/multiple/CMultiFilePropInfo.h"

#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/MultiPropBrowse.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CMultiFilePropInfo::CMultiFilePropInfo(const MultiPropContext &context, QWidget *parent)
    : CMultiPropPage(context, parent), m_browse(new QToolButton(this))
{
    setObjectName(QStringLiteral("MultiFileGeneral"));
    auto *grid = new QGridLayout;
    AddTextField(grid, 0, QStringLiteral("File name:"), &m_holders.m_FileName,
                 QStringLiteral("FileName"));
    AddTextField(grid, 1, QStringLiteral("Local folder:"), &m_holders.m_Source,
                 QStringLiteral("Source"));
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setText(QStringLiteral("Browse..."));
    m_browse->setToolTip(QStringLiteral("Browse for local folder"));
    grid->addWidget(m_browse, 1, 3);
    AddTextField(grid, 2, QStringLiteral("Description:"), &m_holders.m_Desc,
                 QStringLiteral("Description"));
    AddTextField(grid, 3, QStringLiteral("Runtime folder:"), &m_holders.m_RTSource,
                 QStringLiteral("RuntimeFolder"));
    AddTextField(grid, 4, QStringLiteral("Install to:"), &m_holders.m_Dest,
                 QStringLiteral("Destination"));
    m_overwrite = AddCombo(OverwriteChoiceTexts(), &m_holders.m_Overwrite,
                           QStringLiteral("Overwrite"));
    grid->addWidget(new QLabel(QStringLiteral("Overwrite:"), this), 5, 0);
    grid->addWidget(m_overwrite, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    connect(m_browse, &QToolButton::clicked, this, [this] { OnBrowse(); });
}

void CMultiFilePropInfo::LoadControls()
{
    if (!m_context.external) {
        if (const TextField *field = FindField(&m_holders.m_RTSource)) {
            // Only the edit is written; m_RTSource is not assigned here.
            field->edit->setText(QStringLiteral("Archive"));
            field->label->setEnabled(false);
            field->edit->setEnabled(false);
            field->button->setEnabled(false);
        }
    }
}

void CMultiFilePropInfo::OnBrowse()
{
    // The qualified call leaves out CheckFolderFields, so a folder value that check refuses does
    // not stop the user from browsing for another.
    CMultiPropPage::OnKillActive();
    pm::MultiPropBrowseResult result;
    if (!pm::BrowseLocalFolder(this, m_context, result))
        return;
    // Mode and text belong together, so both are set before the description is shown.
    m_holders.m_Source.m_nMode = CMultiPropString::ChangeAll;
    m_holders.m_Source.m_strText = result.folder;
    ShowDescription(&m_holders.m_Source);
    if (!result.followed)
        return;
    // In the other list the edit shows "Archive" and is off, so the runtime folder is left as it
    // is.
    if (m_context.external) {
        m_holders.m_RTSource.m_nMode = CMultiPropString::ChangeAll;
        m_holders.m_RTSource.m_strText = result.runtimeFolder;
        ShowDescription(&m_holders.m_RTSource);
    }
    m_holders.m_Dest.m_nMode = CMultiPropString::ChangeAll;
    m_holders.m_Dest.m_strText = result.destination;
    ShowDescription(&m_holders.m_Dest);
}

bool CMultiFilePropInfo::OnKillActive()
{
    // CheckFolderFields runs only after the base step has returned true.
    return CMultiPropPage::OnKillActive() && CheckFolderFields();
}
