// Feeds arbitrary bytes to a dependency-module template, as the "Dependencies"
// folder and the Import command of the Dependency Modules page read it: the
// folder is loaded with the input as its one file, the module it gives is added
// to a project by name, copied and written as a template again, and the text
// written must read back into a module.
#include "FuzzSupport.h"

#include "project/settings/CDependencyModuleTemplateManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string folder = pm::fuzz::privateFolder() + "/Dependencies";
    const std::string path = pm::fuzz::writeInput("Dependencies/template.xml", data, size);

    CDependencyModuleTemplateManager templates;
    templates.LoadTemplatesFrom(folder);
    pm::Status why;
    const auto imported = CDependencyModuleTemplateManager::ReadTemplateFile(path, &why);
    const auto fromText = CDependencyModuleTemplateManager::ReadTemplateText(
        std::string(reinterpret_cast<const char *>(data), size));
    if ((imported != nullptr) != (templates.Templates().size() == 1)) {
        std::fprintf(stderr, "The folder and the import disagree about the template.\n");
        std::abort();
    }
    if (!imported)
        return 0;

    CSetupDependencyList project;
    if (templates.AddModuleToProject(imported->m_Name, project) != 1 || project.size() != 1) {
        std::fprintf(stderr, "A loaded template could not be added by its name.\n");
        std::abort();
    }
    const std::string text = CDependencyModuleTemplateManager::TemplateText(*project.front());
    const auto again = CDependencyModuleTemplateManager::ReadTemplateText(text);
    if (!again) {
        std::fprintf(stderr, "A written template does not read back as a module.\n");
        std::abort();
    }
    (void)fromText;
    return 0;
}
