#pragma once

#include "project/settings/CSetupDependency.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;

// Choosing one of the installed dependency-module templates: their names
// (sorted) with the chosen one's description and revision date. The caller
// makes the copy.
class CAddDependencyModuleDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "ADD_DEPENDENCY_MODULE";
    static constexpr char kNoSelection[] = "Select a module to add to your project";

    CAddDependencyModuleDlg(const CSetupDependencyList &templates, QWidget *parent = nullptr);

    const CSetupDependency *Chosen() const { return m_chosen; }
    QListWidget *List() const { return m_list; }
    QPlainTextEdit *Description() const { return m_description; }

    int exec() override;
    void accept() override;

private:
    QListWidget *m_list;
    QPlainTextEdit *m_description;
    const CSetupDependency *m_chosen = nullptr;
};
