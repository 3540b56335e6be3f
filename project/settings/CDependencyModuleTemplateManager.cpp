/*
 * Loads dependency-module templates from a folder, hands out copies of them to projects, and reads
 * and writes single module files. Files and texts pass through readModule, which accepts only a
 * document with the expected root. The manager owns the loaded templates; the functions that read,
 * build or export a single document do not touch that list.
 */
#include "project/settings/CDependencyModuleTemplateManager.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"

#include <utility>

namespace {

// The module of the "Dependency" element under the root of a loaded
// template document; null when the root or the module is not there.
std::unique_ptr<CSetupDependency> readModule(CXmlDocument &doc)
{
    // Starts from the top wherever loading left the position; the first element found is then the
    // root.
    doc.RewindDocument();
    if (!doc.FindNextElement() ||
        doc.GetElementNameAt(doc.GetCurrentPosition()) != CDependencyModuleTemplateManager::kRoot)
        return nullptr;
    auto module = std::make_unique<CSetupDependency>();
    // Zero means that no module could be read; the partly filled object is freed on return.
    if (module->ReadXml(doc) == 0)
        return nullptr;
    return module;
}

} // namespace

void CDependencyModuleTemplateManager::LoadTemplates()
{
    LoadTemplatesFrom(CDirectoryManager::GetFolder(9));
}

void CDependencyModuleTemplateManager::LoadTemplatesFrom(const std::string &folder)
{
    // Done before the folder is checked, so a missing folder leaves an empty list and not the
    // earlier templates. Pointers handed out by FindTemplate are invalid from here on.
    m_templates.clear();
    // The data folder's templates folder, as it stands.
    const pm::HostPath base = pm::HostPath::fromNative(folder).normalised();
    if (base.empty() || !pm::isFolder(base.native()))
        return;
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(base, "*.xml", false, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    for (const CFileInfo &file : files) {
        if (auto module = ReadTemplateFile(file.GetFilePath()))
            m_templates.push_back(std::move(module));
    }
}

// The pointer still belongs to the manager and holds only until the next load. When two templates
// share a name, the one scanned first wins.
const CSetupDependency *CDependencyModuleTemplateManager::FindTemplate(std::string_view name) const
{
    for (const auto &module : m_templates) {
        if (pm::equalsNoCase(module->m_Name, name))
            return module.get();
    }
    return nullptr;
}

int CDependencyModuleTemplateManager::AddModuleToProject(std::string_view name,
                                                         CSetupDependencyList &modules) const
{
    // The template is looked up first: a name without a template gives 0 even when the project
    // already holds a module of that name.
    const CSetupDependency *found = FindTemplate(name);
    if (!found)
        return 0;
    for (const auto &module : modules) {
        // Null entries in the project's list are passed over.
        if (module && pm::equalsNoCase(module->m_Name, name))
            return 1;
    }
    // The project gets an object of its own, so the template stays in the manager's list and can
    // be added to other projects.
    modules.push_back(found->Clone());
    return 1;
}

std::unique_ptr<CSetupDependency>
CDependencyModuleTemplateManager::ReadTemplateFile(const std::string &path, pm::Status *why)
{
    CXmlDocument doc;
    if (!doc.LoadFile(pm::HostPath::fromNative(path))) {
        if (why)
            *why = pm::xmlLoadStatus(doc, path);
        return nullptr;
    }
    auto module = readModule(doc);
    // One status covers both a wrong root and a module that does not read. On success `why` is set
    // too, so a status left from an earlier call does not survive.
    if (why)
        *why = module ? pm::Status::success() : pm::xmlNotTheDocument(path, kRoot);
    return module;
}

std::unique_ptr<CSetupDependency>
CDependencyModuleTemplateManager::ReadTemplateText(std::string_view text)
{
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return nullptr;
    return readModule(doc);
}

std::string CDependencyModuleTemplateManager::TemplateText(const CSetupDependency &module)
{
    CXmlDocument doc;
    // A module that cannot be written gives an empty string, not a partial document.
    if (!doc.AddElementEx(kRoot) || module.WriteXml(doc) == 0)
        return {};
    return doc.GetDocument();
}

pm::Status CDependencyModuleTemplateManager::ExportModule(CSetupDependency &module,
                                                          const std::string &path,
                                                          const pm::Clock &clock)
{
    // Local time, so the date is the user's calendar day: weekday, month name, day and year.
    const std::string today =
        pm::formatEnglishTime(pm::toLocalTime(clock.now()), "%A, %B %d, %Y");
    // WriteXml takes the date from the module, so the new one must be in place before the document
    // is built. The old one is kept for the way back.
    std::string previous = std::exchange(module.m_RevisionDate, today);
    CXmlDocument doc;
    const bool built = doc.AddElementEx(kRoot) && module.WriteXml(doc) != 0;
    // When building failed, SaveFile is not called and a file already at the path is not touched.
    if (!built || !doc.SaveFile(pm::HostPath::fromNative(path))) {
        module.m_RevisionDate = std::move(previous);
        // The document's own message is preferred; the general text stands in when it has none.
        return pm::Status::failure(path + ": " +
                                   (doc.GetResult().empty() ? std::string(kExportFailed)
                                                            : doc.GetResult()));
    }
    return pm::Status::success();
}
