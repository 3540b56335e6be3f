/*
 * Asks for one folder through pm::chooseHostPath and answers with 1 or -1, leaving the chosen path
 * in m_szPath.
 */
#include "desktop/common/dialogs/CShellFolderDialog.h"

#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/interaction/QtText.h"
#include "platform/HostFile.h"

CShellFolderDialog::CShellFolderDialog(const QString &title, const QString &initialFolder,
                                       QWidget *owner)
    : m_strTitle(title), m_szInitialFolder(initialFolder), m_owner(owner)
{
}

int CShellFolderDialog::DoModal()
{
    // An initial folder that is empty or is not a folder gives an empty start, and the dialog then
    // opens where it does by itself.
    const bool known = !m_szInitialFolder.isEmpty() && pm::isFolder(pm::toUtf8(m_szInitialFolder));
    const pm::HostPath chosen = pm::chooseHostPath(
        m_owner,
        {.caption = m_strTitle,
         .start = known ? pm::HostPath::fromNative(pm::toUtf8(m_szInitialFolder)) : pm::HostPath(),
         .pick = pm::HostFileRequest::Pick::Folder});
    // On a cancel m_szPath keeps its earlier value.
    if (chosen.empty())
        return -1;
    m_szPath = pm::toQString(chosen.native());
    return 1;
}
