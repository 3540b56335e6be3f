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
    // Opens a module's information file in the desktop's program: the file
    // beside the modules in `runtimesFolder`, else its name as it stands;
    // false without one, or when the look refuses it (which is told).
    static bool OpenInformation(const std::string &runtimesFolder, const CPMR7RTMData &module);

private:
    std::string m_runtimesFolder;
    QListWidget *m_list;
    std::string m_chosen;
};
