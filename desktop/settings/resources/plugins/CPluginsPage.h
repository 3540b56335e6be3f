#pragma once

#include "scripting/plugins/CActionPluginManager.h"
#include "desktop/settings/resources/CResourceListPage.h"

#include <functional>

class CBuildConfigManager;
class CAddActionPluginDlg;
class CPluginAboutDlg;
class CPluginBuildConfigsDlg;

// The Plugins page: the project's references to installed action plugins
// (edited in place) with Add, Remove, their build configurations and what a
// plugin says about itself. The sheet reloads the plugins' actions on OK
// when the set of plugins changed.
class CPluginsPage : public CResourceListPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "ACTION_PLUGINS";
    // More Plugins (here and in About) shows the help's page on getting
    // more plugins.
    static constexpr char kMorePluginsHelpKey[] = "MORE_PLUGINS";
    static constexpr char kNoPlugins[] = "You do not have any plugins installed.";
    static constexpr char kAlreadyAdded[] = "The plugin '%s' is already part of your project.";

    // How the page's dialogs run (tests answer them).
    struct Runners
    {
        std::function<int(CAddActionPluginDlg &)> add;
        std::function<int(CPluginBuildConfigsDlg &)> configs;
        std::function<int(CPluginAboutDlg &)> about;
    };

    CPluginsPage(CActionPluginList &references, const CActionPluginManager &installed,
                 const CBuildConfigManager &configs, QWidget *parent = nullptr);

    void OnAdd() override;
    void OnProperties() override;
    void OnAbout();
    void OnMorePlugins();

    Runners &DialogRunners() { return m_run; }

protected:
    void AttachList() override;
    void UpdateOwnButtons() override;

private:
    CActionPluginList &m_references;
    const CActionPluginManager &m_installed;
    const CBuildConfigManager &m_configs;
    Runners m_run;
    QPushButton *m_about = nullptr;
};
