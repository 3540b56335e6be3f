#include "desktop/common/dialogs/CShellFolderDialog.h"

#include <QDir>
#include <QFileDialog>

CShellFolderDialog::CShellFolderDialog(const QString &title, const QString &initialFolder,
                                       QWidget *owner)
    : m_strTitle(title), m_szInitialFolder(initialFolder), m_owner(owner)
{
}

int CShellFolderDialog::DoModal()
{
    QFileDialog dialog(m_owner, m_strTitle);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!m_szInitialFolder.isEmpty() && QDir(m_szInitialFolder).exists())
        dialog.setDirectory(m_szInitialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return -1;
    m_szPath = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return 1;
}
