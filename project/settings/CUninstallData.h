#pragma once

#include "project/settings/CMainWindowSettings.h"

#include "foundation/records/BWEvent.h"
#include "platform/ArchiveClass.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/ScreenListXml.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSessionVariableManager;
class CXmlDocument;

// Everything the setup needs to make and run its uninstaller: the control
// panel entry with its support information, the uninstall shortcut and log,
// the uninstaller's background window, its silent switches, its three screen
// lists and its events.
class CUninstallData : public pm::ArchiveObject
{
public:
    CUninstallData();

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Every setting to its default, the lists emptied and the default events.
    void SetDefaults();
    // Empties the screens and events and puts the window settings to the
    // general defaults; the other settings stay.
    void ClearLists();
    void ResetEvents();
    void AddDefaultEvents();
    CBWEvent *FindEvent(std::string_view name) const;
    // Expands the texts, the screens, the event scripts and the window settings.
    void ExpandVariables(const CSessionVariableManager &variables);

    // "UninstallData" as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // False when there is no "UninstallData"; missing keys keep their values.
    bool ReadXml(CXmlDocument &doc);
    // Written in place in the document's image; LFActionDetailLevel is part
    // of it only in a designer snapshot.
    void Serialize(pm::Archive &ar) override;

    std::int32_t m_CreateUninstall = 1;
    std::string m_UninstallFilesFolder;
    std::string m_CfgFile;
    std::string m_UninstallEXELocation;
    std::int32_t m_AllowSilent = 0;
    std::int32_t m_StartSilent = 0;
    std::int32_t m_ShowBGWindow = 0;
    std::int32_t m_OverwriteDatFile = 1;
    std::int32_t m_OverwriteCtrlPanel = 1;
    std::int32_t m_OverwriteSC = 1;
    CMainWindowSettings m_MainWindowSettings;
    std::int32_t m_CreateCPEntry = 1;
    std::string m_RegKeyName;
    std::string m_CPDesc;
    std::string m_CPSIPublisher;
    std::string m_CPSIPublisherURL;
    std::string m_CPSIHelpContactName;
    std::string m_CPSIHelpURL;
    std::string m_CPSIProductVer;
    std::string m_CPSIRegOwner;
    std::string m_CPSIRegCompany;
    std::string m_CPSIUpdateInfoURL;
    std::string m_CPSIReadmeLink;
    std::string m_CPSIComments;
    std::string m_CPSIInstallLocation;
    std::string m_CPSIVersionMajor;
    std::string m_CPSIVersionMinor;
    std::int32_t m_UseCustomCPIcon = 0;
    std::string m_CustCPIconFN;
    std::int32_t m_CustCPIconIndex = 0;
    std::int32_t m_CreateAppFldSC = 0;
    std::string m_AppFldSCDesc;
    std::int32_t m_UseCustomAppFldSCIcon = 0;
    std::string m_AppFldCustomIconFN;
    std::int32_t m_AppFolderSCIconIndex = 0;
    std::string m_SCComment;
    std::uint8_t m_LFCreate = 1;
    std::string m_LFFilename;
    std::uint8_t m_LFCmdLineOverride = 0;
    std::uint8_t m_LFWriteMode = 0;
    std::uint8_t m_LFActionDetailLevel = 1;
    CPMRScreenList m_BeforeScreens;
    CDuringInstallingScreenData m_DuringInstScreenData;
    CPMRScreenList m_AfterScreens;
    CBWEventList m_Events;

private:
    void setWindowTexts();
};
