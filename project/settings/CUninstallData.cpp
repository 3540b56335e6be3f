#include "project/settings/CUninstallData.h"

#include "project/settings/DefaultEvents.h"
#include "project/variables/CSessionVariableManager.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

const DefaultEvent kDefaultEvents[] = {
    {"On Startup", "", ""},
    {"On Pre Uninstall", "", ""},
    {"On Uninstall Error", "number e_ErrorCode, string e_ErrorMsgID",
     "-- These actions are performed is an error occurs while the setup is uninstalling "
     "files.\r\n"},
    {"On Post Uninstall", "", ""},
    {"On Shutdown", "", kRebootScript},
};

// The thirteen support-information texts, in their stored order.
template <class Data>
auto supportTexts(Data &d)
{
    return std::array{&d.m_CPSIPublisher,      &d.m_CPSIPublisherURL,  &d.m_CPSIHelpContactName,
                      &d.m_CPSIHelpURL,        &d.m_CPSIProductVer,    &d.m_CPSIRegOwner,
                      &d.m_CPSIRegCompany,     &d.m_CPSIUpdateInfoURL, &d.m_CPSIReadmeLink,
                      &d.m_CPSIComments,       &d.m_CPSIInstallLocation, &d.m_CPSIVersionMajor,
                      &d.m_CPSIVersionMinor};
}

constexpr const char *kSupportKeys[] = {
    "CPSIPublisher",  "CPSIPublisherURL", "CPSIHelpContactName", "CPSIHelpURL",
    "CPSIProductVer", "CPSIRegOwner",     "CPSIRegCompany",      "CPSIUpdateInfoURL",
    "CPSIReadmeLink", "CPSIComments",     "CPSIInstallLocation", "CPSIVersionMajor",
    "CPSIVersionMinor"};

} // namespace

const pm::ArchiveClass &CUninstallData::archiveClass()
{
    static const pm::ArchiveClass cls("CUninstallData", 1, true,
                                      pm::ArchiveClass::factoryOf<CUninstallData>);
    return cls;
}

static const bool registered = (CUninstallData::archiveClass(), true);

CUninstallData::CUninstallData()
{
    SetDefaults();
}

void CUninstallData::setWindowTexts()
{
    m_MainWindowSettings.m_Headline = "%ProductName% Uninstall";
    m_MainWindowSettings.m_SubHeading = "v%ProductVer%";
    m_MainWindowSettings.m_Footer = "%Copyright% %CompanyName%. All rights reserved. %CompanyURL%";
    m_MainWindowSettings.m_ShowBackGroundWindow = 0;
}

void CUninstallData::SetDefaults()
{
    m_CreateUninstall = 1;
    m_UninstallFilesFolder = "%AppFolder%\\Uninstall";
    m_CfgFile = "uninstall.xml";
    m_UninstallEXELocation = "%AppFolder%\\uninstall.exe";
    m_AllowSilent = 0;
    m_StartSilent = 0;
    m_ShowBGWindow = 0;
    m_OverwriteDatFile = 1;
    m_OverwriteCtrlPanel = 1;
    m_OverwriteSC = 1;
    m_CreateCPEntry = 1;
    m_RegKeyName = "%ProductName%%ProductVer%";
    m_CPDesc = "%ProductName%";
    m_CPSIPublisher = "%CompanyName%";
    m_CPSIPublisherURL = "%CompanyURL%";
    m_CPSIHelpContactName = "%CompanyName% Support Department";
    m_CPSIHelpURL = "%CompanyURL%";
    m_CPSIProductVer = "%ProductVer%";
    m_CPSIRegOwner.clear();
    m_CPSIRegCompany.clear();
    m_CPSIUpdateInfoURL.clear();
    m_CPSIReadmeLink.clear();
    m_CPSIComments.clear();
    m_CPSIInstallLocation = "%AppFolder%";
    m_CPSIVersionMajor.clear();
    m_CPSIVersionMinor.clear();
    m_UseCustomCPIcon = 0;
    m_CustCPIconFN.clear();
    m_CustCPIconIndex = 0;
    m_CreateAppFldSC = 0;
    m_AppFldSCDesc = "Uninstall %ProductName%";
    m_UseCustomAppFldSCIcon = 0;
    m_AppFldCustomIconFN.clear();
    m_AppFolderSCIconIndex = 0;
    m_SCComment = "Removes %ProductName% from your computer.";
    m_LFCreate = 1;
    m_LFFilename = "%TempFolder%\\%ProductName% Uninstall Log.txt";
    m_LFCmdLineOverride = 0;
    m_LFWriteMode = 0;
    m_LFActionDetailLevel = 1;
    ClearLists();
    setWindowTexts();
    ResetEvents();
}

void CUninstallData::ClearLists()
{
    m_BeforeScreens.clear();
    m_AfterScreens.clear();
    m_Events.clear();
    m_DuringInstScreenData.Reset();
    m_MainWindowSettings.SetDefaults();
}

void CUninstallData::ResetEvents()
{
    m_Events.clear();
    AddDefaultEvents();
}

void CUninstallData::AddDefaultEvents()
{
    AddMissingEvents(m_Events, kDefaultEvents);
}

CBWEvent *CUninstallData::FindEvent(std::string_view name) const
{
    return ::FindEvent(m_Events, name);
}

void CUninstallData::ExpandVariables(const CSessionVariableManager &variables)
{
    for (std::string *text : {&m_CPDesc, &m_CustCPIconFN, &m_RegKeyName, &m_CfgFile,
                              &m_UninstallEXELocation, &m_UninstallFilesFolder, &m_AppFldSCDesc,
                              &m_AppFldCustomIconFN, &m_SCComment})
        *text = variables.ExpandVariables(*text);
    for (std::string *text : supportTexts(*this))
        *text = variables.ExpandVariables(*text);
    m_LFFilename = variables.ExpandVariables(m_LFFilename);
    for (auto &screen : m_BeforeScreens)
        screen->ExpandVariables(variables);
    for (auto &screen : m_AfterScreens)
        screen->ExpandVariables(variables);
    for (auto &screen : m_DuringInstScreenData.m_Screens)
        screen->ExpandVariables(variables);
    for (auto &event : m_Events)
        event->m_script = variables.ExpandVariables(event->m_script);
    m_MainWindowSettings.ExpandVariables(variables);
}

bool CUninstallData::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("UninstallData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlInt(doc, "CreateUninstall", m_CreateUninstall);
    WriteXmlString(doc, "CfgFile", m_CfgFile);
    WriteXmlString(doc, "UninstallFilesFolder", m_UninstallFilesFolder);
    WriteXmlString(doc, "UninstallEXELocation", m_UninstallEXELocation);
    WriteXmlInt(doc, "AllowSilent", m_AllowSilent);
    WriteXmlInt(doc, "StartSilent", m_StartSilent);
    WriteXmlInt(doc, "ShowBGWindow", m_ShowBGWindow);
    m_MainWindowSettings.WriteXml(doc);
    WriteXmlInt(doc, "OverwriteDatFile", m_OverwriteDatFile);
    WriteXmlInt(doc, "OverwriteCtrlPanel", m_OverwriteCtrlPanel);
    WriteXmlInt(doc, "OverwriteSC", m_OverwriteSC);
    WriteXmlInt(doc, "CreateCPEntry", m_CreateCPEntry);
    WriteXmlString(doc, "RegKeyName", m_RegKeyName);
    WriteXmlString(doc, "CPDesc", m_CPDesc);
    WriteXmlInt(doc, "UseCustomCPIcon", m_UseCustomCPIcon);
    WriteXmlString(doc, "CustCPIconFN", m_CustCPIconFN);
    WriteXmlInt(doc, "CustCPIconIndex", m_CustCPIconIndex);
    const auto texts = supportTexts(*this);
    for (std::size_t i = 0; i < texts.size(); ++i)
        WriteXmlString(doc, kSupportKeys[i], *texts[i]);
    WriteXmlInt(doc, "CreateAppFldSC", m_CreateAppFldSC);
    WriteXmlString(doc, "AppFldSCDesc", m_AppFldSCDesc);
    WriteXmlString(doc, "SCComment", m_SCComment);
    WriteXmlInt(doc, "UseCustomAppFldSCIcon", m_UseCustomAppFldSCIcon);
    WriteXmlString(doc, "AppFldCustomIconFN", m_AppFldCustomIconFN);
    WriteXmlInt(doc, "AppFolderSCIconIndex", m_AppFolderSCIconIndex);
    WriteXmlByte(doc, "LFCreate", m_LFCreate);
    WriteXmlString(doc, "LFFilename", m_LFFilename);
    WriteXmlByte(doc, "LFCmdLineOverride", m_LFCmdLineOverride);
    WriteXmlByte(doc, "LFWriteMode", m_LFWriteMode);
    WriteXmlByte(doc, "LFActionDetailLevel", m_LFActionDetailLevel);
    WriteXmlObjectList(doc, "BeforeScreens", m_BeforeScreens);
    m_DuringInstScreenData.WriteXml(doc);
    WriteXmlObjectList(doc, "AfterScreens", m_AfterScreens);
    WriteEventsSection(doc, m_Events);
    doc.LeaveElement();
    return true;
}

bool CUninstallData::ReadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "UninstallData") || !doc.EnterElement())
        return false;
    ReadXmlInt(doc, "CreateUninstall", m_CreateUninstall);
    ReadXmlString(doc, "CfgFile", m_CfgFile);
    ReadXmlString(doc, "UninstallFilesFolder", m_UninstallFilesFolder);
    ReadXmlString(doc, "UninstallEXELocation", m_UninstallEXELocation);
    ReadXmlInt(doc, "AllowSilent", m_AllowSilent);
    ReadXmlInt(doc, "StartSilent", m_StartSilent);
    ReadXmlInt(doc, "ShowBGWindow", m_ShowBGWindow);
    doc.RewindChildren();
    m_MainWindowSettings.ReadXml(doc);
    ReadXmlInt(doc, "OverwriteDatFile", m_OverwriteDatFile);
    ReadXmlInt(doc, "OverwriteCtrlPanel", m_OverwriteCtrlPanel);
    ReadXmlInt(doc, "OverwriteSC", m_OverwriteSC);
    ReadXmlInt(doc, "CreateCPEntry", m_CreateCPEntry);
    ReadXmlString(doc, "RegKeyName", m_RegKeyName);
    ReadXmlString(doc, "CPDesc", m_CPDesc);
    ReadXmlInt(doc, "UseCustomCPIcon", m_UseCustomCPIcon);
    ReadXmlString(doc, "CustCPIconFN", m_CustCPIconFN);
    ReadXmlInt(doc, "CustCPIconIndex", m_CustCPIconIndex);
    const auto texts = supportTexts(*this);
    for (std::size_t i = 0; i < texts.size(); ++i)
        ReadXmlString(doc, kSupportKeys[i], *texts[i]);
    ReadXmlInt(doc, "CreateAppFldSC", m_CreateAppFldSC);
    ReadXmlString(doc, "AppFldSCDesc", m_AppFldSCDesc);
    ReadXmlString(doc, "SCComment", m_SCComment);
    ReadXmlInt(doc, "UseCustomAppFldSCIcon", m_UseCustomAppFldSCIcon);
    ReadXmlString(doc, "AppFldCustomIconFN", m_AppFldCustomIconFN);
    ReadXmlInt(doc, "AppFolderSCIconIndex", m_AppFolderSCIconIndex);
    ReadXmlByte(doc, "LFCreate", m_LFCreate);
    ReadXmlString(doc, "LFFilename", m_LFFilename);
    ReadXmlByte(doc, "LFCmdLineOverride", m_LFCmdLineOverride);
    ReadXmlByte(doc, "LFWriteMode", m_LFWriteMode);
    ReadXmlByte(doc, "LFActionDetailLevel", m_LFActionDetailLevel);
    ReadXmlScreenList(doc, m_BeforeScreens, "BeforeScreens", 0);
    m_DuringInstScreenData.Reset();
    doc.RewindChildren();
    m_DuringInstScreenData.ReadXml(doc);
    ReadXmlScreenList(doc, m_AfterScreens, "AfterScreens", 0);
    ReadEventsSection(doc, m_Events);
    AddDefaultEvents();
    doc.LeaveElement();
    return true;
}

void CUninstallData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Uninstall settings");
        ar << m_CreateUninstall << m_CfgFile << m_UninstallFilesFolder << m_UninstallEXELocation
           << m_AllowSilent << m_StartSilent << m_ShowBGWindow;
        m_MainWindowSettings.Serialize(ar);
        ar << m_OverwriteDatFile << m_OverwriteCtrlPanel << m_OverwriteSC << m_CreateCPEntry
           << m_RegKeyName << m_CPDesc << m_UseCustomCPIcon << m_CustCPIconFN << m_CustCPIconIndex;
        for (const std::string *text : supportTexts(*this))
            ar << *text;
        ar << m_CreateAppFldSC << m_AppFldSCDesc << m_SCComment << m_UseCustomAppFldSCIcon
           << m_AppFldCustomIconFN << m_AppFolderSCIconIndex;
        ar << m_LFCreate << m_LFFilename << m_LFCmdLineOverride << m_LFWriteMode;
        ar.writeObjectList(m_BeforeScreens);
        m_DuringInstScreenData.Serialize(ar);
        ar.writeObjectList(m_AfterScreens);
        ar.writeObjectList(m_Events);
    } else {
        ar >> m_CreateUninstall >> m_CfgFile >> m_UninstallFilesFolder >> m_UninstallEXELocation
           >> m_AllowSilent >> m_StartSilent >> m_ShowBGWindow;
        m_MainWindowSettings.Serialize(ar);
        ar >> m_OverwriteDatFile >> m_OverwriteCtrlPanel >> m_OverwriteSC >> m_CreateCPEntry
           >> m_RegKeyName >> m_CPDesc >> m_UseCustomCPIcon >> m_CustCPIconFN >> m_CustCPIconIndex;
        for (std::string *text : supportTexts(*this))
            ar >> *text;
        ar >> m_CreateAppFldSC >> m_AppFldSCDesc >> m_SCComment >> m_UseCustomAppFldSCIcon
           >> m_AppFldCustomIconFN >> m_AppFolderSCIconIndex;
        ar >> m_LFCreate >> m_LFFilename >> m_LFCmdLineOverride >> m_LFWriteMode;
        m_BeforeScreens.clear();
        m_AfterScreens.clear();
        m_Events.clear();
        m_DuringInstScreenData.Reset();
        ar.readObjectList(m_BeforeScreens);
        m_DuringInstScreenData.Serialize(ar);
        ar.readObjectList(m_AfterScreens);
        ar.readObjectList(m_Events);
    }
}
