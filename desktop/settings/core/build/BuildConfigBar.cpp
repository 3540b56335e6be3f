/*
 * Adds, removes and renames build configurations, each change behind a check whose text is empty
 * when the change may go ahead. The add, remove and rename methods run that check themselves, so a
 * caller needs the problem text only to show it. Removals and renames are also passed to the
 * transaction manager, after the configuration itself has changed; additions are not.
 */
#include "desktop/settings/core/build/BuildConfigBar.h"

#include "project/build/CBuildConfigManager.h"
#include "project/build/CBuildConfigTransactionManager.h"

#include <algorithm>
#include <cctype>

namespace pm {

namespace {

bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    // The characters are taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y) {
                                            return std::tolower(x) < std::tolower(y);
                                        });
}

} // namespace

std::vector<CBuildConfig *> BuildConfigBar::sortedConfigs() const
{
    std::vector<CBuildConfig *> list;
    for (const auto &config : m_configs.GetConfigs())
        list.push_back(config.get());
    // Stable, so names that differ only in case, such as "Debug" and "debug", keep the manager's
    // order.
    std::stable_sort(list.begin(), list.end(), [](const CBuildConfig *a, const CBuildConfig *b) {
        return lessIgnoringCase(a->m_Name, b->m_Name);
    });
    return list;
}

std::string BuildConfigBar::addProblem(std::string_view name) const
{
    if (name.empty())
        return kNameEmpty;
    if (m_configs.FindConfig(name) != nullptr)
        return kNameTaken;
    return {};
}

CBuildConfig *BuildConfigBar::add(std::string_view name, const CBuildConfig &source)
{
    if (!addProblem(name).empty())
        return nullptr;
    return m_configs.AddConfig(name, &source);
}

std::string BuildConfigBar::removeProblem() const
{
    return m_configs.GetConfigs().size() <= 1 ? kAtLeastOne : std::string();
}

CBuildConfig *BuildConfigBar::remove(CBuildConfig *selected)
{
    if (selected == nullptr || !removeProblem().empty())
        return nullptr;
    // The neighbour is sought in the sorted list, not in the manager's own order, because that is
    // the order the user sees.
    const std::vector<CBuildConfig *> list = sortedConfigs();
    const auto at = std::find(list.begin(), list.end(), selected);
    if (at == list.end())
        return nullptr;
    // Stepping forward from the first entry is possible because removeProblem has ensured at least
    // two configurations. Of A, B, C, removing A gives B and removing C gives B too.
    CBuildConfig *next = at == list.begin() ? *(at + 1) : *(at - 1);
    // Copied before the erase, since `selected` must not be read once its owner has left the list.
    const std::string name = selected->m_Name;
    auto &owned = m_configs.GetConfigs();
    owned.erase(std::find_if(owned.begin(), owned.end(),
                             [&](const auto &config) { return config.get() == selected; }));
    m_transactions.AddDelete(name);
    return next;
}

std::string BuildConfigBar::renameProblem(const CBuildConfig &config,
                                          std::string_view name) const
{
    if (name.empty())
        return kNameEmpty;
    // Skipping the lookup for an unchanged name keeps the configuration from colliding with
    // itself.
    if (name != config.m_Name && m_configs.FindConfig(name) != nullptr)
        return kNameTaken;
    return {};
}

bool BuildConfigBar::rename(CBuildConfig &config, std::string_view name)
{
    if (!renameProblem(config, name).empty())
        return false;
    // An unchanged name counts as success but records no rename.
    if (name == config.m_Name)
        return true;
    const std::string old = config.m_Name;
    config.m_Name = std::string(name);
    m_transactions.AddRename(old, name);
    return true;
}

} // namespace pm
