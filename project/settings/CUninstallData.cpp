/*
 * Holds the uninstaller's settings and carries them through defaults, variable expansion, XML and
 * the archive. The XML side lists its simple keys once, in two templates that a writer or a reader
 * visits, while Serialize spells out its order twice, once for each direction. Both share one
 * ordered table of support texts. The default events are filled in by SetDefaults and topped up
 * again after an XML read, so a project that lacks some of them still gets them.
 */
#include "project/settings/CUninstallData.h"

#include "project/settings/DefaultEvents.h"
#include "project/settings/XmlKeys.h"
#include "project/variables/CSessionVariableManager.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

// Each row is name, arguments, script. AddMissingEvents hands them to the CBWEvent constructor as
// name, script, arguments, so the two orders must not be confused.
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
    // Being a template, this gives pointers to const texts for a const object and writable ones
    // otherwise, so storing, loading and expansion share one order. Changing that order changes
    // the archive layout.
    return std::array{&d.m_CPSIPublisher,      &d.m_CPSIPublisherURL,  &d.m_CPSIHelpContactName,
                      &d.m_CPSIHelpURL,        &d.m_CPSIProductVer,    &d.m_CPSIRegOwner,
                      &d.m_CPSIRegCompany,     &d.m_CPSIUpdateInfoURL, &d.m_CPSIReadmeLink,
                      &d.m_CPSIComments,       &d.m_CPSIInstallLocation, &d.m_CPSIVersionMajor,
                      &d.m_CPSIVersionMinor};
}

// Paired by index with supportTexts: entry 4 is "CPSIProductVer" here and m_CPSIProductVer there.
// An entry added or moved in one list must be added or moved in the other, or texts land under the
// wrong key.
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

static const bool registeredCUninstallData = (CUninstallData::archiveClass(), true);

CUninstallData::CUninstallData()
{
    SetDefaults();
}

// Replaces the general window defaults with the uninstaller's own texts and turns the background
// window off. The texts keep their placeholders until ExpandVariables runs.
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
    // Two placeholders stand side by side without a separator: a product name "Editor" with
    // version "1.0" expands to "Editor1.0".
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
    // ClearLists also resets the window settings, so setWindowTexts has to come after it; the
    // other way round the uninstaller's headline and footer would be lost. The events stay empty
    // until ResetEvents adds the five defaults.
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

// Unlike AddDefaultEvents, this discards edited scripts and added events before the defaults go
// in.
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
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. The event found still belongs to m_Events, so the pointer must not outlive its entry
    // there.
    return ::FindEvent(m_Events, name);
}

void CUninstallData::ExpandVariables(const CSessionVariableManager &variables)
{
    // Texts are expanded in place, so the placeholders are gone afterwards; an object that must
    // keep them for later editing should not be passed through here.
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
    // Only the script is expanded; an event's name and argument list stay as they are.
    for (auto &event : m_Events)
        event->m_script = variables.ExpandVariables(event->m_script);
    m_MainWindowSettings.ExpandVariables(variables);
}

namespace {

// The keys of "UninstallData" in file order, each with its field: the keys
// before the window settings element, then those after it.
template <class Data, class Visit>
void keysBeforeWindow(Data &d, Visit &&visit)
{
    // The type of the field picks the visitor's overload: a 32-bit field goes through the signed
    // form, a string through the text form. Changing a field's type therefore changes how its key
    // is written and read.
    visit("CreateUninstall", d.m_CreateUninstall);
    visit("CfgFile", d.m_CfgFile);
    visit("UninstallFilesFolder", d.m_UninstallFilesFolder);
    visit("UninstallEXELocation", d.m_UninstallEXELocation);
    visit("AllowSilent", d.m_AllowSilent);
    visit("StartSilent", d.m_StartSilent);
    visit("ShowBGWindow", d.m_ShowBGWindow);
}

template <class Data, class Visit>
void keysAfterWindow(Data &d, Visit &&visit)
{
    visit("OverwriteDatFile", d.m_OverwriteDatFile);
    visit("OverwriteCtrlPanel", d.m_OverwriteCtrlPanel);
    visit("OverwriteSC", d.m_OverwriteSC);
    visit("CreateCPEntry", d.m_CreateCPEntry);
    visit("RegKeyName", d.m_RegKeyName);
    visit("CPDesc", d.m_CPDesc);
    visit("UseCustomCPIcon", d.m_UseCustomCPIcon);
    visit("CustCPIconFN", d.m_CustCPIconFN);
    visit("CustCPIconIndex", d.m_CustCPIconIndex);
    // The support keys come between the icon settings and the shortcut settings, so this loop's
    // place is part of the file order.
    const auto texts = supportTexts(d);
    for (std::size_t i = 0; i < texts.size(); ++i)
        visit(kSupportKeys[i], *texts[i]);
    visit("CreateAppFldSC", d.m_CreateAppFldSC);
    visit("AppFldSCDesc", d.m_AppFldSCDesc);
    visit("SCComment", d.m_SCComment);
    visit("UseCustomAppFldSCIcon", d.m_UseCustomAppFldSCIcon);
    visit("AppFldCustomIconFN", d.m_AppFldCustomIconFN);
    visit("AppFolderSCIconIndex", d.m_AppFolderSCIconIndex);
    // The log switches are single bytes and take the byte overload, unlike the 32-bit flags above.
    // The detail level is kept in XML without condition, while the archive holds it only in a
    // snapshot.
    visit("LFCreate", d.m_LFCreate);
    visit("LFFilename", d.m_LFFilename);
    visit("LFCmdLineOverride", d.m_LFCmdLineOverride);
    visit("LFWriteMode", d.m_LFWriteMode);
    visit("LFActionDetailLevel", d.m_LFActionDetailLevel);
}

} // namespace

bool CUninstallData::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("UninstallData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const XmlKeyWriter write{doc};
    keysBeforeWindow(*this, write);
    // The window settings element stands between the two key groups, which is why the keys are
    // split into two templates.
    m_MainWindowSettings.WriteXml(doc);
    keysAfterWindow(*this, write);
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
    const XmlKeyReader read{doc};
    keysBeforeWindow(*this, read);
    keysAfterWindow(*this, read);
    // The keys of both groups have been read by now, yet the window settings element stands before
    // the second group, so the search must start again at the first child.
    doc.RewindChildren();
    m_MainWindowSettings.ReadXml(doc);
    ReadXmlScreenList(doc, m_BeforeScreens, "BeforeScreens", 0);
    // Emptied first so that screens from an earlier state do not remain if the element brings
    // none.
    m_DuringInstScreenData.Reset();
    doc.RewindChildren();
    m_DuringInstScreenData.ReadXml(doc);
    ReadXmlScreenList(doc, m_AfterScreens, "AfterScreens", 0);
    ReadEventsSection(doc, m_Events);
    // Runs after the events are read, so events from the file win. If the list then holds only "On
    // Startup", the other four defaults are appended behind it.
    AddDefaultEvents();
    doc.LeaveElement();
    return true;
}

void CUninstallData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Uninstall settings");
        // The uninstaller's files, folder, shortcut and log are names the
        // setup creates when it installs an uninstaller.
        const bool creates = m_CreateUninstall != 0;
        const auto quoted = [](const std::string &text) { return "\"" + text + "\""; };
        ar << m_CreateUninstall;
        ar.writeSetupName(m_CfgFile, creates,
                          "Uninstaller's configuration file " + quoted(m_CfgFile));
        ar.writeSetupName(m_UninstallFilesFolder, creates,
                          "Uninstaller's folder " + quoted(m_UninstallFilesFolder));
        ar.writeSetupName(m_UninstallEXELocation, creates,
                          "Uninstaller's program " + quoted(m_UninstallEXELocation));
        ar << m_AllowSilent << m_StartSilent << m_ShowBGWindow;
        m_MainWindowSettings.Serialize(ar);
        ar << m_OverwriteDatFile << m_OverwriteCtrlPanel << m_OverwriteSC << m_CreateCPEntry
           << m_RegKeyName << m_CPDesc << m_UseCustomCPIcon << m_CustCPIconFN << m_CustCPIconIndex;
        // The texts are written without a count, so both branches rely on supportTexts giving the
        // same number in the same order.
        for (const std::string *text : supportTexts(*this))
            ar << *text;
        ar << m_CreateAppFldSC;
        ar.writeSetupName(m_AppFldSCDesc, creates && m_CreateAppFldSC != 0,
                          "Uninstall shortcut " + quoted(m_AppFldSCDesc));
        ar << m_SCComment << m_UseCustomAppFldSCIcon << m_AppFldCustomIconFN
           << m_AppFolderSCIconIndex;
        ar << m_LFCreate;
        ar.writeSetupName(m_LFFilename, creates && m_LFCreate != 0,
                          "Uninstaller's log " + quoted(m_LFFilename));
        ar << m_LFCmdLineOverride << m_LFWriteMode;
        ar.writeObjectList(m_BeforeScreens);
        m_DuringInstScreenData.Serialize(ar);
        ar.writeObjectList(m_AfterScreens);
        ar.writeObjectList(m_Events);
        // The setup configuration file carries no detail level of the
        // uninstall log; an undo step puts it back all the same.
        if (ar.isDesignerSnapshot())
            ar << m_LFActionDetailLevel;
    } else {
        // Names stored through writeSetupName are read back as ordinary strings, at the same
        // places in the record.
        ar >> m_CreateUninstall >> m_CfgFile >> m_UninstallFilesFolder >> m_UninstallEXELocation
           >> m_AllowSilent >> m_StartSilent >> m_ShowBGWindow;
        // The same call serves both branches; the archive's own direction decides whether the
        // window settings are written or read.
        m_MainWindowSettings.Serialize(ar);
        ar >> m_OverwriteDatFile >> m_OverwriteCtrlPanel >> m_OverwriteSC >> m_CreateCPEntry
           >> m_RegKeyName >> m_CPDesc >> m_UseCustomCPIcon >> m_CustCPIconFN >> m_CustCPIconIndex;
        for (std::string *text : supportTexts(*this))
            ar >> *text;
        ar >> m_CreateAppFldSC >> m_AppFldSCDesc >> m_SCComment >> m_UseCustomAppFldSCIcon
           >> m_AppFldCustomIconFN >> m_AppFolderSCIconIndex;
        ar >> m_LFCreate >> m_LFFilename >> m_LFCmdLineOverride >> m_LFWriteMode;
        // The old screens and events go before the stored ones are read, so the loaded record
        // replaces them instead of mixing with them.
        m_BeforeScreens.clear();
        m_AfterScreens.clear();
        m_Events.clear();
        m_DuringInstScreenData.Reset();
        ar.readObjectList(m_BeforeScreens);
        m_DuringInstScreenData.Serialize(ar);
        ar.readObjectList(m_AfterScreens);
        ar.readObjectList(m_Events);
        // The condition must match the storing branch, or the reader would fall out of step with
        // the data. Outside a snapshot the field keeps its present value, which is 1 in a newly
        // built object.
        if (ar.isDesignerSnapshot())
            ar >> m_LFActionDetailLevel;
    }
}
