#pragma once

#include "project/build/CBuildConfigManager.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

class CBuildConfigCheckTreeCtrl;

// The build configurations that take a dependency module.
class CDependencyPropsBuildConfigs : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "DEPENDENCY_BUILD";

    CDependencyPropsBuildConfigs(const CBuildConfigManager &configs, ConfigNameList list,
                                 QWidget *parent = nullptr);

    // The ticked configurations ("All" for every one).
    ConfigNameList List() const;
    CBuildConfigCheckTreeCtrl *Tree() const { return m_tree; }

private:
    CBuildConfigCheckTreeCtrl *m_tree;
};
