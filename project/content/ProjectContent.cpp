#include "project/content/ProjectContent.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

namespace {

// Grows as the build copy's memory file does.
constexpr std::size_t kImageGrowBytes = 32768;

// One section of the project file, in file order: its element and how the
// part writes and reads it.
struct Section
{
    const char *name;
    bool (*write)(CXmlDocument &doc, const ProjectContent &content,
                  const ProjectContent::XmlOptions &options, std::string &error);
    bool (*read)(CXmlDocument &doc, ProjectContent &content,
                 const ProjectContent::XmlOptions &options, std::string &error);
};

// A container with one element per entry, each written by the entry.
template <class List, class WriteItem>
bool writeContainer(CXmlDocument &doc, const char *container, const List &list, WriteItem write)
{
    if (!doc.AddElementEx(container, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    for (const auto &entry : list) {
        ok = write(doc, *entry);
        if (!ok)
            break;
    }
    doc.LeaveElement();
    return ok;
}

// Replaces the list with the entries of the container that read; a missing
// container is an empty list.
template <class T, class ReadItem>
bool readContainer(CXmlDocument &doc, const char *container, const char *item,
                   std::vector<std::unique_ptr<T>> &list, ReadItem read)
{
    list.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement(container) || !doc.EnterElement())
        return true;
    while (doc.FindNextChildElement(item)) {
        auto entry = std::make_unique<T>();
        if (read(doc, *entry))
            list.push_back(std::move(entry));
    }
    doc.LeaveElement();
    return true;
}

bool writeFiles(CXmlDocument &doc, const char *container, const CSetupFileDataList &files,
                const ProjectContent::XmlOptions &options)
{
    return writeContainer(doc, container, files, [&](CXmlDocument &x, const CSetupFileData &f) {
        return f.WriteXml(x, options.files) != 0;
    });
}

bool readFiles(CXmlDocument &doc, const char *container, CSetupFileDataList &files)
{
    return readContainer(doc, container, "FileData", files,
                         [](CXmlDocument &x, CSetupFileData &f) { return f.ReadXml(x) != 0; });
}

const Section kSections[] = {
    {"ArchiveFiles",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &o,
        std::string &) { return writeFiles(doc, "ArchiveFiles", c.m_ArchiveFiles, o); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readFiles(doc, "ArchiveFiles", c.m_ArchiveFiles);
     }},
    {"ExternalFiles",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &o,
        std::string &) { return writeFiles(doc, "ExternalFiles", c.m_ExternalFiles, o); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readFiles(doc, "ExternalFiles", c.m_ExternalFiles);
     }},
    {"BeforeInstallingScreens",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return WriteXmlObjectList(doc, "BeforeInstallingScreens", c.m_BeforeScreens);
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return ReadXmlScreenList(doc, c.m_BeforeScreens, "BeforeInstallingScreens", 0);
     }},
    {"DuringInstScreenData",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_DuringInstScreenData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         c.m_DuringInstScreenData.Reset();
         doc.RewindChildren();
         return c.m_DuringInstScreenData.ReadXml(doc);
     }},
    {"AfterInstallingScreens",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return WriteXmlObjectList(doc, "AfterInstallingScreens", c.m_AfterScreens);
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return ReadXmlScreenList(doc, c.m_AfterScreens, "AfterInstallingScreens", 0);
     }},
    {"Packages",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return writeContainer(doc, "Packages", c.m_Packages,
                               [](CXmlDocument &x, const CPMRPackage &p) {
                                   return p.WriteXml(x) != 0;
                               });
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readContainer(doc, "Packages", "Package", c.m_Packages,
                              [](CXmlDocument &x, CPMRPackage &p) { return p.ReadXml(x) != 0; });
     }},
    {"UninstallData",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_UninstallData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return c.m_UninstallData.ReadXml(doc);
     }},
    {"ProjectData",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_ProjectData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &o, std::string &) {
         return c.m_ProjectData.ReadXml(doc, o.installedPlugins);
     }},
    {"LangSettings",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return writeContainer(doc, "LangSettings", c.m_Languages,
                               [](CXmlDocument &x, const CPMRLanguageMap &l) {
                                   return l.WriteXml(x);
                               });
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readContainer(doc, "LangSettings", "Language", c.m_Languages,
                              [](CXmlDocument &x, CPMRLanguageMap &l) { return l.ReadXml(x); });
     }},
    {"PMR7SessionVars",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_SessionVars.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         // The reader moves the cursor: it goes back where it was, as the
         // sections around expect.
         const int parent = doc.GetParentPosition();
         const int current = doc.GetCurrentPosition();
         const int child = doc.GetChildPosition();
         const bool ok = c.m_SessionVars.ReadXml(doc, true);
         doc.SetCursor(parent, current, child);
         c.m_SessionVars.InitBuiltInValues();
         return ok;
     }},
    {"BuildConfigurations",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_BuildConfigs.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return c.m_BuildConfigs.ReadXml(doc);
     }},
    {"GlobalScriptIncludes",
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return WriteGlobalScriptIncludesSection(doc, c.m_GlobalIncludes); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         ReadGlobalScriptIncludesSection(doc, c.m_GlobalIncludes);
         return true;
     }},
};

// An object list of the image, stored or loaded as the archive goes.
template <class List>
void objectList(Archive &ar, List &list)
{
    if (ar.isStoring())
        ar.writeObjectList(list);
    else
        ar.readObjectList(list);
}

template <class List>
void renameInLists(List &list, std::string_view oldName, std::string_view newName)
{
    for (auto &item : list)
        CBuildConfigManager::RenameConfigInList(oldName, newName, item->m_BuildConfigs);
}

template <class List>
void removeFromLists(List &list, std::string_view name)
{
    for (auto &item : list)
        CBuildConfigManager::RemoveNameFromList(name, item->m_BuildConfigs);
}

} // namespace

ProjectContent::ProjectContent() = default;

ProjectContent::~ProjectContent() = default;

void ProjectContent::Clear()
{
    m_ArchiveFiles.clear();
    m_ExternalFiles.clear();
    m_ProjectData.SetDefaults();
    m_BeforeScreens.clear();
    m_AfterScreens.clear();
    m_Packages.clear();
    m_UninstallData.ClearLists();
    m_SessionVars.DeleteAll();
    m_GlobalIncludes.RemoveAll();
    m_BuildConfigs.DeleteAllConfigs();
    m_Languages.clear();
    m_DuringInstScreenData.Reset();
}

void ProjectContent::Serialize(Archive &ar)
{
    objectList(ar, m_ArchiveFiles);
    objectList(ar, m_ExternalFiles);
    objectList(ar, m_BeforeScreens);
    m_DuringInstScreenData.Serialize(ar);
    objectList(ar, m_AfterScreens);
    objectList(ar, m_Packages);
    m_SessionVars.Serialize(ar);
    m_BuildConfigs.Serialize(ar);
    m_UninstallData.Serialize(ar);
    m_ProjectData.Serialize(ar);
    m_GlobalIncludes.Serialize(ar);
    objectList(ar, m_Languages);
}

bool ProjectContent::CopyTo(ProjectContent &copy)
{
    MemoryFile image(kImageGrowBytes);
    {
        Archive store(image, Archive::Store);
        Serialize(store);
        if (!store.ok())
            return false;
    }
    image.seekToBegin();
    copy.Clear();
    Archive load(image, Archive::Load);
    copy.Serialize(load);
    return load.ok();
}

bool ProjectContent::WriteXml(CXmlDocument &doc, const XmlOptions &options,
                              std::string &error) const
{
    for (const Section &section : kSections) {
        error.clear();
        if (!section.write(doc, *this, options, error))
            return false;
    }
    return true;
}

bool ProjectContent::ReadXml(CXmlDocument &doc, const XmlOptions &options, std::string &error,
                             std::string &failedSection)
{
    for (const Section &section : kSections) {
        error.clear();
        doc.RewindChildren();
        if (!section.read(doc, *this, options, error)) {
            failedSection = section.name;
            return false;
        }
    }
    return true;
}

CPMRScreenList &ProjectContent::Screens(ScreenPhase phase)
{
    return *ScreenLists()[static_cast<std::size_t>(phase)];
}

const CPMRScreenList &ProjectContent::Screens(ScreenPhase phase) const
{
    return const_cast<ProjectContent *>(this)->Screens(phase);
}

std::array<CPMRScreenList *, 6> ProjectContent::ScreenLists()
{
    return {&m_BeforeScreens,
            &m_DuringInstScreenData.m_Screens,
            &m_AfterScreens,
            &m_UninstallData.m_BeforeScreens,
            &m_UninstallData.m_DuringInstScreenData.m_Screens,
            &m_UninstallData.m_AfterScreens};
}

void ProjectContent::ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit)
{
    for (CPMRScreenList *list : ScreenLists())
        for (auto &screen : *list)
            visit(*screen);
}

void ProjectContent::ForEachScreen(const std::function<void(const CPMRScreenBase &)> &visit) const
{
    for (ScreenPhase phase : kScreenPhases)
        for (const auto &screen : Screens(phase))
            visit(*screen);
}

void ProjectContent::RenameBuildConfiguration(std::string_view oldName, std::string_view newName)
{
    renameInLists(m_ArchiveFiles, oldName, newName);
    renameInLists(m_ExternalFiles, oldName, newName);
    renameInLists(m_ProjectData.m_PrimerFiles, oldName, newName);
    renameInLists(m_GlobalIncludes.GetFiles(), oldName, newName);
    renameInLists(m_ProjectData.m_DependencyModules, oldName, newName);
    renameInLists(m_ProjectData.m_ActionPlugins, oldName, newName);
}

void ProjectContent::RemoveBuildConfiguration(std::string_view name)
{
    removeFromLists(m_ArchiveFiles, name);
    removeFromLists(m_ExternalFiles, name);
    removeFromLists(m_ProjectData.m_PrimerFiles, name);
    removeFromLists(m_GlobalIncludes.GetFiles(), name);
    removeFromLists(m_ProjectData.m_DependencyModules, name);
    removeFromLists(m_ProjectData.m_ActionPlugins, name);
}

} // namespace pm
