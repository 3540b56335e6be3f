#pragma once

#include "project/build/CBuildConfigManager.h"

#include <QDialog>

class CBuildConfigCheckTreeCtrl;

// The build configurations that take a plugin.
class CPluginBuildConfigsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "PLUGIN_BUILD_CONFIGURATIONS";

    CPluginBuildConfigsDlg(const CBuildConfigManager &configs, ConfigNameList list,
                           QWidget *parent = nullptr);

    // The list read back on OK.
    const ConfigNameList &List() const { return m_list; }
    CBuildConfigCheckTreeCtrl *Tree() const { return m_tree; }

    void accept() override;

private:
    ConfigNameList m_list;
    CBuildConfigCheckTreeCtrl *m_tree;
};
