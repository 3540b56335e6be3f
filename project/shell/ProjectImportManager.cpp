#include "project/shell/ProjectImportManager.h"

#include "platform/PathNames.h"

bool CProjectImportManager::HasImporterFor(std::string_view path) const
{
    std::string_view extension = pm::fileExtensionPart(path, pm::PathStyle::Host);
    if (extension.empty())
        return false;
    extension.remove_prefix(1);
    return FindForExtension(extension) != nullptr;
}

std::string CProjectImportManager::GetOpenFilter() const
{
    std::string filter = "Project Files (*.pmr)|*.pmr|"
                         "Pellmoor 8.0 Projects (*.pm8)|*.pm8|"
                         "Pellmoor 7.0 Projects (*.pm7)|*.pm7|";
    for (const Importer &importer : m_importers)
        filter += importer.name + " (*." + importer.extension + ")|*." + importer.extension + "|";
    filter += "All Files (*.*)|*.*||";
    return filter;
}
