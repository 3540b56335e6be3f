/*
 * Splits package names into those common to all collected entries and those found in only some,
 * then brings an entry's list in line with that split.
 */
#include "desktop/files/core/multiple/CMultiPropPackages.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string> &list, const std::string &name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

bool CMultiPropPackages::AddValues(const std::vector<std::string> &list)
{
    if (m_bFirst) {
        m_bFirst = false;
        m_InAll.clear();
        for (const std::string &name : list) {
            if (!contains(m_InAll, name))
                m_InAll.push_back(name);
        }
        return true;
    }
    // Collecting {A, B} and then {B, C} leaves B in m_InAll and puts C, then A, in m_InSome.
    bool result = true;
    for (const std::string &name : list) {
        if (!contains(m_InAll, name) && !contains(m_InSome, name)) {
            m_InSome.push_back(name);
            result = false;
        }
    }
    for (auto it = m_InAll.begin(); it != m_InAll.end();) {
        if (contains(list, *it)) {
            ++it;
            continue;
        }
        if (!contains(m_InSome, *it))
            m_InSome.push_back(*it);
        it = m_InAll.erase(it);
        result = false;
    }
    return result;
}

void CMultiPropPackages::ApplyTo(std::vector<std::string> &list) const
{
    // Names in m_InSome are neither dropped nor added, so each entry keeps its own choice there.
    std::erase_if(list, [&](const std::string &name) {
        return !contains(m_InAll, name) && !contains(m_InSome, name);
    });
    for (const std::string &name : m_InAll) {
        if (!contains(list, name))
            list.push_back(name);
    }
}
