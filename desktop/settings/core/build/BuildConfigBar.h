#pragma once

#include <string>
#include <string_view>
#include <vector>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigTransactionManager;

namespace pm {

// What the configuration bar of every Build Settings page does to the
// project's configurations: they change at once, while renames and removals
// are recorded so that the items' configuration lists follow only on OK (the
// sheet's Cancel brings the configurations back from its snapshot).
class BuildConfigBar
{
public:
    BuildConfigBar(CBuildConfigManager &configs, CBuildConfigTransactionManager &transactions)
        : m_configs(configs), m_transactions(transactions)
    {
    }

    // The configurations as the list shows them: sorted by name, ignoring case.
    std::vector<CBuildConfig *> sortedConfigs() const;

    // Why `name` cannot be a new configuration, "" when it can.
    std::string addProblem(std::string_view name) const;
    // A copy of `source` named `name`; null when the name is refused.
    CBuildConfig *add(std::string_view name, const CBuildConfig &source);

    // Why no configuration can be removed, "" when one can.
    std::string removeProblem() const;
    // Removes `selected` and records it; returns the configuration the list
    // selects in its place: the one before it, or the second when it was the
    // first. Null, with nothing changed, when the removal is refused.
    CBuildConfig *remove(CBuildConfig *selected);

    // Why `config` cannot be renamed to `name`, "" when it can (its own name
    // is kept).
    std::string renameProblem(const CBuildConfig &config, std::string_view name) const;
    // False, with nothing changed, when the rename is refused.
    bool rename(CBuildConfig &config, std::string_view name);

    static constexpr const char *kAtLeastOne =
        "You must have at least one build configuration in your project";
    static constexpr const char *kNameTaken =
        "A build configuration with that name already exists. Choose a different name.";
    static constexpr const char *kNameEmpty = "The name cannot be empty.";

private:
    CBuildConfigManager &m_configs;
    CBuildConfigTransactionManager &m_transactions;
};

} // namespace pm
