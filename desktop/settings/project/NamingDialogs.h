#pragma once

#include <QDialog>
#include <QString>

class CBuildConfig;
class CBuildConfigManager;
class QComboBox;
class QLineEdit;

// Asks for a new build configuration's name and the configuration whose
// settings it starts from. OK refuses, saying why, an empty name, a name in
// use (without regard to case) and a missing choice of the configuration to
// copy.
class CNewBuildConfigDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CNewBuildConfigDlg(const CBuildConfigManager &configs, QWidget *parent = nullptr);

    // After OK: the name as typed and the configuration to copy.
    QString m_strName;
    const CBuildConfig *m_pCopyFrom = nullptr;

    QLineEdit *NameEdit() const { return m_name; }
    QComboBox *CopyList() const { return m_copy; }

public slots:
    void accept() override;

private:
    const CBuildConfigManager &m_configs;
    QLineEdit *m_name;
    QComboBox *m_copy;
};

// Asks for a new dependency module's name; an empty name is refused.
class CNewDependencyModuleDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CNewDependencyModuleDlg(QWidget *parent = nullptr);

    QString m_strName;
    QLineEdit *NameEdit() const { return m_name; }

public slots:
    void accept() override;

private:
    QLineEdit *m_name;
};

// Asks for a new theme's name: not empty, not the name of a theme in the
// program's or the common themes folder, and usable as a folder name.
class CNewThemeName : public QDialog
{
    Q_OBJECT

public:
    explicit CNewThemeName(QWidget *parent = nullptr);

    QString m_strName;
    QLineEdit *NameEdit() const { return m_name; }

public slots:
    void accept() override;

private:
    QLineEdit *m_name;
};
