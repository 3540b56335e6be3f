/*
 * Fills a build configuration with defaults, stores and loads it as an archive record or as XML,
 * and edits its constants. Construction runs setDefaults, which copies from a BuildConfigDefaults
 * source; a later load puts the stored values over those. The archive form depends on order alone,
 * so the two halves of Serialize must change together, while the XML form gives each value a named
 * element. Both forms end with the compression settings followed by the constants. The last three
 * methods find a constant by its exact name and stop at the first match, so names must be unique
 * within a configuration.
 */
#include "project/build/CBuildConfig.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "project/preferences/CPreferences.h"

#include <algorithm>

namespace {

// Stands in while no other source is installed. Its null preferences make setDefaults leave the
// signing members alone and take the output folder from CDirectoryManager.
class NoBuildConfigDefaults final : public BuildConfigDefaults
{
public:
    const CPreferences *preferences() const override { return nullptr; }
    std::string programVersion() const override { return "1.0.0.0"; }
};

// The last resort for the output folder; setDefaults does not test whether this one exists.
constexpr std::string_view kNoOutputFolder = "C:\\Output";

// A stored path is resolved to a host path before the lookup; one that resolves to nothing counts
// as missing.
bool pathExists(std::string_view storedPath)
{
    const std::string resolved = pm::resolveStoredHostPath(storedPath);
    pm::FileStatus status;
    return !resolved.empty() && GetFileStatus(resolved, status);
}

} // namespace

template <>
BuildConfigDefaults &pm::defaultService<BuildConfigDefaults>()
{
    // Created at the first call, so it is ready even for code that runs during static
    // initialisation, and the reference stays valid afterwards.
    static NoBuildConfigDefaults none;
    return none;
}

const pm::ArchiveClass &CBuildConfig::archiveClass()
{
    static const pm::ArchiveClass cls("CBuildConfig", 1, true,
                                      pm::ArchiveClass::factoryOf<CBuildConfig>);
    return cls;
}

// Calls archiveClass at start-up for its effect alone: the class must be known before an archive
// that names it is read.
static const bool registeredCBuildConfig = (CBuildConfig::archiveClass(), true);

// The source is looked up at the moment of construction, so a configuration made while a document
// has installed itself takes that document's defaults.
CBuildConfig::CBuildConfig() : CBuildConfig(&pm::Replaceable<BuildConfigDefaults>::current()) {}

CBuildConfig::CBuildConfig(const BuildConfigDefaults *defaults)
{
    // The source is read here and its pointer is not kept; later changes to the preferences do not
    // reach this configuration.
    setDefaults(defaults);
}

void CBuildConfig::setDefaults(const BuildConfigDefaults *defaults)
{
    const CPreferences *prefs = defaults ? defaults->preferences() : nullptr;
    m_ResourceFileVersion = defaults ? defaults->programVersion() : "1.0.0.0";
    m_ResourceProductVersion = m_ResourceFileVersion;
    m_ResourceCopyright = "Copyright \xC2\xA9 Brackwater Corporation. All rights reserved.";
    m_ResourceTrademarks = "Pellmoor is a trademark of Brackwater Corporation.";
    m_OutputFolder = prefs ? prefs->m_OutputFolder : CDirectoryManager::GetFolder(18);
    // Applies to both origins: a folder from the preferences that no longer exists is replaced as
    // well, so the preference is not carried over unchanged.
    if (m_OutputFolder.empty() || !pathExists(m_OutputFolder))
        m_OutputFolder = kNoOutputFolder;
    // Without preferences these members keep what they hold, so calling this on a configuration in
    // use does not clear its signing settings.
    if (prefs) {
        m_CodeSignLocation = prefs->m_CodeSignLocation;
        m_CodeSignCertificateFile = prefs->m_CodeSignSPCFile;
        m_CodeSignPVKFile = prefs->m_CodeSignPVKFile;
        m_CodeSignTimeStampURL = prefs->m_CodeSignTimeStampURL;
        m_CodeSignSetups = static_cast<std::uint32_t>(prefs->m_CodeSignSetups);
        m_CodeSigningTool = prefs->m_CodeSignTool;
        m_Arguments = prefs->m_CodeSignArguments;
    }
}

void CBuildConfig::Serialize(pm::Archive &ar)
{
    // Comes before the branch because the version stands first in the record for storing and
    // loading alike.
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Build configuration \"" + m_Name + "\"");
        // The order of this chain is the format. A member added, dropped or moved here needs the
        // same change in the chain below, or all values after it are read into the wrong members.
        // BuildConfigSnapshot relies on this too: a member left out is not restored after a build.
        ar << m_Name << m_PreBuildProg << m_PreBuildCmdLine << m_PreBuildWait << m_PostBuildProg
           << m_PostBuildCmdLine << m_PostBuildWait << m_Filename << m_OutputFolder
           << m_SegmentSizeMode << m_CustomSegSize << m_CustomSegSizeMode << m_Platform
           << m_CollectLaunchUserInfo << m_CodeSignLocation << m_CodeSignCertificateFile
           << m_CodeSignPVKFile << m_CodeSignTimeStampURL << m_CodeSignDescription
           << m_CodeSignDescriptionURL << m_CodeSignSetups << m_CodeSigningTool << m_Arguments
           << m_UseCustomIcon << m_CustomIconFile << m_StampResources << m_ResourceCompanyName
           << m_ResourceCopyright << m_ResourceFileDescription << m_ResourceFileVersion
           << m_ResourceInternalName << m_ResourcePrivateBuild << m_ResourceProductName
           << m_ResourceComments << m_ResourceProductVersion << m_ResourceSpecialBuild
           << m_ResourceTrademarks;
        m_Compression.Serialize(ar);
        // These three follow the compression settings' own record as separate values, and the
        // loading branch takes them from the same place.
        ar << m_Compression.GetDictionarySize() << m_Compression.GetWordSize()
           << m_Compression.GetCPUThreads();
        ar.writeObjectList(m_Vars);
    } else {
        ar >> m_Name >> m_PreBuildProg >> m_PreBuildCmdLine >> m_PreBuildWait >> m_PostBuildProg
            >> m_PostBuildCmdLine >> m_PostBuildWait >> m_Filename >> m_OutputFolder
            >> m_SegmentSizeMode >> m_CustomSegSize >> m_CustomSegSizeMode >> m_Platform
            >> m_CollectLaunchUserInfo >> m_CodeSignLocation >> m_CodeSignCertificateFile
            >> m_CodeSignPVKFile >> m_CodeSignTimeStampURL >> m_CodeSignDescription
            >> m_CodeSignDescriptionURL >> m_CodeSignSetups >> m_CodeSigningTool >> m_Arguments
            >> m_UseCustomIcon >> m_CustomIconFile >> m_StampResources >> m_ResourceCompanyName
            >> m_ResourceCopyright >> m_ResourceFileDescription >> m_ResourceFileVersion
            >> m_ResourceInternalName >> m_ResourcePrivateBuild >> m_ResourceProductName
            >> m_ResourceComments >> m_ResourceProductVersion >> m_ResourceSpecialBuild
            >> m_ResourceTrademarks;
        m_Compression.Serialize(ar);
        // Loaded into locals first because the compression settings take these values through
        // setters.
        std::int32_t dictionary = 0;
        std::int32_t wordSize = 0;
        std::int32_t threads = 0;
        ar >> dictionary >> wordSize >> threads;
        m_Compression.SetDictionarySize(dictionary);
        m_Compression.SetWordSize(wordSize);
        m_Compression.SetCPUThreads(threads);
        // Loading can meet a configuration that already has constants, as when BuildConfigSnapshot
        // restores one. The old objects are destroyed here, so pointers to them must not be held
        // across a load.
        m_Vars.clear();
        ar.readObjectList(m_Vars);
    }
}

bool CBuildConfig::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("BuildConfig", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    // The chain stops at the first failure. Its last two steps add and enter "Vars", so a true
    // result also means that the document now stands inside that element, two levels below where
    // the caller left it.
    bool ok = WriteXmlString(doc, "Name", m_Name)
        && WriteXmlString(doc, "PreBuildProg", m_PreBuildProg)
        && WriteXmlString(doc, "PreBuildCmdLine", m_PreBuildCmdLine)
        && WriteXmlUInt(doc, "PreBuildWait", m_PreBuildWait)
        && WriteXmlString(doc, "PostBuildProg", m_PostBuildProg)
        && WriteXmlString(doc, "PostBuildCmdLine", m_PostBuildCmdLine)
        && WriteXmlUInt(doc, "PostBuildWait", m_PostBuildWait)
        && WriteXmlString(doc, "Filename", m_Filename)
        && WriteXmlString(doc, "OutputFolder", m_OutputFolder)
        && WriteXmlInt(doc, "SegmentSizeMode", m_SegmentSizeMode)
        && WriteXmlUInt64(doc, "CustomSegSize", m_CustomSegSize)
        && WriteXmlInt(doc, "CustomSegSizeMode", m_CustomSegSizeMode)
        && WriteXmlInt(doc, "Platform", m_Platform)
        && WriteXmlUInt(doc, "CollectLaunchUserInfo", m_CollectLaunchUserInfo)
        && WriteXmlString(doc, "CodeSignLocation", m_CodeSignLocation)
        && WriteXmlString(doc, "CodeSignCertificateFile", m_CodeSignCertificateFile)
        && WriteXmlString(doc, "CodeSignPVKFile", m_CodeSignPVKFile)
        && WriteXmlString(doc, "CodeSignTimeStampURL", m_CodeSignTimeStampURL)
        && WriteXmlString(doc, "CodeSignDescription", m_CodeSignDescription)
        && WriteXmlString(doc, "CodeSignDescriptionURL", m_CodeSignDescriptionURL)
        && WriteXmlUInt(doc, "CodeSignSetups", m_CodeSignSetups)
        && WriteXmlInt(doc, "CodeSigningTool", m_CodeSigningTool)
        && WriteXmlString(doc, "Arguments", m_Arguments)
        && WriteXmlUInt(doc, "UseCustomIcon", m_UseCustomIcon)
        && WriteXmlString(doc, "CustomIconFile", m_CustomIconFile)
        && WriteXmlString(doc, "ResourceFileVersion", m_ResourceFileVersion)
        && WriteXmlString(doc, "ResourceProductVersion", m_ResourceProductVersion)
        && WriteXmlString(doc, "ResourceCompanyName", m_ResourceCompanyName)
        && WriteXmlString(doc, "ResourceProductName", m_ResourceProductName)
        && WriteXmlString(doc, "ResourceComments", m_ResourceComments)
        && WriteXmlString(doc, "ResourceInternalName", m_ResourceInternalName)
        && WriteXmlString(doc, "ResourceFileDescription", m_ResourceFileDescription)
        && WriteXmlString(doc, "ResourceCopyright", m_ResourceCopyright)
        && WriteXmlString(doc, "ResourceTrademarks", m_ResourceTrademarks)
        && WriteXmlString(doc, "ResourcePrivateBuild", m_ResourcePrivateBuild)
        && WriteXmlString(doc, "ResourceSpecialBuild", m_ResourceSpecialBuild)
        && WriteXmlUInt(doc, "StampResources", m_StampResources) && m_Compression.WriteXml(doc)
        && doc.AddElementEx("Vars", {}, CXmlDocument::AddAsChild) && doc.EnterElement();
    if (ok) {
        // After one constant fails, the test of ok keeps the remaining ones from being written,
        // and the failure stays in the result.
        for (const auto &var : m_Vars)
            ok = ok && var->WriteXml(doc);
        // Only due when the chain got as far as entering "Vars"; after an earlier failure this
        // step would leave "BuildConfig", and the next one the caller's own element.
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return ok;
}

bool CBuildConfig::ReadXml(CXmlDocument &doc)
{
    // The only way to fail, and it comes before any member has been changed.
    if (!FindXmlElement(doc, "BuildConfig") || !doc.EnterElement())
        return false;
    // None of the reads from here on decides the result, so a configuration lacking some elements
    // still loads.
    ReadXmlString(doc, "Name", m_Name);
    ReadXmlString(doc, "PreBuildProg", m_PreBuildProg);
    ReadXmlString(doc, "PreBuildCmdLine", m_PreBuildCmdLine);
    // The wait flags and CollectLaunchUserInfo are written as unsigned numbers but read with the
    // byte reader, unlike UseCustomIcon and StampResources further down.
    ReadXmlByte(doc, "PreBuildWait", m_PreBuildWait);
    ReadXmlString(doc, "PostBuildProg", m_PostBuildProg);
    ReadXmlString(doc, "PostBuildCmdLine", m_PostBuildCmdLine);
    ReadXmlByte(doc, "PostBuildWait", m_PostBuildWait);
    ReadXmlString(doc, "Filename", m_Filename);
    ReadXmlString(doc, "OutputFolder", m_OutputFolder);
    ReadXmlInt(doc, "SegmentSizeMode", m_SegmentSizeMode);
    ReadXmlUInt64(doc, "CustomSegSize", m_CustomSegSize);
    ReadXmlInt(doc, "CustomSegSizeMode", m_CustomSegSizeMode);
    ReadXmlInt(doc, "Platform", m_Platform);
    ReadXmlByte(doc, "CollectLaunchUserInfo", m_CollectLaunchUserInfo);
    ReadXmlString(doc, "CodeSignLocation", m_CodeSignLocation);
    ReadXmlString(doc, "CodeSignCertificateFile", m_CodeSignCertificateFile);
    ReadXmlString(doc, "CodeSignPVKFile", m_CodeSignPVKFile);
    ReadXmlString(doc, "CodeSignTimeStampURL", m_CodeSignTimeStampURL);
    ReadXmlString(doc, "CodeSignDescription", m_CodeSignDescription);
    ReadXmlString(doc, "CodeSignDescriptionURL", m_CodeSignDescriptionURL);
    ReadXmlUInt(doc, "CodeSignSetups", m_CodeSignSetups);
    ReadXmlInt(doc, "CodeSigningTool", m_CodeSigningTool);
    ReadXmlString(doc, "Arguments", m_Arguments);
    ReadXmlUInt(doc, "UseCustomIcon", m_UseCustomIcon);
    ReadXmlString(doc, "CustomIconFile", m_CustomIconFile);
    ReadXmlString(doc, "ResourceFileVersion", m_ResourceFileVersion);
    ReadXmlString(doc, "ResourceProductVersion", m_ResourceProductVersion);
    ReadXmlString(doc, "ResourceCompanyName", m_ResourceCompanyName);
    ReadXmlString(doc, "ResourceProductName", m_ResourceProductName);
    ReadXmlString(doc, "ResourceComments", m_ResourceComments);
    ReadXmlString(doc, "ResourceInternalName", m_ResourceInternalName);
    ReadXmlString(doc, "ResourceFileDescription", m_ResourceFileDescription);
    ReadXmlString(doc, "ResourceCopyright", m_ResourceCopyright);
    ReadXmlString(doc, "ResourceTrademarks", m_ResourceTrademarks);
    ReadXmlString(doc, "ResourcePrivateBuild", m_ResourcePrivateBuild);
    ReadXmlString(doc, "ResourceSpecialBuild", m_ResourceSpecialBuild);
    ReadXmlUInt(doc, "StampResources", m_StampResources);
    // "Vars" is looked for after the compression element when there is one,
    // else anywhere in the configuration.
    if (!m_Compression.ReadXml(doc))
        doc.RewindChildren();
    // Cleared even if no "Vars" element follows; such a configuration ends up without constants.
    m_Vars.clear();
    if (doc.FindNextChildElement("Vars") && doc.EnterElement()) {
        // Each search goes on from the child found last, so constants are added in document order.
        // That matters because all configurations keep theirs in the same order.
        while (doc.FindNextChildElement("BCVar")) {
            // A constant that cannot be read is dropped, and its object is freed at the end of the
            // pass.
            auto var = std::make_unique<CBCVar>();
            if (var->ReadXml(doc))
                m_Vars.push_back(std::move(var));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

void CBuildConfig::SetConstantValue(std::string_view name, std::string_view value)
{
    // Letter case counts here, unlike in CVarTable: "#Version#" does not find "#VERSION#".
    const auto found = std::find_if(m_Vars.begin(), m_Vars.end(),
                                    [&](const auto &var) { return var->m_Name == name; });
    // An unknown name is passed over without notice; no constant is added for it.
    if (found != m_Vars.end())
        (*found)->m_Value = std::string(value);
}

bool CBuildConfig::RenameConstant(std::string_view oldName, std::string_view newName,
                                  std::optional<std::string_view> value)
{
    // The constant is changed in place, so it keeps its position in the list. The new name is not
    // compared with the others, so the caller must make sure it is free.
    const auto found = std::find_if(m_Vars.begin(), m_Vars.end(),
                                    [&](const auto &var) { return var->m_Name == oldName; });
    if (found == m_Vars.end())
        return false;
    (*found)->m_Name = std::string(newName);
    // No value leaves the old one standing, whereas an empty text is a value and clears it.
    if (value)
        (*found)->m_Value = std::string(*value);
    return true;
}

// The constants behind the removed one move up and keep their order. To keep configurations
// matched, the caller has to remove the same name from each.
void CBuildConfig::RemoveConstant(std::string_view name)
{
    const auto found = std::find_if(m_Vars.begin(), m_Vars.end(),
                                    [&](const auto &var) { return var->m_Name == name; });
    if (found != m_Vars.end())
        m_Vars.erase(found);
}
