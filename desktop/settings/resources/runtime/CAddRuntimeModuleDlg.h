#pragma once

#include "project/resources/CPMR7RuntimeModuleManager.h"

#include <QDialog>

#include <string>

class QListWidget;

// Choosing one of the installed runtime modules, in the manager's order; its
// Details opens the module's information file.
class CAddRuntimeModuleDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "ADD_RUNTIME_MODULE";

    CAddRuntimeModuleDlg(const CPMR7RuntimeModuleManager &modules, std::string runtimesFolder,
                         QWidget *parent = nullptr);

    // The chosen module's name, after OK.
    const std::string &Chosen() const { return m_chosen; }
    QListWidget *List() const { return m_list; }

    int exec() override;
    void accept() override;
    // Opens the selected module's information file; false without one.
    bool OnDetails();

private:
    std::string m_runtimesFolder;
    QListWidget *m_list;
    std::string m_chosen;
};
