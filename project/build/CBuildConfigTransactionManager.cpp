/*
 * Records renames and removals as pairs in two parallel lists, then replays them on the owner in
 * the order they were recorded.
 */
#include "project/build/CBuildConfigTransactionManager.h"

#include <algorithm>

void CBuildConfigTransactionManager::Clear()
{
    m_oldNames.clear();
    m_newNames.clear();
}

void CBuildConfigTransactionManager::AddRename(std::string_view oldName, std::string_view newName)
{
    m_oldNames.emplace_back(oldName);
    m_newNames.emplace_back(newName);
}

void CBuildConfigTransactionManager::AddDelete(std::string_view oldName)
{
    m_oldNames.emplace_back(oldName);
    m_newNames.emplace_back();
}

void CBuildConfigTransactionManager::Commit(ConfigNameListOwner &owner)
{
    const std::size_t count = std::min(m_oldNames.size(), m_newNames.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A rename recorded with an empty new name is therefore replayed as a removal.
        if (!m_newNames[i].empty())
            owner.RenameBuildConfiguration(m_oldNames[i], m_newNames[i]);
        else
            owner.RemoveBuildConfiguration(m_oldNames[i]);
    }
    // A second commit then has nothing to repeat.
    Clear();
}
