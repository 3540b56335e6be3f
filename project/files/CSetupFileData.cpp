/*
 * Moves one file entry between the project XML, the setup's archive record and the facts found on
 * disk. The XML form is keyed by name and tolerates missing values, while the archive form has no
 * names, so its storing and loading branches must list the same fields in the same order.
 * Preferences decide which disk facts reach the XML; the archive record carries them regardless.
 * ReadFileFacts fills those facts from a file status and, on request, a version resource, and
 * ExpandVariables rewrites texts in place, so an entry that is to keep its variables must not be
 * passed to it.
 */
#include "project/files/CSetupFileData.h"

#include "foundation/executables/CBWGetFileVersionInfo.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "project/preferences/CPreferences.h"
#include "project/variables/CSessionVariableManager.h"

namespace {

// A time of the archive form: a marker, then 64-bit seconds. Older records
// hold the seconds as one signed 32-bit value without the marker.
constexpr std::uint32_t kTimeMarker = 0x8000000A;

// The marker goes first because loadTime decides by the first 32 bits which form follows. Both
// must change together.
void storeTime(pm::Archive &ar, std::int64_t seconds)
{
    ar << kTimeMarker << seconds;
}

// Reads either form of a time through one 32-bit read. Without the marker those bits are the time
// itself, and the cast gives back their sign: 0xFFFFFFFF becomes -1. The one old value that cannot
// be told from a marker is -2147483638, whose bits are 0x8000000A.
std::int64_t loadTime(pm::Archive &ar)
{
    std::uint32_t first = 0;
    ar >> first;
    if (first != kTimeMarker)
        return static_cast<std::int32_t>(first);
    std::int64_t seconds = 0;
    ar >> seconds;
    return seconds;
}

// Takes the byte as a number and hands it on as an integer, so 1 is written as a number and not as
// the character with that code. It also serves byte fields that hold more than 0 or 1, such as
// Overwrite and Attrib.
bool writeFlag(CXmlDocument &doc, std::string_view name, std::uint8_t value)
{
    return WriteXmlInt(doc, name, value);
}

// Parses into 64 unsigned bits before the cast, so a number above 2147483647 is not folded into a
// negative 32-bit one. When the key cannot be read, the time keeps its value.
void readTime(CXmlDocument &doc, std::string_view name, std::int64_t &value)
{
    std::uint64_t low = 0;
    if (ReadXmlUnsigned(doc, name, low))
        value = static_cast<std::int64_t>(low);
}

} // namespace

const pm::ArchiveClass &CSetupFileData::archiveClass()
{
    static const pm::ArchiveClass cls("CSetupFileData", 1, true,
                                      pm::ArchiveClass::factoryOf<CSetupFileData>);
    return cls;
}

// archiveClass() keeps its object in a function-local static, so it is built on first use,
// whichever source file is initialised first.
static const bool registeredCSetupFileData = (CSetupFileData::archiveClass(), true);

CSetupFileData::XmlOptions CSetupFileData::OptionsFrom(const CPreferences &preferences)
{
    // The preferences are integers, and a value other than 0 turns the option on.
    return {preferences.m_SaveFileTimeStatInfo != 0, preferences.m_SaveFileVersionInfo != 0};
}

// The condition manager supplies the starting OS condition; the other members take theirs from the
// class declaration.
CSetupFileData::CSetupFileData() : m_OS(COSConditionManager().MakeDefault()) {}

bool CSetupFileData::HasShortcuts() const
{
    return m_SCStartRoot || m_SCStartProgs || m_SCAppFld || m_SCStartup || m_SCDesk
        || m_SCQLaunch || m_SCCust;
}

// The options only leave elements out; nothing in the entry changes. Returns 0 when the element
// could not be added or entered, before a value is written. A new property needs a line here, one
// in ReadXml and one in both branches of Serialize.
int CSetupFileData::WriteXml(CXmlDocument &doc, const XmlOptions &options) const
{
    if (!doc.AddElementEx("FileData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return 0;
    writeFlag(doc, "FldRef", m_FldRef);
    WriteXmlString(doc, "FullName", m_FullName);
    WriteXmlString(doc, "FileName", m_FileName);
    WriteXmlString(doc, "Source", m_Source);
    WriteXmlString(doc, "Ext", m_Ext);
    WriteXmlString(doc, "RTSource", m_RTSource);
    WriteXmlString(doc, "Desc", m_Desc);
    writeFlag(doc, "Recurse", m_Recurse);
    writeFlag(doc, "MatchMode", m_MatchMode);
    // With this option off, the size, attributes and times are absent from the file, and ReadXml
    // then leaves them as they are: a new entry loads with size 0 and times 0 until ReadFileFacts
    // fills them.
    if (options.saveFileTimeStatInfo) {
        WriteXmlUInt64(doc, "Size", m_Size);
        writeFlag(doc, "Attrib", m_Attrib);
        WriteXmlLowInt(doc, "TmCreate", m_TmCreate);
        WriteXmlLowInt(doc, "TmAccess", m_TmAccess);
        WriteXmlLowInt(doc, "TmModify", m_TmModify);
    }
    // The version words have their own switch, so a project can keep versions without times, or
    // the other way round.
    if (options.saveFileVersionInfo) {
        writeFlag(doc, "UseTrueVer", m_UseTrueVer);
        WriteXmlUInt(doc, "ProdVerMS", m_ProdVerMS);
        WriteXmlUInt(doc, "ProdVerLS", m_ProdVerLS);
        WriteXmlUInt(doc, "FileVerMS", m_FileVerMS);
        WriteXmlUInt(doc, "FileVerLS", m_FileVerLS);
    }
    // The file date words follow the time option although they stand after the version words,
    // hence a second block with the same test instead of one longer one.
    if (options.saveFileTimeStatInfo) {
        WriteXmlUInt(doc, "FileDateMS", m_FileDateMS);
        WriteXmlUInt(doc, "FileDateLS", m_FileDateLS);
    }
    WriteXmlString(doc, "Dest", m_Dest);
    writeFlag(doc, "Overwrite", m_Overwrite);
    writeFlag(doc, "Backup", m_Backup);
    writeFlag(doc, "Protect", m_Protect);
    WriteXmlInt(doc, "InstallOrder", m_InstallOrder);
    writeFlag(doc, "SCStartRoot", m_SCStartRoot);
    writeFlag(doc, "SCStartProgs", m_SCStartProgs);
    writeFlag(doc, "SCAppFld", m_SCAppFld);
    writeFlag(doc, "SCStartup", m_SCStartup);
    writeFlag(doc, "SCDesk", m_SCDesk);
    writeFlag(doc, "SCQLaunch", m_SCQLaunch);
    writeFlag(doc, "SCCust", m_SCCust);
    WriteXmlString(doc, "CustSCPath", m_CustSCPath);
    WriteXmlString(doc, "SCDesc", m_SCDesc);
    WriteXmlString(doc, "SCComment", m_SCComment);
    WriteXmlString(doc, "SCArgs", m_SCArgs);
    WriteXmlString(doc, "SCWork", m_SCWork);
    writeFlag(doc, "UseExtIco", m_UseExtIco);
    WriteXmlString(doc, "IcoFN", m_IcoFN);
    WriteXmlUInt(doc, "IcoIdx", m_IcoIdx);
    writeFlag(doc, "IcoShowMd", m_IcoShowMd);
    WriteXmlInt(doc, "IcoHK", m_IcoHK);
    writeFlag(doc, "RegTTF", m_RegTTF);
    WriteXmlString(doc, "TTFName", m_TTFName);
    writeFlag(doc, "RegOCX", m_RegOCX);
    writeFlag(doc, "RegTLB", m_RegTLB);
    writeFlag(doc, "SupInUse", m_SupInUse);
    writeFlag(doc, "Compress", m_Compress);
    writeFlag(doc, "UseOrigAttr", m_UseOrigAttr);
    WriteXmlUInt(doc, "Attr", m_Attr);
    writeFlag(doc, "NoCRC", m_NoCRC);
    writeFlag(doc, "NoRemove", m_NoRemove);
    writeFlag(doc, "Shared", m_Shared);
    // The OS condition writes its own elements at this place, inside the still open "FileData".
    COSConditionManager::WriteXml(doc, m_OS);
    WriteXmlString(doc, "RTCond", m_RTCond);
    WriteXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    WriteXmlString(doc, "Package", m_Package);
    WriteXmlStringList(doc, "Packages", "Pack", m_Packages);
    WriteXmlString(doc, "Notes", m_Notes);
    WriteXmlUInt64(doc, "CompSize", m_CompSize);
    WriteXmlUInt(doc, "CRC", m_CRC);
    writeFlag(doc, "StoreOnly", m_StoreOnly);
    doc.LeaveElement();
    return 1;
}

// Needs no options: it asks for each key, and those left out at saving are simply not found.
// Reading into an entry that was used before therefore mixes old and new values; start from a new
// one when the defaults should fill the gaps.
int CSetupFileData::ReadXml(CXmlDocument &doc)
{
    if (doc.GetChildElementName() != "FileData" || !doc.EnterElement())
        return 0;
    ReadXmlByte(doc, "FldRef", m_FldRef);
    ReadXmlString(doc, "FullName", m_FullName);
    ReadXmlString(doc, "FileName", m_FileName);
    ReadXmlString(doc, "Source", m_Source);
    ReadXmlString(doc, "Ext", m_Ext);
    ReadXmlString(doc, "RTSource", m_RTSource);
    ReadXmlString(doc, "Desc", m_Desc);
    ReadXmlByte(doc, "Recurse", m_Recurse);
    ReadXmlByte(doc, "MatchMode", m_MatchMode);
    ReadXmlUInt64(doc, "Size", m_Size);
    ReadXmlByte(doc, "Attrib", m_Attrib);
    readTime(doc, "TmCreate", m_TmCreate);
    readTime(doc, "TmAccess", m_TmAccess);
    readTime(doc, "TmModify", m_TmModify);
    ReadXmlByte(doc, "UseTrueVer", m_UseTrueVer);
    ReadXmlULong(doc, "ProdVerMS", m_ProdVerMS);
    ReadXmlULong(doc, "ProdVerLS", m_ProdVerLS);
    ReadXmlULong(doc, "FileVerMS", m_FileVerMS);
    ReadXmlULong(doc, "FileVerLS", m_FileVerLS);
    ReadXmlULong(doc, "FileDateMS", m_FileDateMS);
    ReadXmlULong(doc, "FileDateLS", m_FileDateLS);
    ReadXmlString(doc, "Dest", m_Dest);
    ReadXmlByte(doc, "Overwrite", m_Overwrite);
    ReadXmlByte(doc, "Backup", m_Backup);
    ReadXmlByte(doc, "Protect", m_Protect);
    ReadXmlInt(doc, "InstallOrder", m_InstallOrder);
    ReadXmlByte(doc, "SCStartRoot", m_SCStartRoot);
    ReadXmlByte(doc, "SCStartProgs", m_SCStartProgs);
    ReadXmlByte(doc, "SCAppFld", m_SCAppFld);
    ReadXmlByte(doc, "SCStartup", m_SCStartup);
    ReadXmlByte(doc, "SCDesk", m_SCDesk);
    ReadXmlByte(doc, "SCQLaunch", m_SCQLaunch);
    ReadXmlByte(doc, "SCCust", m_SCCust);
    ReadXmlString(doc, "CustSCPath", m_CustSCPath);
    ReadXmlString(doc, "SCDesc", m_SCDesc);
    ReadXmlString(doc, "SCComment", m_SCComment);
    ReadXmlString(doc, "SCArgs", m_SCArgs);
    ReadXmlString(doc, "SCWork", m_SCWork);
    ReadXmlByte(doc, "UseExtIco", m_UseExtIco);
    ReadXmlString(doc, "IcoFN", m_IcoFN);
    ReadXmlULong(doc, "IcoIdx", m_IcoIdx);
    ReadXmlByte(doc, "IcoShowMd", m_IcoShowMd);
    // The shortcut key is a 16-bit member, so it has its own reader, although WriteXml sends it
    // out as a plain integer.
    ReadXmlWord(doc, "IcoHK", m_IcoHK);
    ReadXmlByte(doc, "RegTTF", m_RegTTF);
    ReadXmlString(doc, "TTFName", m_TTFName);
    ReadXmlByte(doc, "RegOCX", m_RegOCX);
    ReadXmlByte(doc, "RegTLB", m_RegTLB);
    ReadXmlByte(doc, "SupInUse", m_SupInUse);
    ReadXmlByte(doc, "Compress", m_Compress);
    ReadXmlByte(doc, "UseOrigAttr", m_UseOrigAttr);
    ReadXmlULong(doc, "Attr", m_Attr);
    ReadXmlByte(doc, "NoCRC", m_NoCRC);
    ReadXmlByte(doc, "NoRemove", m_NoRemove);
    ReadXmlByte(doc, "Shared", m_Shared);
    COSConditionManager().ReadXml(doc, m_OS);
    ReadXmlString(doc, "RTCond", m_RTCond);
    ReadXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    ReadXmlString(doc, "Package", m_Package);
    ReadXmlStringList(doc, "Packages", "Pack", m_Packages);
    ReadXmlString(doc, "Notes", m_Notes);
    ReadXmlUInt64(doc, "CompSize", m_CompSize);
    ReadXmlULong(doc, "CRC", m_CRC);
    ReadXmlByte(doc, "StoreOnly", m_StoreOnly);
    // Leaving the element puts the cursor back on the parent, so that the caller can go on to the
    // next row.
    doc.LeaveElement();
    return 1;
}

// The record has no field names, so a reader depends on position alone. The order is not that of
// the XML: m_InstallOrder stands between m_NoCRC and m_NoRemove, and m_SCComment comes before
// m_SCDesc. Swapping two strings would still load, with their values exchanged.
void CSetupFileData::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "File \"" + m_FullName + "\"");
        // The setup creates the file under its name, in its destination
        // folder, and its shortcuts under their description and folder; the
        // source's path on this machine it merely records.
        ar << m_FldRef << pm::RuntimePathField(pm::StoredPath(m_FullName))
           << pm::SetupNameField{m_FileName} << pm::RuntimePathField(pm::StoredPath(m_Source))
           << m_Ext << m_RTSource << m_Desc
           << m_Recurse << m_MatchMode << m_Size << m_Attrib;
        // The times cannot join the chains around them, because their marker has to go in front of
        // each value.
        storeTime(ar, m_TmCreate);
        storeTime(ar, m_TmAccess);
        storeTime(ar, m_TmModify);
        ar << m_UseTrueVer << m_ProdVerMS << m_ProdVerLS << m_FileVerMS << m_FileVerLS
           << m_FileDateMS << m_FileDateLS << pm::SetupNameField{m_Dest} << m_Overwrite
           << m_Backup << m_Protect << m_SCStartRoot << m_SCStartProgs << m_SCAppFld
           << m_SCStartup << m_SCDesk << m_SCQLaunch << m_SCCust
           << pm::SetupNameField{m_CustSCPath} << m_SCComment << pm::SetupNameField{m_SCDesc}
           << m_SCArgs << m_SCWork << m_UseExtIco << m_IcoFN << m_IcoIdx << m_IcoShowMd << m_IcoHK
           << m_RegTTF << m_TTFName << m_RegOCX << m_RegTLB << m_SupInUse << m_Compress
           << m_UseOrigAttr << m_Attr << m_NoCRC << m_InstallOrder << m_NoRemove << m_Shared;
        // One call serves both directions: the manager is handed the archive, which knows whether
        // it is storing. It must stand at the same point in both branches.
        COSConditionManager().Serialize(ar, m_OS);
        ar << m_RTCond;
        ar.writeStringList(m_BuildConfigs);
        ar << m_Package;
        ar.writeStringList(m_Packages);
        ar << m_Notes << m_CompSize << m_CRC << m_StoreOnly;
    } else {
        // The fields that were wrapped when stored, such as m_FullName and m_Dest, are read as
        // plain strings. What comes back is the text the wrapper wrote, which may differ from the
        // member's text before storing.
        ar >> m_FldRef >> m_FullName >> m_FileName >> m_Source >> m_Ext >> m_RTSource >> m_Desc
            >> m_Recurse >> m_MatchMode >> m_Size >> m_Attrib;
        // These are separate statements because each loadTime call takes a varying amount from the
        // archive: one value for an old record, two for a marked one.
        m_TmCreate = loadTime(ar);
        m_TmAccess = loadTime(ar);
        m_TmModify = loadTime(ar);
        ar >> m_UseTrueVer >> m_ProdVerMS >> m_ProdVerLS >> m_FileVerMS >> m_FileVerLS
            >> m_FileDateMS >> m_FileDateLS >> m_Dest >> m_Overwrite >> m_Backup >> m_Protect
            >> m_SCStartRoot >> m_SCStartProgs >> m_SCAppFld >> m_SCStartup >> m_SCDesk
            >> m_SCQLaunch >> m_SCCust >> m_CustSCPath >> m_SCComment >> m_SCDesc >> m_SCArgs
            >> m_SCWork >> m_UseExtIco >> m_IcoFN >> m_IcoIdx >> m_IcoShowMd >> m_IcoHK
            >> m_RegTTF >> m_TTFName >> m_RegOCX >> m_RegTLB >> m_SupInUse >> m_Compress
            >> m_UseOrigAttr >> m_Attr >> m_NoCRC >> m_InstallOrder >> m_NoRemove >> m_Shared;
        COSConditionManager().Serialize(ar, m_OS);
        ar >> m_RTCond;
        ar.readStringList(m_BuildConfigs);
        ar >> m_Package;
        // The stored packages are added to those the entry holds.
        std::vector<std::string> packages;
        ar.readStringList(packages);
        // Duplicates are kept: an entry holding "A" that reads "A" and "B" ends with "A", "A",
        // "B". A new entry starts with no packages and ends with the stored list.
        m_Packages.insert(m_Packages.end(), packages.begin(), packages.end());
        ar >> m_Notes >> m_CompSize >> m_CRC >> m_StoreOnly;
    }
}

void CSetupFileData::ExpandVariables(const CSessionVariableManager &variables)
{
    // Pointers let the loop overwrite the members themselves. A new text member is expanded only
    // once it is listed here.
    for (std::string *text : {&m_FullName, &m_FileName, &m_Source, &m_Ext, &m_RTSource, &m_Dest,
                              &m_SCDesc, &m_SCArgs, &m_SCWork, &m_IcoFN, &m_SCComment, &m_Package,
                              &m_TTFName, &m_RTCond})
        *text = variables.ExpandVariables(*text);
    for (std::string &package : m_Packages)
        package = variables.ExpandVariables(package);
}

// Works in two stages: the status is gathered into a local first, so a failed lookup returns
// before a member is touched, and then the facts are copied over. A version resource that is
// missing or unreadable is no failure; the call still gives true with m_UseTrueVer 0.
bool CSetupFileData::ReadFileFacts(std::string_view path, bool readVersion,
                                   const struct stat *known)
{
    pm::FileStatus status;
    // A status the caller already has saves a second look at the disk, and this path cannot fail
    // here. It must belong to `path`, since nothing compares the two.
    if (known != nullptr)
        FileStatusOf(path, *known, status);
    else if (!GetFileStatus(path, status))
        return false;
    m_Size = status.size;
    m_Attrib = status.attributes;
    m_TmCreate = status.creationTime;
    m_TmAccess = status.lastAccessTime;
    m_TmModify = status.lastWriteTime;
    // Taken from the same status as the size and times, so that the stamp describes the file state
    // those facts belong to.
    m_WriteStamp = status.writeStamp;
    // Clears what an earlier file left behind. Without this, an entry moved from a file with a
    // version to one without would go on showing the old version. The file date words are not
    // filled again below, so they are 0 after a successful call.
    m_UseTrueVer = 0;
    m_ProdVerMS = m_ProdVerLS = m_FileVerMS = m_FileVerLS = 0;
    m_FileDateMS = m_FileDateLS = 0;
    pm::FixedFileVersion fixed;
    // The flag is tested first, so the version resource is not opened when the caller does not
    // want it.
    if (readVersion && CBWGetFileVersionInfo().GetFixedVersion(path, fixed)) {
        m_ProdVerMS = fixed.productVersionMS;
        m_ProdVerLS = fixed.productVersionLS;
        m_FileVerMS = fixed.fileVersionMS;
        m_FileVerLS = fixed.fileVersionLS;
        // Set after the four words are in place: 1 tells that they came from a resource, where
        // zeros alone could also be a real version.
        m_UseTrueVer = 1;
    }
    return true;
}
