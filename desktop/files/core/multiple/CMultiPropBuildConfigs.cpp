/*
 * Sorts the project's configurations into all, some and none as entries are added one by one, then
 * applies the result to an entry's list. The first list fills m_InAll and, as its complement,
 * m_InNone; later lists can only move names from those two into m_InSome, never back.
 */
#include "desktop/files/core/multiple/CMultiPropBuildConfigs.h"

bool CMultiPropBuildConfigs::AddValues(const ConfigNameList &list)
{
    if (!m_pManager)
        return false;
    const CBuildConfigManager &manager = *m_pManager;
    if (m_bFirst) {
        m_InAll.clear();
        manager.MergeConfigLists(list, m_InAll);
        CBuildConfigManager::ResetToAll(m_InNone);
        manager.RemoveConfigLists(list, m_InNone);
        m_bFirst = false;
        return true;
    }
    bool result = true;
    // "All" stands for every configuration, so the lists are compared
    // configuration by configuration.
    for (const auto &config : manager.GetConfigs()) {
        const std::string &name = config->m_Name;
        // With Debug and Release, a first list of Debug and a second of Release put both in
        // m_InSome: Debug leaves m_InAll and Release leaves m_InNone.
        const bool inList = manager.IsInConfig(name, list);
        if (inList && !manager.IsInConfig(name, m_InAll)) {
            if (!manager.IsInConfig(name, m_InSome)) {
                manager.AddConfigToList(name, m_InSome);
                result = false;
            }
        }
        if (!inList && manager.IsInConfig(name, m_InAll)) {
            manager.AddConfigToList(name, m_InSome);
            manager.RemoveConfigFromList(name, m_InAll);
            result = false;
        }
        if (inList && manager.IsInConfig(name, m_InNone)) {
            manager.AddConfigToList(name, m_InSome);
            manager.RemoveConfigFromList(name, m_InNone);
            result = false;
        }
    }
    return result;
}

void CMultiPropBuildConfigs::ApplyTo(ConfigNameList &list) const
{
    if (!m_pManager)
        return;
    m_pManager->RemoveConfigLists(m_InNone, list);
    m_pManager->MergeConfigLists(m_InAll, list);
}
