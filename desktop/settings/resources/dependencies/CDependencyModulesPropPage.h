#pragma once

#include "project/settings/CDependencyModuleTemplateManager.h"
#include "desktop/settings/resources/CResourceListPage.h"

#include <functional>

class CAddDependencyModuleDlg;
class CBuildConfigManager;
class CNewDependencyModuleDlg;
class CPreferences;

// The Dependency Modules page: the project's dependency modules (edited in
// place) with Add from the installed templates, create, import and export
// (the "DEPENDENCY_MGR" menu of Advanced), the moves, the clipboard, an undo
// history of its own and the web page of more modules.
class CDependencyModulesPropPage : public CResourceListPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "DEPENDENCY_MODULES";
    // More Modules shows the help's page on making more dependency modules.
    static constexpr char kMoreModulesHelpKey[] = "MORE_DEPENDENCY_MODULES";
    static constexpr char kWebFailed[] =
        "Failed to open the Pellmoor Dependency Modules download\npage on the Web.  Error # 2";
    enum { CmdExport = 33083, CmdCreate = 33084, CmdImport = 33126 };

    // How the page's dialogs run and files are chosen (tests answer them).
    struct Runners
    {
        std::function<int(CAddDependencyModuleDlg &)> add;
        std::function<int(CNewDependencyModuleDlg &)> create;
        // A file to read or write ("" when the author cancelled).
        std::function<std::string(QWidget *parent, bool save)> chooseFile;
        // Opens a module's properties; true when it changed.
        std::function<bool(CSetupDependency &module)> properties;
    };

    // With the project's configurations, Properties opens the "Dependency
    // Module Properties" sheet (the preferences say whether it checks the
    // scripts' syntax and asks before Cancel drops changed scripts).
    explicit CDependencyModulesPropPage(CSetupDependencyList &modules,
                                        const CBuildConfigManager *configs = nullptr,
                                        const CPreferences *preferences = nullptr,
                                        QWidget *parent = nullptr);

    void OnAdd() override;
    void OnProperties() override;
    void OnCopy() override;
    void OnPaste() override;
    bool CanPaste() const override;
    void OnCreate();
    void OnImport();
    void OnImportFile(const std::string &path);
    void OnExport();
    void OnExportFile(const std::string &path);
    void OnMoreModules();

    CDependencyModuleTemplateManager &Templates() { return m_templates; }
    Runners &DialogRunners() { return m_run; }
    // The Advanced button's menu "DEPENDENCY_MGR".
    QMenu *AdvancedMenu() const { return m_advanced; }
    QAction *ExportAction() const { return m_export; }

protected:
    void AttachList() override;
    void UpdateOwnButtons() override;

private:
    void appendModule(std::unique_ptr<CSetupDependency> module);

    CSetupDependencyList &m_modules;
    CDependencyModuleTemplateManager m_templates;
    Runners m_run;
    QMenu *m_advanced;
    QAction *m_export = nullptr;
};
