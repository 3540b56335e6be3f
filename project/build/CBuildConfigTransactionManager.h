#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a commit changes: every configuration-name list of the project. The
// document renames or removes a name in the lists of the archive files, the
// external files, the primer files, the global script files, the dependency
// modules and the action plugins, in this order, with
// CBuildConfigManager::RenameConfigInList and RemoveNameFromList.
class ConfigNameListOwner
{
public:
    virtual ~ConfigNameListOwner() = default;
    virtual void RenameBuildConfiguration(std::string_view oldName, std::string_view newName) = 0;
    virtual void RemoveBuildConfiguration(std::string_view name) = 0;
};

// The renames and removals of configurations made in the build settings sheet.
// The configurations change at once; the items' lists only when the sheet is
// accepted and the recorded operations are committed, in recording order (so
// A→B then B→C leaves C, and A→B then removing B removes what was A).
class CBuildConfigTransactionManager
{
public:
    void Clear();
    void AddRename(std::string_view oldName, std::string_view newName);
    void AddDelete(std::string_view oldName);
    // Applies every operation through `owner`, then clears.
    void Commit(ConfigNameListOwner &owner);

    const std::vector<std::string> &GetOldNames() const { return m_oldNames; }
    const std::vector<std::string> &GetNewNames() const { return m_newNames; }

private:
    // Entry i of both is one operation; an empty new name is a removal.
    std::vector<std::string> m_oldNames;
    std::vector<std::string> m_newNames;
};
