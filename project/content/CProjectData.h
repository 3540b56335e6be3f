#pragma once

#include "project/settings/CMainWindowSettings.h"
#include "project/settings/CPMRSetupRequirements.h"
#include "project/settings/CPrimerFile.h"
#include "project/settings/CSetupDependency.h"

#include "foundation/records/BWEvent.h"
#include "platform/ArchiveClass.h"
#include "platform/ByteView.h"
#include "project/plugins/CActionPluginInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSessionVariableManager;
class CXmlDocument;

// The project-wide settings that are neither files nor screens: the setup's
// log, silent switches, archive check, profile and privilege level, its
// background window and requirements, the theme's name, the project-file
// properties, the base folders of the file lists, the skin, and the lists of
// action plugins, dependency modules, primer files and project events.
class CProjectData : public pm::ArchiveObject
{
public:
    CProjectData();

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void SetDefaults();
    void ResetEvents();
    void AddDefaultEvents();
    CBWEvent *FindEvent(std::string_view name) const;
    void SetSkin(bool use, std::string_view filename, std::string_view subStyle);
    // In the build copy: the runtime-module names, the primer files' sources,
    // the dependency modules, the log file and the window settings. Event
    // scripts stay as they are.
    void ExpandVariables(const CSessionVariableManager &variables);

    // "ProjectData" as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // False when there is no "ProjectData"; missing children keep their values.
    // Plugin references take the installed plugin's path and name from
    // `installedPlugins` when given.
    bool ReadXml(CXmlDocument &doc, const CActionPluginList *installedPlugins = nullptr);
    // The binary record: UserPrivilegeLevel and the runtime-module names are
    // part of it only in a designer snapshot (the build takes the level from
    // the document).
    void Serialize(pm::Archive &ar) override;

    // The styles of a skin file's "Themes.ini" that name both their colour
    // schemes and their sizes. A file that cannot be read, is no Windows
    // executable or holds no "Themes.ini" offers none.
    static void ReadThemesIni(std::string_view skinFile, std::vector<std::string> &names);
    // The "Themes.ini" text resource of a skin file's bytes (UTF-16 text
    // comes back as UTF-8); false when there is none.
    static bool ThemesIniText(pm::ByteView skinImage, std::string &text);
    static void ParseThemesIni(std::string_view text, std::vector<std::string> &names);

    std::uint8_t m_LFCreate = 1;
    std::string m_LFFilename;
    std::uint8_t m_LFWriteMode = 0;
    std::uint8_t m_LFActionDetailLevel = 1;
    std::uint8_t m_EnableSilentMode = 0;
    std::uint8_t m_StartInSilentMode = 0;
    std::uint8_t m_VerifyArchive = 0;
    std::uint8_t m_UserProfile = 0;
    CMainWindowSettings m_MainWindowSettings;
    std::string m_ProjectTheme;
    std::string m_ProjFileDesc;
    std::string m_ProjFileAuthor;
    std::string m_ProjFileCompany;
    std::string m_ProjFileCopyright;
    std::string m_ProjFileURL;
    std::string m_ProjFileEmail;
    std::string m_ProjFileNotes;
    std::string m_ProjFileCreatedVer;
    std::string m_ProjFileSavedVer;
    std::string m_BaseFolderArchive;
    std::string m_BaseFolderExternal;
    // The runtime modules the author chose; saved in the project file, never
    // in the binary record.
    std::vector<std::string> m_RuntimeModules;
    CSetupDependencyList m_DependencyModules;
    CPrimerFileList m_PrimerFiles;
    CActionPluginList m_ActionPlugins;
    CPMRSetupRequirements m_SetupRequirements;
    std::int32_t m_UserPrivilegeLevel = 2;
    std::uint8_t m_UseSkinFile = 0;
    std::string m_SkinFilename;
    std::string m_SkinSubStyle;
    CBWEventList m_Events;
};
