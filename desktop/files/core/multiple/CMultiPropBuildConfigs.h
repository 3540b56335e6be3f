#pragma once

#include "project/build/CBuildConfigManager.h"

// The build configurations of several entries edited at once: those every
// entry is built in, those only some are, and those none is. Without the
// project's configurations the holder does nothing.
class CMultiPropBuildConfigs
{
public:
    CMultiPropBuildConfigs() = default;
    virtual ~CMultiPropBuildConfigs() = default;
    CMultiPropBuildConfigs(const CMultiPropBuildConfigs &) = default;
    CMultiPropBuildConfigs &operator=(const CMultiPropBuildConfigs &) = default;

    // Collects one entry's list; false when something moved to "some".
    bool AddValues(const ConfigNameList &list);
    // Takes the entry out of the configurations none should have and into
    // those all should have; the others stay as the entry has them.
    void ApplyTo(ConfigNameList &list) const;

    ConfigNameList m_InAll;
    ConfigNameList m_InSome;
    ConfigNameList m_InNone;
    const CBuildConfigManager *m_pManager = nullptr;
    bool m_bFirst = true;
};
