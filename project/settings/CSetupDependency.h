#pragma once

#include "platform/ArchiveClass.h"
#include "platform/Clock.h"
#include "project/settings/CDependencyFile.h"

#include <memory>
#include <string>
#include <vector>

class CXmlDocument;
class CSessionVariableManager;

// A dependency module: run-time support that the setup detects with its
// detection script and installs with its installation script, with the
// support files the installation needs. Templates, exported module files and
// copied modules on the clipboard use the same "Dependency" element.
class CSetupDependency : public pm::ArchiveObject
{
public:
    // The revision date is today's local date ("Monday, March 03, 2025").
    explicit CSetupDependency(const pm::Clock &clock = pm::systemClock());

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Adds "Dependency" as a child of the current element; 1.
    int WriteXml(CXmlDocument &doc) const;
    // Reads the current child when it is "Dependency", else the first child of
    // that name; 0 when there is none. The support files are replaced; without
    // "BuildConfigs" the module belongs to every configuration ("All").
    int ReadXml(CXmlDocument &doc);
    void Serialize(pm::Archive &ar) override;

    // Expands the seven texts (scripts included), then every support file.
    void ExpandVariables(const CSessionVariableManager &variables);
    // A new module with the same values and new support-file records, made
    // through the archive form as every copy of a module is.
    std::unique_ptr<CSetupDependency> Clone() const;

    std::string m_Name;
    std::string m_RevisionDate;
    std::string m_RuntimeTempFolder;
    std::string m_Description;
    std::string m_DetectScript;
    std::string m_DetectFunction;
    std::string m_InstallScript;
    CDependencyFileList m_SupportFiles;
    std::vector<std::string> m_BuildConfigs{"All"};
};

using CSetupDependencyList = std::vector<std::unique_ptr<CSetupDependency>>;

// The project's "DependencyModules" element, one "Dependency" per module.
bool WriteDependencyModulesSection(CXmlDocument &doc, const CSetupDependencyList &list);
// Empties the list; a missing container leaves it empty (true).
bool ReadDependencyModulesSection(CXmlDocument &doc, CSetupDependencyList &list);
