#pragma once

#include <QDialog>

class QRadioButton;

// Asks whether the files or the folder references of a selection that holds
// both are to be edited.
class CFileOrFolderPropsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFileOrFolderPropsDlg(QWidget *parent = nullptr);

    // 0 file properties, 1 folder-reference properties; read after OK.
    int m_nChoice = 0;

    int exec() override;
    void accept() override;
    QRadioButton *ChoiceButton(int choice) const { return m_choices[choice == 0 ? 0 : 1]; }

private:
    QRadioButton *m_choices[2];
};
