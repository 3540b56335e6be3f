#pragma once

#include <QString>

class QWidget;

// The folder picker of every folder browse button: file-system folders only,
// opening on the initial folder when one is given.
class CShellFolderDialog
{
public:
    CShellFolderDialog(const QString &title, const QString &initialFolder = {},
                       QWidget *owner = nullptr);

    // 1 when a folder was chosen (its path is in m_szPath); -1 when the
    // choice was cancelled.
    int DoModal();

    QString m_strTitle;
    QString m_szInitialFolder;
    QString m_szPath;

private:
    QWidget *m_owner;
};
