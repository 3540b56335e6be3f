#pragma once

#include "project/content/CProjectData.h"
#include "project/content/ProjectParts.h"
#include "project/build/CBuildConfigManager.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CDTSessionVarMgr.h"
#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/ScreenListXml.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class CXmlDocument;

namespace pm {

class Archive;

// The project itself: the two file lists, the screens of the six phases,
// the packages, the uninstall and project data (events, dependency modules,
// primer files, requirements, window settings, theme, action plugins), the
// session variables, the global script files, the build configurations and
// the languages. The document owns one; a build works on a copy read from
// the binary image. It writes and reads itself, both as the project file's
// sections and as the binary image, each part through the class that owns it.
class ProjectContent
{
public:
    // What the project file's sections take besides the parts: what file
    // entries store beyond their install properties, and the installed
    // plugins the project's references are matched with (none: unmatched).
    struct XmlOptions
    {
        CSetupFileData::XmlOptions files;
        const CActionPluginList *installedPlugins = nullptr;
    };

    // One part of the project, as the table of parts lists it (in the order
    // of the project file's sections): its section's element, its change
    // bit, its place in the binary image, the screen lists it holds, and how
    // it is emptied, stored or loaded in the image, and written to or read
    // from its section.
    struct Part
    {
        const char *name;
        unsigned change;
        std::size_t imagePosition;
        std::span<const ScreenPhase> phases;
        void (*clear)(ProjectContent &content);
        void (*serialize)(ProjectContent &content, Archive &ar);
        bool (*writeXml)(CXmlDocument &doc, const ProjectContent &content,
                         const XmlOptions &options, std::string &error);
        bool (*readXml)(CXmlDocument &doc, ProjectContent &content, const XmlOptions &options,
                        std::string &error);
    };

    // Every part, in the order of the project file's sections.
    static std::span<const Part> Parts();
    // The part with the change bit (one of ArchiveFilesChanged ...
    // LanguagesChanged).
    static const Part &PartOf(unsigned change);
    // The part that holds the screen list of the phase.
    static const Part &PartOf(ScreenPhase phase);

    ProjectContent();
    ~ProjectContent();
    ProjectContent(const ProjectContent &) = delete;
    ProjectContent &operator=(const ProjectContent &) = delete;

    // Empties every list, puts the project data to its defaults, clears the
    // uninstall data's lists and resets the while-installing screens
    // (ShowProgress on, no screens).
    void Clear();

    // The binary image of the project (what follows the document's format
    // number, revision and product name): the parts in the order of their
    // image positions (the archive files, external files, before-installing
    // screens, while-installing screens, after-installing screens, packages,
    // session variables, build configurations, uninstall data, project data,
    // global script files and languages). Loading appends to the lists: the
    // caller clears first.
    void Serialize(Archive &ar);
    // Replaces `copy` by a copy of this project read back from its binary
    // image (the build copy). False when the image could not be written or
    // read back whole.
    bool CopyTo(ProjectContent &copy);

    // The project file's sections, in file order, as children of the current
    // element (the root, after the headers). False at the first section that
    // fails; `error` then holds its text (empty when its writer gave none).
    bool WriteXml(CXmlDocument &doc, const XmlOptions &options, std::string &error) const;
    // Reads every section, each found from the root's first child (the order
    // of the file does not matter). Stops at the first section that fails:
    // `error` holds its text (empty when its reader gave none) and
    // `failedSection` its element name; the sections before it keep what
    // they read, the later ones what they held.
    bool ReadXml(CXmlDocument &doc, const XmlOptions &options, std::string &error,
                 std::string &failedSection);

    CPMRScreenList &Screens(ScreenPhase phase);
    const CPMRScreenList &Screens(ScreenPhase phase) const;
    // The six screen lists in phase order.
    std::array<CPMRScreenList *, 6> ScreenLists();
    // Every screen of the six lists, phase by phase, each list in its order.
    void ForEachScreen(const std::function<void(CPMRScreenBase &)> &visit);
    void ForEachScreen(const std::function<void(const CPMRScreenBase &)> &visit) const;

    // The configuration-name lists of every item that has one (file entries,
    // primer files, global script files, dependency modules, action plugins).
    void RenameBuildConfiguration(std::string_view oldName, std::string_view newName);
    void RemoveBuildConfiguration(std::string_view name);

    CSetupFileDataList m_ArchiveFiles;
    CSetupFileDataList m_ExternalFiles;
    CProjectData m_ProjectData;
    CPMRScreenList m_BeforeScreens;
    CDuringInstallingScreenData m_DuringInstScreenData;
    CPMRScreenList m_AfterScreens;
    CPMRPackageList m_Packages;
    CUninstallData m_UninstallData;
    CDTSessionVarMgr m_SessionVars;
    CGlobalIncludeLuaFileList m_GlobalIncludes;
    CBuildConfigManager m_BuildConfigs;
    CPMRLanguageMapList m_Languages;
};

} // namespace pm
