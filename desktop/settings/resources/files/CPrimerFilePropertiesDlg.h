#pragma once

#include "project/settings/CPrimerFile.h"
#include "desktop/settings/resources/files/CFileConfigsDlg.h"

class QCheckBox;

// One primer file: its source path, whether the setup deletes it on exit and
// whether the uninstaller needs it, and its configurations. OK asks before a
// file of the same name (case ignored) is replaced: all primer files land in
// one folder.
class CPrimerFilePropertiesDlg : public CFileConfigsDlg
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "PRIMER_FILE_PROPERTIES";

    explicit CPrimerFilePropertiesDlg(QWidget *parent = nullptr);

    bool m_DeleteOnExit = true;
    bool m_NeededByUninstall = false;
    // The project's list (for the name check) and the entry edited (skipped).
    const CPrimerFileList *m_pList = nullptr;
    const CPrimerFile *m_pEditing = nullptr;
    // After OK: the entry of the list the author agreed to replace, or -1.
    int m_Replace = -1;

    QCheckBox *DeleteOnExitCheck() const { return m_deleteOnExit; }
    QCheckBox *UsedByUninstallCheck() const { return m_usedByUninstall; }

protected:
    bool CheckAndRead() override;
    void ShowFields() override;

private:
    QCheckBox *m_deleteOnExit;
    QCheckBox *m_usedByUninstall;
};
