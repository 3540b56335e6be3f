#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CBuildConfig;
class CBuildConfigManager;

namespace pm {

// The design-time constants of the Constants page. Every configuration holds
// constants of the same names in the same order, each with its own value:
// adding, renaming and removing a constant acts on all of them at once, while
// the values are edited one configuration at a time.

// The caption of the grid's one category.
inline constexpr const char *kConstantsCategory = "Constants";

inline constexpr const char *kConstantNameEmpty = "The constant name cannot be empty.";
inline constexpr const char *kConstantNameTaken =
    "A constant with that name already exists. Choose a different name.";

// Why `name` cannot be given to a constant, "" when it can. `renaming` is the
// constant's present name, which it may keep; names compare exactly.
std::string constantNameProblem(const CBuildConfigManager &configs, std::string_view name,
                                std::string_view renaming = {});

// Appends the constant to every configuration, in order; false, with nothing
// changed, when the name is refused.
bool addConstant(CBuildConfigManager &configs, std::string_view name, std::string_view value);
// The constant of that name leaves every configuration.
void removeConstant(CBuildConfigManager &configs, std::string_view name);
// The constant `oldName` of every configuration takes the new name and `value`;
// false, with nothing changed, when the new name is refused.
bool renameConstant(CBuildConfigManager &configs, std::string_view oldName,
                    std::string_view newName, std::string_view value);

// One row of the grid: a constant's name and the value typed for it.
using ConstantRow = std::pair<std::string, std::string>;
// The constants of `config` as the grid shows them.
std::vector<ConstantRow> constantRows(const CBuildConfig &config);
// The grid's values into `config`, row by row.
void storeConstantRows(CBuildConfig &config, const std::vector<ConstantRow> &rows);

} // namespace pm
