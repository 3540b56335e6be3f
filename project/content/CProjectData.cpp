/*
 * Holds the project-wide settings and carries them through two stored forms, the "ProjectData" XML
 * element and the binary archive record. WriteXml and ReadXml share their key lists, while
 * Serialize spells out its field order once for storing and once for loading. The default events
 * are added when defaults are set and after XML reading, but not after a binary load. The last
 * functions need no object: they read a skin file, find the style list among its resources and
 * parse it into style names.
 */
#include "project/content/CProjectData.h"

#include "project/settings/DefaultEvents.h"
#include "project/settings/XmlKeys.h"
#include "project/variables/CSessionVariableManager.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/pe/PeFile.h"

namespace {

// Each row is an event's name, its arguments and its starting script. Only "On Install Error"
// takes arguments, and only it and "On Shutdown" start with a script text.
const DefaultEvent kDefaultEvents[] = {
    {"Global Functions", "", ""},
    {"On Startup", "", ""},
    {"On Pre Install", "", ""},
    {"On Install Error", "number e_ErrorCode, string e_ErrorMsgID",
     "-- These actions are performed is an error occurs while the setup is installing files.\r\n"},
    {"On Post Install", "", ""},
    {"On Shutdown", "", kRebootScript},
};

} // namespace

const pm::ArchiveClass &CProjectData::archiveClass()
{
    static const pm::ArchiveClass cls("CProjectData", 2, true,
                                      pm::ArchiveClass::factoryOf<CProjectData>);
    return cls;
}

// The comma expression calls archiveClass for its effect during static initialization, so the
// class object exists without waiting for the first object that asks for it.
static const bool registeredCProjectData = (CProjectData::archiveClass(), true);

CProjectData::CProjectData()
{
    SetDefaults();
}

// Also the way to reset an object already in use, so a new field has to be set here and not just
// in the class definition. The numbers repeat the initial values given there and must change
// together with them.
void CProjectData::SetDefaults()
{
    m_LFCreate = 1;
    m_LFFilename = "%TempFolder%\\%ProductName% Setup Log.txt";
    m_LFWriteMode = 0;
    m_LFActionDetailLevel = 1;
    m_EnableSilentMode = 0;
    m_StartInSilentMode = 0;
    m_VerifyArchive = 0;
    m_UserProfile = 0;
    m_UserPrivilegeLevel = 2;
    m_MainWindowSettings.SetDefaults();
    m_SetupRequirements.SetDefaults();
    m_ProjectTheme = "Default";
    for (std::string *text : {&m_ProjFileDesc, &m_ProjFileAuthor, &m_ProjFileCompany,
                              &m_ProjFileCopyright, &m_ProjFileURL, &m_ProjFileEmail,
                              &m_ProjFileNotes, &m_ProjFileCreatedVer, &m_ProjFileSavedVer,
                              &m_BaseFolderArchive, &m_BaseFolderExternal})
        text->clear();
    SetSkin(false, {}, {});
    m_DependencyModules.clear();
    m_PrimerFiles.clear();
    m_ActionPlugins.clear();
    m_RuntimeModules.clear();
    ResetEvents();
}

void CProjectData::ResetEvents()
{
    m_Events.clear();
    AddDefaultEvents();
}

void CProjectData::AddDefaultEvents()
{
    AddMissingEvents(m_Events, kDefaultEvents);
}

CBWEvent *CProjectData::FindEvent(std::string_view name) const
{
    // The `::` is needed: the member of the same name hides the free function that searches the
    // list.
    return ::FindEvent(m_Events, name);
}

void CProjectData::SetSkin(bool use, std::string_view filename, std::string_view subStyle)
{
    m_UseSkinFile = use ? 1 : 0;
    m_SkinFilename = filename;
    m_SkinSubStyle = subStyle;
}

// Overwrites the fields with their expanded texts, so the variable names cannot be recovered from
// this object afterwards. The project-file properties, the base folders and the skin are not
// expanded here.
void CProjectData::ExpandVariables(const CSessionVariableManager &variables)
{
    for (std::string &name : m_RuntimeModules)
        name = variables.ExpandVariables(name);
    for (auto &primer : m_PrimerFiles)
        primer->m_SourcePath = variables.ExpandVariables(primer->m_SourcePath);
    for (auto &module : m_DependencyModules)
        module->ExpandVariables(variables);
    m_LFFilename = variables.ExpandVariables(m_LFFilename);
    m_SetupRequirements.ExpandVariables(variables);
    m_MainWindowSettings.ExpandVariables(variables);
}

namespace {

// The keys of "ProjectData" in file order, each with its field.
template <class Data, class Visit>
void logKeys(Data &d, Visit &&visit)
{
    // The caller must have entered "LogFile", because these keys are children of that element and
    // not of "ProjectData" itself.
    visit("Create", d.m_LFCreate);
    visit("Filename", d.m_LFFilename);
    visit("WriteMode", d.m_LFWriteMode);
    visit("ActionDetailLevel", d.m_LFActionDetailLevel);
}

// `Data` is const when writing and not when reading, so one list serves both directions and a new
// key is added in one place. Across the three lists the visitor has to take bytes, a 32-bit number
// and strings.
template <class Data, class Visit>
void switchKeys(Data &d, Visit &&visit)
{
    visit("EnableSilentMode", d.m_EnableSilentMode);
    visit("StartInSilentMode", d.m_StartInSilentMode);
    visit("VerifyArchive", d.m_VerifyArchive);
    visit("UserProfile", d.m_UserProfile);
    visit("UserPrivilegeLevel", d.m_UserPrivilegeLevel);
}

// In the file the notes come before the copyright, unlike the binary record.
template <class Data, class Visit>
void textKeys(Data &d, Visit &&visit)
{
    visit("ProjectTheme", d.m_ProjectTheme);
    visit("ProjFileDesc", d.m_ProjFileDesc);
    visit("ProjFileAuthor", d.m_ProjFileAuthor);
    visit("ProjFileCompany", d.m_ProjFileCompany);
    visit("ProjFileNotes", d.m_ProjFileNotes);
    visit("ProjFileCopyright", d.m_ProjFileCopyright);
    visit("ProjFileURL", d.m_ProjFileURL);
    visit("ProjFileEmail", d.m_ProjFileEmail);
    visit("ProjFileCreatedVer", d.m_ProjFileCreatedVer);
    visit("ProjFileSavedVer", d.m_ProjFileSavedVer);
    visit("BaseFolderArchive", d.m_BaseFolderArchive);
    visit("BaseFolderExternal", d.m_BaseFolderExternal);
}

} // namespace

bool CProjectData::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("ProjectData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const XmlKeyWriter write{doc};
    if (doc.AddElementEx("LogFile", {}, CXmlDocument::AddAsChild) && doc.EnterElement()) {
        logKeys(*this, write);
        // Without this the switches below would be written inside "LogFile".
        doc.LeaveElement();
    }
    switchKeys(*this, write);
    m_MainWindowSettings.WriteXml(doc);
    m_SetupRequirements.WriteXml(doc);
    // Nothing is put into this element, and ReadXml does not look for it.
    doc.AddElementEx("Launcher", {}, CXmlDocument::AddAsChild);
    textKeys(*this, write);
    WriteXmlBool(doc, "UseSkinFile", m_UseSkinFile);
    WriteXmlString(doc, "SkinFilename", m_SkinFilename);
    WriteXmlString(doc, "SkinSubStyle", m_SkinSubStyle);
    // The author's runtime modules; older versions lost them at every save.
    WriteXmlStringList(doc, "RuntimeModules", "Module", m_RuntimeModules);
    WriteActionPluginsSection(doc, m_ActionPlugins);
    WriteDependencyModulesSection(doc, m_DependencyModules);
    WritePrimerFilesSection(doc, m_PrimerFiles);
    WriteEventsSection(doc, m_Events);
    doc.LeaveElement();
    return true;
}

bool CProjectData::ReadXml(CXmlDocument &doc, const CActionPluginList *installedPlugins)
{
    if (!FindXmlElement(doc, "ProjectData") || !doc.EnterElement())
        return false;
    const XmlKeyReader read{doc};
    doc.RewindChildren();
    if (doc.FindNextChildElement("LogFile") && doc.EnterElement()) {
        logKeys(*this, read);
        doc.LeaveElement();
    }
    switchKeys(*this, read);
    m_MainWindowSettings.ReadXml(doc);
    m_SetupRequirements.ReadXml(doc);
    textKeys(*this, read);
    ReadXmlBool(doc, "UseSkinFile", m_UseSkinFile);
    ReadXmlString(doc, "SkinFilename", m_SkinFilename);
    ReadXmlString(doc, "SkinSubStyle", m_SkinSubStyle);
    // Emptied first so that a file without the section does not keep the old modules, where the
    // plain keys above would keep their values.
    m_RuntimeModules.clear();
    ReadXmlStringList(doc, "RuntimeModules", "Module", m_RuntimeModules);
    ReadActionPluginsSection(doc, m_ActionPlugins, installedPlugins);
    ReadDependencyModulesSection(doc, m_DependencyModules);
    ReadPrimerFilesSection(doc, m_PrimerFiles);
    ReadEventsSection(doc, m_Events);
    // Has to follow the reading: the defaults are there to fill in for events the file did not
    // bring.
    AddDefaultEvents();
    doc.LeaveElement();
    return true;
}

// The two branches must go through the same fields in the same order, as no field is stored with a
// name to find it by. Storing uses special writers for the log name and the paths, yet loading
// takes them back as plain strings. The order differs from that of the XML keys, so neither can be
// taken as a guide for the other.
void CProjectData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Project settings");
        ar << m_LFCreate;
        // The setup creates its log when it writes one.
        ar.writeSetupName(m_LFFilename, m_LFCreate != 0, "Install log \"" + m_LFFilename + "\"");
        ar << m_LFWriteMode << m_LFActionDetailLevel
           << m_EnableSilentMode << m_StartInSilentMode << m_VerifyArchive << m_UserProfile;
        m_MainWindowSettings.Serialize(ar);
        m_SetupRequirements.Serialize(ar);
        // Copyright, address and e-mail come before the notes here.
        ar << m_ProjectTheme << m_ProjFileDesc << m_ProjFileAuthor << m_ProjFileCompany
           << m_ProjFileCopyright << m_ProjFileURL << m_ProjFileEmail << m_ProjFileNotes
           << m_ProjFileCreatedVer << m_ProjFileSavedVer
           << pm::RuntimePathField(pm::StoredPath(m_BaseFolderArchive))
           << pm::RuntimePathField(pm::StoredPath(m_BaseFolderExternal));
        // The runtime gets the skin as "bwsetup.skin"; the file is recorded.
        ar << static_cast<std::uint8_t>(m_UseSkinFile ? 1 : 0)
           << pm::RuntimePathField(pm::StoredPath(m_SkinFilename)) << m_SkinSubStyle;
        ar.writeObjectList(m_ActionPlugins);
        ar.writeObjectList(m_DependencyModules);
        ar.writeObjectList(m_PrimerFiles);
        ar.writeObjectList(m_Events);
        // What no setup reads from the record; an undo step puts it back too.
        if (ar.isDesignerSnapshot()) {
            // Kept at the end of the record, so that the fields before it have the same places
            // with and without the snapshot part.
            ar << m_UserPrivilegeLevel;
            ar.writeStringList(m_RuntimeModules);
        }
    } else {
        ar >> m_LFCreate >> m_LFFilename >> m_LFWriteMode >> m_LFActionDetailLevel
           >> m_EnableSilentMode >> m_StartInSilentMode >> m_VerifyArchive >> m_UserProfile;
        m_MainWindowSettings.Serialize(ar);
        m_SetupRequirements.Serialize(ar);
        ar >> m_ProjectTheme >> m_ProjFileDesc >> m_ProjFileAuthor >> m_ProjFileCompany
           >> m_ProjFileCopyright >> m_ProjFileURL >> m_ProjFileEmail >> m_ProjFileNotes
           >> m_ProjFileCreatedVer >> m_ProjFileSavedVer >> m_BaseFolderArchive
           >> m_BaseFolderExternal;
        ar >> m_UseSkinFile >> m_SkinFilename >> m_SkinSubStyle;
        m_ActionPlugins.clear();
        ar.readObjectList(m_ActionPlugins);
        m_DependencyModules.clear();
        ar.readObjectList(m_DependencyModules);
        m_PrimerFiles.clear();
        ar.readObjectList(m_PrimerFiles);
        // The constructor has already put the default events into the list, so it is emptied even
        // for a fresh object; otherwise they could stand beside the loaded ones.
        m_Events.clear();
        ar.readObjectList(m_Events);
        if (ar.isDesignerSnapshot()) {
            ar >> m_UserPrivilegeLevel;
            ar.readStringList(m_RuntimeModules);
        }
    }
}

void CProjectData::ReadThemesIni(std::string_view skinFile, std::vector<std::string> &names)
{
    names.clear();
    std::string bytes;
    if (skinFile.empty() ||
        !pm::readWholeFile(pm::HostPath::fromNative(skinFile), bytes, pm::kExecutableFileLimit)
             .ok())
        return;
    std::string text;
    if (ThemesIniText(pm::ByteView(bytes.data(), bytes.size()), text))
        ParseThemesIni(text, names);
}

namespace {

// A resource name as the file keeps it (UTF-16LE), compared without case.
bool resourceNamed(const pm::PeResourceId &id, std::string_view name)
{
    // A resource may be identified by a number instead of a name; such an id does not match, and
    // no name is decoded for it.
    return id.named && pm::equalsNoCase(pm::utf16leToUtf8(id.nameUtf16), name);
}

} // namespace

bool CProjectData::ThemesIniText(pm::ByteView skinImage, std::string &text)
{
    text.clear();
    pm::PeFile file;
    if (!file.read(skinImage).ok())
        return false;
    std::vector<pm::PeResource> resources;
    if (!file.readResources(resources).ok())
        return false;
    // Skins keep their style list as the text resource "THEMES_INI"; some
    // name it after the file it was made from.
    for (const pm::PeResource &resource : resources) {
        if (!resourceNamed(resource.type, "TEXTFILE"))
            continue;
        if (!resourceNamed(resource.name, "THEMES_INI")
            && !resourceNamed(resource.name, "Themes.ini"))
            continue;
        const std::string_view data = resource.data;
        // Data shorter than the mark just gives a shorter piece that does not compare equal. Text
        // without the mark is copied byte for byte.
        if (data.substr(0, pm::kUtf16LeMark.size()) == pm::kUtf16LeMark)
            text = pm::utf16leToUtf8(data.substr(pm::kUtf16LeMark.size()));
        else
            text = data;
        return true;
    }
    return false;
}

// Goes through the lines, remembering whether it is inside a style section. A style is reported
// once both keys have a value, in either order: "[File.Blue.ini]", "ColorSchemes=A" and "Sizes=B"
// give "Blue.ini", while "Sizes=" without a value gives nothing.
void CProjectData::ParseThemesIni(std::string_view text, std::vector<std::string> &names)
{
    names.clear();
    bool inStyle = false;
    std::string style, colorSchemes, sizes;
    std::size_t start = 0;
    // `start` equals the size when the text is empty or ends in a line break; that last line is
    // empty and skipped. After it, or after a last line without a break, `end + 1` lies past the
    // size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // For "[File.Blue.ini]", 15 characters long, the name starts at 6 and takes 15 - 7 = 8
        // characters: "Blue.ini". With 7 characters or fewer there is no room for a name, and the
        // style is empty. The collected values are dropped so that one section cannot complete the
        // next.
        if (line.size() >= 5 && pm::equalsNoCase(line.substr(0, 5), "[file")) {
            // "[file" and the one character after it, then the name up to "]".
            style = line.size() > 7 ? std::string(line.substr(6, line.size() - 7)) : std::string();
            colorSchemes.clear();
            sizes.clear();
            inStyle = true;
            continue;
        }
        if (line.front() == ';')
            continue;
        // Another kind of section ends the style, so its keys are not taken for the style's own.
        if (line.front() == '[') {
            inStyle = false;
            continue;
        }
        const std::size_t equals = line.find('=', 1);
        if (!inStyle || equals == std::string_view::npos)
            continue;
        std::string_view value = line.substr(equals + 1);
        // Only the start of the line is compared, so "ColorSchemes = A", with blanks around the
        // sign, fits as well.
        if (line.size() >= 12 && pm::equalsNoCase(line.substr(0, 12), "ColorSchemes")) {
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            colorSchemes = value;
        } else if (line.size() >= 5 && pm::equalsNoCase(line.substr(0, 5), "Sizes")) {
            // Not trimmed in front, since only its being empty or not counts; a value of blanks
            // alone is already gone with the line's end.
            sizes = value;
        }
        if (!colorSchemes.empty() && !sizes.empty()) {
            names.push_back(style);
            // The style is done: a key repeated further down must not report it twice.
            inStyle = false;
        }
    }
}
