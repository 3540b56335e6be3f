#pragma once

#include <QDialog>

class QRadioButton;

// Asks which kind to edit when the selection holds files and folder
// references: `m_nChoice` 0 the files, 1 the folder references.
class CFileOrFolderPropsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFileOrFolderPropsDlg(QWidget *parent = nullptr);

    int m_nChoice = 0;

    QRadioButton *FilesRadio() const { return m_files; }
    QRadioButton *FoldersRadio() const { return m_folders; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *m_files;
    QRadioButton *m_folders;
};
