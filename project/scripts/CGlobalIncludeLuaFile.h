#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>
#include <vector>

class CSessionVariableManager;
class CXmlDocument;

namespace pm {
class Archive;
}

// One global script file of the project: a Lua file the setup loads before
// any of its event scripts runs.
class CGlobalIncludeLuaFile : public pm::ArchiveObject
{
public:
    CGlobalIncludeLuaFile() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, BWReq, file name, script text, build
    // configurations. Only this form carries the script text.
    void Serialize(pm::Archive &ar) override;

    // Replaces the file name by its expansion through the manager's variables.
    void ExpandFilename(const CSessionVariableManager &variables);

    // A "GlobalIncludeScriptFile" element with "Filename", "BWReq" and
    // "BuildConfigs"/"Cfg", added as a child of the current element.
    bool SaveXml(CXmlDocument &doc) const;
    // Reads the current child when it is a "GlobalIncludeScriptFile", else the
    // first child of that name; false when there is none. Without
    // "BuildConfigs" the file belongs to no configuration.
    bool LoadXml(CXmlDocument &doc);

    // 1 for the file every new project includes by itself.
    std::int32_t m_BWReq = 0;
    // May hold design-time constants ("#PMRDIR#") and session variables.
    std::string m_Filename;
    // The file's Lua text, filled by the build; never saved in the project file.
    std::string m_scriptText;
    std::vector<std::string> m_BuildConfigs{"All"};
};
