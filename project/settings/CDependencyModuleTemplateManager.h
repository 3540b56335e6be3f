#pragma once

#include "platform/Clock.h"
#include "platform/Status.h"
#include "project/settings/CSetupDependency.h"

#include <memory>
#include <string>
#include <string_view>

// The dependency-module templates shipped in the product's "Dependencies"
// folder: one module per XML file (root "DependencyTemplate" holding one
// "Dependency"). The Dependency Modules page adds copies of them, the Visual
// Basic scan and the new-project wizard add them by name, and an exported
// module is written as such a file.
class CDependencyModuleTemplateManager
{
public:
    static constexpr const char *kRoot = "DependencyTemplate";
    // The messages of import and export.
    static constexpr const char *kImportFailed =
        "Failed to open the Pellmoor Dependency Module: \r\n%s";
    static constexpr const char *kImportFailedCaption = "Error Opening Dependency Module";
    static constexpr const char *kExported = "Dependency Module successfully exported.";
    static constexpr const char *kExportFailed = "Dependency Module export failed.";
    static constexpr const char *kExportCaption = "Export Status";
    static constexpr const char *kNoTemplates =
        "You do not have any dependency templates installed.";

    // Reloads the list from the data folder's "Dependencies" folder.
    void LoadTemplates();
    // Reloads the list from the "*.xml" files of that folder (not of its
    // subfolders), in the order of the folder scan; files that are no
    // template are skipped without a word.
    void LoadTemplatesFrom(const std::string &folder);

    const CSetupDependencyList &Templates() const { return m_templates; }
    // The first template of that name, letter case ignored; null when none.
    const CSetupDependency *FindTemplate(std::string_view name) const;

    // Adds a copy of the template of that name (letter case ignored) to the
    // project's modules: 0 when no template has that name, else 1, also when
    // the project has a module of that name already (then nothing is added).
    int AddModuleToProject(std::string_view name, CSetupDependencyList &modules) const;

    // The module of a template or exported module file; null, with the
    // reason in `why` when given, when the file cannot be read, is no XML, has
    // another root or no "Dependency" that reads.
    static std::unique_ptr<CSetupDependency> ReadTemplateFile(const std::string &path,
                                                              pm::Status *why = nullptr);
    // The same for the text of such a file.
    static std::unique_ptr<CSetupDependency> ReadTemplateText(std::string_view text);
    // The text of a template file holding the module.
    static std::string TemplateText(const CSetupDependency &module);

    // Writes the module as a template file (through pm::SaveFile: a failure
    // leaves the earlier file as it was) with today's date as its revision
    // date. The module takes that date only when the file was written.
    static pm::Status ExportModule(CSetupDependency &module, const std::string &path,
                                   const pm::Clock &clock = pm::systemClock());

private:
    CSetupDependencyList m_templates;
};
