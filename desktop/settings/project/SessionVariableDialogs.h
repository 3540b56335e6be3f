#pragma once

#include <QDialog>
#include <QString>

class CPMREdit;
class CSessionVariableManager;
class QLabel;

// Asks for a new session variable's name and value, or (in constant mode) a
// design-time constant's. OK refuses an empty name in both modes and, for a
// session variable, a name the project's variables already hold (compared
// after the blanks at its ends are dropped); the dialog then stays open with
// the name selected.
class CNewSessionVarDlg : public QDialog
{
    Q_OBJECT

public:
    // `variables`: the project's session variables (none in constant mode).
    explicit CNewSessionVarDlg(const CSessionVariableManager *variables,
                               QWidget *parent = nullptr);

    // Set before exec(); the entered texts after OK (as typed).
    QString m_strName;
    QString m_strValue;
    bool m_bConstantMode = false;
    // With the constant mode: the title says "Rename Constant".
    bool m_bRename = false;

    CPMREdit *NameEdit() const { return m_name; }
    CPMREdit *ValueEdit() const { return m_value; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const CSessionVariableManager *m_variables;
    QLabel *m_nameLabel;
    QLabel *m_valueLabel;
    CPMREdit *m_name;
    CPMREdit *m_value;
};

// Asks for a custom session variable's new name; the page checks it.
class CDlgRenameSessionVar : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgRenameSessionVar(QWidget *parent = nullptr);

    // Set before exec(); the entered name after OK (as typed).
    QString m_strName;

    CPMREdit *NameEdit() const { return m_name; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    CPMREdit *m_name;
};
