#pragma once

#include "project/resources/CPMR7RuntimeModuleManager.h"
#include "desktop/settings/resources/CResourceListPage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAddRuntimeModuleDlg;

// The runtime modules the project uses: copies of the installed modules'
// records in the project's order, added, removed and moved here; the
// project's name list takes their names when the page is left. A name whose
// module is not installed is told once and stays in the list (and in the
// project) until the author removes it.
class CRuntimeModulesPropPage : public CResourceListPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "RUNTIME_MODULES";
    // More Modules shows the help's page on getting more runtime modules.
    static constexpr char kMoreModulesHelpKey[] = "MORE_RUNTIME_MODULES";
    static constexpr char kNotFound[] = "Could not locate runtime module %s";
    static constexpr char kWebFailed[] =
        "Failed to open the Pellmoor Runtime Modules download\npage on the Web.  Error # 2";

    CRuntimeModulesPropPage(std::vector<std::string> &names,
                            const CPMR7RuntimeModuleManager &installed,
                            std::string runtimesFolder, QWidget *parent = nullptr);

    bool OnKillActive() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnMoreModules();
    bool OnDetails();

    void SetDialogRunner(std::function<int(CAddRuntimeModuleDlg &)> run)
    {
        m_runDialog = std::move(run);
    }

protected:
    void AttachList() override;
    void UpdateOwnButtons() override;

private:
    std::vector<std::string> &m_names;
    const CPMR7RuntimeModuleManager &m_installed;
    std::string m_runtimesFolder;
    std::vector<std::unique_ptr<CPMR7RTMData>> m_modules;
    std::function<int(CAddRuntimeModuleDlg &)> m_runDialog;
    QPushButton *m_details = nullptr;
};
