/*
 * Keeps the design-time constants in step across a project's configurations. Adding and renaming
 * first ask constantNameProblem, which searches the configurations before anything is touched, so
 * a refusal leaves none of them half changed. The grid works on a single configuration:
 * constantRows copies its names and values out, and storeConstantRows writes the values back.
 */
#include "desktop/settings/core/build/BuildConstantRules.h"

#include "project/build/CBuildConfigManager.h"

#include <algorithm>

namespace pm {

std::string constantNameProblem(const CBuildConfigManager &configs, std::string_view name,
                                std::string_view renaming)
{
    if (name.empty())
        return kConstantNameEmpty;
    // An empty `renaming` means a new constant, for which this exception does not apply.
    if (!renaming.empty() && name == renaming)
        return {};
    // Each configuration is searched, so a name found in just one of them is still refused.
    for (const auto &config : configs.GetConfigs()) {
        const CBCVarList &vars = config->m_Vars;
        if (std::any_of(vars.begin(), vars.end(),
                        [&](const auto &var) { return var->m_Name == name; }))
            return kConstantNameTaken;
    }
    return {};
}

bool addConstant(CBuildConfigManager &configs, std::string_view name, std::string_view value)
{
    if (!constantNameProblem(configs, name).empty())
        return false;
    // Each configuration gets its own CBCVar object, so that the values can differ later.
    for (const auto &config : configs.GetConfigs())
        config->m_Vars.push_back(std::make_unique<CBCVar>(std::string(name), std::string(value)));
    return true;
}

void removeConstant(CBuildConfigManager &configs, std::string_view name)
{
    for (const auto &config : configs.GetConfigs())
        config->RemoveConstant(name);
}

bool renameConstant(CBuildConfigManager &configs, std::string_view oldName,
                    std::string_view newName, std::string_view value)
{
    // Passing the old name lets a rename to the same name through, which is how the value alone
    // can be changed.
    if (!constantNameProblem(configs, newName, oldName).empty())
        return false;
    for (const auto &config : configs.GetConfigs())
        config->RenameConstant(oldName, newName, value);
    return true;
}

std::vector<ConstantRow> constantRows(const CBuildConfig &config)
{
    std::vector<ConstantRow> rows;
    for (const auto &var : config.m_Vars)
        rows.emplace_back(var->m_Name, var->m_Value);
    return rows;
}

void storeConstantRows(CBuildConfig &config, const std::vector<ConstantRow> &rows)
{
    // Row i is constant i when the grid shows this configuration; a grid
    // that no longer matches goes by name.
    CBCVarList &vars = config.m_Vars;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The index is tested first because there may be more rows than constants. A matching row
        // sets its constant by position without a search.
        if (i < vars.size() && vars[i]->m_Name == rows[i].first)
            vars[i]->m_Value = rows[i].second;
        else
            config.SetConstantValue(rows[i].first, rows[i].second);
    }
}

} // namespace pm
