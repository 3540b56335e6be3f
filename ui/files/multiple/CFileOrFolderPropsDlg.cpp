/*
 * Offers two radio buttons and passes the answer through the public m_nChoice, which is both input
 * and output. Showing the dialog turns the value into a checked button, and OK turns the checked
 * button back into the value. The caller reads it after the dialog was accepted.
 */
#include "ui/files/multiple/CFileOrFolderPropsDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

// The two radio buttons share this dialog as parent, which makes Qt treat them as exclusive
// without a button group.
CFileOrFolderPropsDlg::CFileOrFolderPropsDlg(QWidget *parent)
    : QDialog(parent),
      m_files(new QRadioButton(QStringLiteral("Edit the properties of the selected &files"), this)),
      m_folders(new QRadioButton(
          QStringLiteral("Edit the properties of the selected f&older references"), this))
{
    setObjectName(QStringLiteral("FileOrFolderProps"));
    setWindowTitle(QStringLiteral("Properties"));
    m_files->setObjectName(QStringLiteral("Files"));
    m_folders->setObjectName(QStringLiteral("FolderReferences"));
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this)
                        .pixmap(size, size));
    auto *grid = new QGridLayout;
    // The icon spans the three rows of the question and the two choices.
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("The selection holds both files and folder "
                                              "references. Which do you want to edit?"),
                               this),
                    0, 1);
    grid->addWidget(m_files, 1, 1);
    grid->addWidget(m_folders, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Preselects from m_nChoice on each show: 1 checks the folder button and any other value the files
// button, so one is always chosen.
void CFileOrFolderPropsDlg::showEvent(QShowEvent *event)
{
    (m_nChoice == 1 ? m_folders : m_files)->setChecked(true);
    QDialog::showEvent(event);
}

// The choice is stored on OK only; Cancel goes to reject() and leaves m_nChoice as it was.
void CFileOrFolderPropsDlg::accept()
{
    m_nChoice = m_folders->isChecked() ? 1 : 0;
    QDialog::accept();
}
