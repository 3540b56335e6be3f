#pragma once

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// The Add Files dialog: the desktop's file dialog (our own, not the
// platform's) with the add mode beneath it: 0 the selected files, 1 every
// file of the folder shown, 2 every file of it and of the folders below.
// With modes 1 and 2 a placeholder name fills the name box, so the dialog
// can be confirmed without a file; the caller takes the folder part.
class CAddTreeFileDialog : public pm::ProgramFileDialog
{
    Q_OBJECT

public:
    enum Mode { SelectedFiles = 0, FolderFiles = 1, FolderTree = 2 };
    static constexpr const char *kFolderPlaceholder = "All Files in Folder";
    static constexpr const char *kTreePlaceholder = "All Files in Tree";

    // `filter` in the program's form: "description|pattern|..." pairs.
    CAddTreeFileDialog(const QString &filter, QWidget *parent = nullptr);

    // Shows the dialog with the preset mode selected; QDialog::Accepted or Rejected.
    int DoModal();
    // The chosen paths (for modes 1 and 2 one path in the folder).
    QStringList GetPaths() const { return selectedFiles(); }

    int m_nAddMode = SelectedFiles;

    QRadioButton *ModeButton(int mode) const;

private:
    void setMode(int mode);

    QButtonGroup *m_modes;
};

