#pragma once

#include "desktop/common/dialogs/ProgramFileDialog.h"

#include <QString>

class QLineEdit;

// A folder picker built on the program's own file dialog (read-only, its New
// Folder made through the platform): folders only (or folders and files when
// asked), the accept button "Select", and a "Current Folder" field that
// follows the folder shown and takes a typed path. A typed folder that does
// not exist is offered to be created; one that cannot be created keeps the
// dialog open.
class CSelectFolderDialog : public pm::ProgramFileDialog
{
    Q_OBJECT

public:
    // `showFiles`: list files too, through `filter` (dialog filters such as
    // "Text (*.txt)"; none lists every file). `initialFolder`: the folder
    // shown first and in the field (none: the current folder).
    explicit CSelectFolderDialog(bool showFiles = false, const QString &initialFolder = {},
                                 const QString &filter = {}, QWidget *parent = nullptr);

    // The title; set before exec().
    QString m_strTitle;
    // After Select: the chosen folder with one trailing separator.
    QString m_strPath;

    QLineEdit *CurrentFolderEdit() const { return m_currentFolder; }

public slots:
    // Select: the field's folder (the folder shown when it is empty), created
    // when the author agrees.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_bShowFiles;
    QLineEdit *m_currentFolder;
};
