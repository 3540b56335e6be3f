/*
 * Stores, loads, clears and copies a whole project by walking one table, kParts, with a row for
 * each part. The XML functions follow the order of the rows, the binary image follows the rows'
 * image positions, and a compile-time check keeps positions and change bits consistent. A row
 * holds function pointers, so the walking code needs to know nothing of a part's class. The rest
 * gives access to the six screen lists by phase and carries the renaming or removal of a build
 * configuration into the lists that refer to it.
 */
#include "project/content/ProjectContent.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/SoftAssert.h"

#include <array>
#include <iterator>

namespace pm {

namespace {

// Grows as the build copy's memory file does.
constexpr std::size_t kImageGrowBytes = 32768;

// A container with one element per entry, each written by the entry.
template <class List, class WriteItem>
bool writeContainer(CXmlDocument &doc, const char *container, const List &list, WriteItem write)
{
    // An empty list still gives an empty container element. Writing stops at the first entry that
    // fails, but the element is left in either case, so that the caller's cursor is back on the
    // parent.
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
    // An entry that does not read is dropped and the loop goes on, so it costs only itself. The
    // result is true in either case: bad entries do not make the section fail.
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

// How each kind of part is emptied and stored or loaded in the binary image:
// an object list as the archive goes, the others by their own class.
template <class T>
void clearPart(std::vector<std::unique_ptr<T>> &list)
{
    list.clear();
}
// The project data is not left empty: it gets its default values and the default events back.
void clearPart(CProjectData &data) { data.SetDefaults(); }
void clearPart(CDuringInstallingScreenData &during) { during.Reset(); }
void clearPart(CUninstallData &uninstall) { uninstall.ClearLists(); }
void clearPart(CDTSessionVarMgr &variables) { variables.DeleteAll(); }
void clearPart(CGlobalIncludeLuaFileList &includes) { includes.RemoveAll(); }
void clearPart(CBuildConfigManager &configs) { configs.DeleteAllConfigs(); }

// A list fits both templates, and the compiler takes this one as the more specialized; the one
// below serves the parts with a Serialize of their own. The list is not emptied before reading, so
// clear the project before loading into it, as CopyTo does.
template <class T>
void serializePart(Archive &ar, std::vector<std::unique_ptr<T>> &list)
{
    if (ar.isStoring())
        ar.writeObjectList(list);
    else
        ar.readObjectList(list);
}
template <class T>
void serializePart(Archive &ar, T &part)
{
    part.Serialize(ar);
}

using WriteXml = bool (*)(CXmlDocument &, const ProjectContent &, const ProjectContent::XmlOptions &,
                          std::string &);
using ReadXml = bool (*)(CXmlDocument &, ProjectContent &, const ProjectContent::XmlOptions &,
                         std::string &);

// A row of the table: the member names the part once; its kind gives the
// emptying and the image's form.
template <auto Member>
constexpr ProjectContent::Part part(const char *name, unsigned change, std::size_t imagePosition,
                                    std::span<const ScreenPhase> phases, WriteXml write,
                                    ReadXml read)
{
    // The lambdas capture nothing, which lets them turn into plain function pointers and the table
    // stay constexpr. That is why the member comes as a template argument: an ordinary parameter
    // would have to be captured. Which clearPart and serializePart are called is settled here by
    // the member's type.
    return {name,
            change,
            imagePosition,
            phases,
            [](ProjectContent &c) { clearPart(c.*Member); },
            [](ProjectContent &c, Archive &ar) { serializePart(ar, c.*Member); },
            write,
            read};
}

// The rows keep only spans, so these arrays have to live as long as the table does.
constexpr ScreenPhase kBeforePhases[] = {ScreenPhase::BeforeInstalling};
constexpr ScreenPhase kWhilePhases[] = {ScreenPhase::WhileInstalling};
constexpr ScreenPhase kAfterPhases[] = {ScreenPhase::AfterInstalling};
// One part holds the screens of three phases, so PartOf gives the "UninstallData" row for each of
// them.
constexpr ScreenPhase kUninstallPhases[] = {ScreenPhase::BeforeUninstalling,
                                            ScreenPhase::WhileUninstalling,
                                            ScreenPhase::AfterUninstalling};

// The parts of the project, in the order of the project file's sections; the
// binary image has them in the order of their image positions.
constexpr ProjectContent::Part kParts[] = {
    part<&ProjectContent::m_ArchiveFiles>(
     "ArchiveFiles", ArchiveFilesChanged, 0, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &o,
        std::string &) { return writeFiles(doc, "ArchiveFiles", c.m_ArchiveFiles, o); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readFiles(doc, "ArchiveFiles", c.m_ArchiveFiles);
     }),
    part<&ProjectContent::m_ExternalFiles>(
     "ExternalFiles", ExternalFilesChanged, 1, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &o,
        std::string &) { return writeFiles(doc, "ExternalFiles", c.m_ExternalFiles, o); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return readFiles(doc, "ExternalFiles", c.m_ExternalFiles);
     }),
    part<&ProjectContent::m_BeforeScreens>(
     "BeforeInstallingScreens", BeforeScreensChanged, 2, kBeforePhases,
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return WriteXmlObjectList(doc, "BeforeInstallingScreens", c.m_BeforeScreens);
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return ReadXmlScreenList(doc, c.m_BeforeScreens, "BeforeInstallingScreens", 0);
     }),
    part<&ProjectContent::m_DuringInstScreenData>(
     "DuringInstScreenData", WhileInstallingChanged, 3, kWhilePhases,
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_DuringInstScreenData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         // Set back first, so that whatever the reader leaves alone comes from Reset and not from
         // the project held before.
         c.m_DuringInstScreenData.Reset();
         doc.RewindChildren();
         return c.m_DuringInstScreenData.ReadXml(doc);
     }),
    part<&ProjectContent::m_AfterScreens>(
     "AfterInstallingScreens", AfterScreensChanged, 4, kAfterPhases,
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) {
         return WriteXmlObjectList(doc, "AfterInstallingScreens", c.m_AfterScreens);
     },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return ReadXmlScreenList(doc, c.m_AfterScreens, "AfterInstallingScreens", 0);
     }),
    part<&ProjectContent::m_Packages>(
     "Packages", PackagesChanged, 5, {},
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
     }),
    part<&ProjectContent::m_UninstallData>(
     "UninstallData", UninstallChanged, 8, kUninstallPhases,
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_UninstallData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return c.m_UninstallData.ReadXml(doc);
     }),
    part<&ProjectContent::m_ProjectData>(
     "ProjectData", ProjectDataChanged, 9, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_ProjectData.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &o, std::string &) {
         // The only reader in the table that uses the options: it passes on the list of installed
         // plugins.
         return c.m_ProjectData.ReadXml(doc, o.installedPlugins);
     }),
    part<&ProjectContent::m_Languages>(
     "LangSettings", LanguagesChanged, 11, {},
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
     }),
    part<&ProjectContent::m_SessionVars>(
     "PMR7SessionVars", SessionVariablesChanged, 6, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_SessionVars.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         // The reader moves the cursor: it goes back where it was, as the
         // sections around expect.
         const int parent = doc.GetParentPosition();
         const int current = doc.GetCurrentPosition();
         const int child = doc.GetChildPosition();
         // The result is held until the cursor is restored and the built-in values are set, as
         // both are done after a failed read too.
         const bool ok = c.m_SessionVars.ReadXml(doc, true);
         doc.SetCursor(parent, current, child);
         c.m_SessionVars.InitBuiltInValues();
         return ok;
     }),
    part<&ProjectContent::m_BuildConfigs>(
     "BuildConfigurations", BuildConfigsChanged, 7, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return c.m_BuildConfigs.WriteXml(doc); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         return c.m_BuildConfigs.ReadXml(doc);
     }),
    part<&ProjectContent::m_GlobalIncludes>(
     "GlobalScriptIncludes", GlobalScriptsChanged, 10, {},
     [](CXmlDocument &doc, const ProjectContent &c, const ProjectContent::XmlOptions &,
        std::string &) { return WriteGlobalScriptIncludesSection(doc, c.m_GlobalIncludes); },
     [](CXmlDocument &doc, ProjectContent &c, const ProjectContent::XmlOptions &, std::string &) {
         // The reader is not asked how it went, so this section does not make the load fail.
         ReadGlobalScriptIncludesSection(doc, c.m_GlobalIncludes);
         return true;
     }),
};

constexpr std::size_t kPartCount = std::size(kParts);

// The table's rows in the order of the binary image.
constexpr std::array<std::size_t, kPartCount> imageOrder()
{
    std::array<std::size_t, kPartCount> order{};
    // Turns the positions round: the session variables are row 9, counted from 0, with position 6,
    // so order[6] becomes 9. The whole result is 0, 1, 2, 3, 4, 5, 9, 10, 6, 7, 11, 8. A position
    // of 12 or more would index past the array, which does not compile in a constant expression.
    for (std::size_t row = 0; row < kPartCount; ++row)
        order[kParts[row].imagePosition] = row;
    return order;
}
constexpr std::array<std::size_t, kPartCount> kImageOrder = imageOrder();

// Every part has a place of its own in the image, a bit of its own, and the
// bits are the project's parts.
constexpr bool tableIsWhole()
{
    unsigned bits = 0;
    for (std::size_t position = 0; position < kPartCount; ++position) {
        // When two rows share a position, some other place is never filled; it keeps 0 and so
        // names row 0, whose position does not match it.
        if (kParts[kImageOrder[position]].imagePosition != position)
            return false;
        if ((bits & kParts[position].change) != 0)
            return false;
        bits |= kParts[position].change;
    }
    return bits == AllProjectParts;
}
// Stops the build when a flag is added to AllProjectParts without a row in the table, or a row
// without its flag there.
static_assert(tableIsWhole());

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

std::span<const ProjectContent::Part> ProjectContent::Parts()
{
    return kParts;
}

// Compares the whole value, so pass the flag of a single part: a combination of two matches no
// row. If the check lets the program go on, the caller gets the first row, because a reference has
// to refer to something.
const ProjectContent::Part &ProjectContent::PartOf(unsigned change)
{
    for (const Part &part : kParts)
        if (part.change == change)
            return part;
    PM_CHECK(false, (void)0);
    return kParts[0];
}

const ProjectContent::Part &ProjectContent::PartOf(ScreenPhase phase)
{
    for (const Part &part : kParts)
        for (ScreenPhase held : part.phases)
            if (held == phase)
                return part;
    PM_CHECK(false, (void)0);
    return kParts[0];
}

void ProjectContent::Clear()
{
    for (const Part &part : kParts)
        part.clear(*this);
}

// Serves both directions; the archive's mode decides which. The order comes from the image
// positions and not from the table, so moving a row changes the XML file but leaves the image as
// it is, while changing a position makes images stored before unreadable in that place.
void ProjectContent::Serialize(Archive &ar)
{
    for (std::size_t row : kImageOrder)
        kParts[row].serialize(*this, ar);
}

// Stores this project into a memory file and loads the other from it, so the copy has objects of
// its own but only what Serialize carries. A field left out of the record, such as the privilege
// level outside a designer snapshot, has the value that Clear gives it. `copy` is not touched when
// storing fails; after a failed load it may be filled in part.
bool ProjectContent::CopyTo(ProjectContent &copy)
{
    MemoryFile image(kImageGrowBytes);
    {
        // The storing archive ends with this block, before the image is rewound and the loading
        // one is opened on it.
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
    for (const Part &part : kParts) {
        // Cleared for each part, so that a text can only come from the part that failed. Writing
        // stops there, and the document is left without the later sections.
        error.clear();
        if (!part.writeXml(doc, *this, options, error))
            return false;
    }
    return true;
}

// Reads straight into this project: when a section fails, those before it are already replaced and
// those after it keep their old content. `failedSection` is set only on failure.
bool ProjectContent::ReadXml(CXmlDocument &doc, const XmlOptions &options, std::string &error,
                             std::string &failedSection)
{
    for (const Part &part : kParts) {
        error.clear();
        // The section before may have left the search at the last child; without going back, a
        // section placed earlier would not be found.
        doc.RewindChildren();
        if (!part.readXml(doc, *this, options, error)) {
            failedSection = part.name;
            return false;
        }
    }
    return true;
}

CPMRScreenList &ProjectContent::Screens(ScreenPhase phase)
{
    // The phase's number is the index, so the order in ScreenLists has to follow the values of
    // ScreenPhase.
    return *ScreenLists()[static_cast<std::size_t>(phase)];
}

const CPMRScreenList &ProjectContent::Screens(ScreenPhase phase) const
{
    // ScreenLists only takes addresses, so nothing is changed through the cast, and the list goes
    // out const again.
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

// The visitor may change the screen it is given but must not add or remove screens, which would
// upset the running loop over the list.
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

// Changes only the references to a configuration: m_BuildConfigs itself is not touched here.
// RemoveBuildConfiguration goes through the same six lists, so a new list whose items name build
// configurations belongs in both.
void ProjectContent::RenameBuildConfiguration(std::string_view oldName, std::string_view newName)
{
    renameInLists(m_ArchiveFiles, oldName, newName);
    renameInLists(m_ExternalFiles, oldName, newName);
    renameInLists(m_ProjectData.m_PrimerFiles, oldName, newName);
    renameInLists(m_GlobalIncludes.GetFiles(), oldName, newName);
    renameInLists(m_ProjectData.m_DependencyModules, oldName, newName);
    renameInLists(m_ProjectData.m_ActionPlugins, oldName, newName);
}

// The items themselves stay in their lists, even one that named only this configuration; just the
// name is taken out.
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
