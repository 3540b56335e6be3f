#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Tools > Scan Visual Basic Project: the project file (".vbp") and the
// Visual Basic version it was made with (0: 5.0, 1: 6.0).
class CScanVBProjectDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kNoProject =
        "Please choose an existing Visual Basic project file.";

    explicit CScanVBProjectDlg(QWidget *parent = nullptr);

    // Read after OK; the version is set before exec() to choose the start.
    QString m_strProjectFile;
    int m_nVersion = 1;

    int exec() override;
    void accept() override;

    QLineEdit *ProjectEdit() const { return m_project; }
    QRadioButton *VersionButton(int version) const { return version == 0 ? m_vb5 : m_vb6; }
    QPushButton *OkButton() const { return m_ok; }

private:
    void OnBrowse();

    QLineEdit *m_project;
    QRadioButton *m_vb5;
    QRadioButton *m_vb6;
    QPushButton *m_ok;
};
