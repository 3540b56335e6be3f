/*
 * Decides whether a file entry passes a filter, and carries the filter to and from XML and the
 * archive. Matches sends Install Order and Size down an integer path; other properties first
 * become text in RenderProperty, and the rule then tests that text against the criteria. An empty
 * text therefore also stands for "no value" under the two emptiness rules. Property and rule are
 * stored as plain numbers, so the name tables, the switches and saved filters all depend on the
 * same numbering.
 */
#include "project/files/CPMRFilesFilter.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/MatchWildcard.h"
#include "foundation/text/VersionStrings.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "project/build/CBuildConfigManager.h"
#include "project/files/CSetupFileData.h"

#include <array>
#include <cstdio>

namespace {

// Indexed by property number, so the order here must follow the Property enum. An entry out of
// place would show a wrong name while Matches still tested the property behind the number.
constexpr std::array<const char *, CPMRFilesFilter::PropertyCount> kPropertyNames = {
    "Build Configurations", "Compress File",    "Create Backup",    "Date",
    "Description",          "Destination",      "Disable CRC Check", "Failsafe Copy",
    "File Extension",       "File Version",     "Filename",         "Install Attributes",
    "Install Order",        "Local Folder",     "Never Remove",     "OS Condition",
    "Overwrite",            "Package",          "Product Version",  "Register COM",
    "Register TTF",         "Register TypeLib", "Runtime Folder",   "Script Condition",
    "Shared",               "Shortcut",         "Size",             "Status",
    "Supress In-Use Notice"};

// Indexed by rule number in the same way: 4 gives "Is Empty".
constexpr std::array<const char *, CPMRFilesFilter::RuleCount> kRuleNames = {
    "Does Not Match Pattern", "Equal To",  "Greater Than", "Greater Than or Equal To",
    "Is Empty",               "Is Not Empty", "Less Than", "Less Than or Equal To",
    "Matches Pattern",        "Not Equal To"};

// Indexed by the entry's m_Overwrite value; criteria are compared with these full sentences, so
// rewording one changes which saved filters match.
constexpr std::array<const char *, 5> kOverwriteTexts = {
    "Overwrite if existing file is same or older", "Overwrite if existing file is older",
    "Always overwrite existing file", "Never overwrite existing file", "Ask the user"};

std::string yesNo(std::uint8_t flag)
{
    return flag ? "TRUE" : "FALSE";
}

std::string versionText(std::uint32_t ms, std::uint32_t ls)
{
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

std::string joinWithCommas(const std::vector<std::string> &items)
{
    return JoinStringList(items, ",");
}

// Gives the shortcut's description followed by its places in table order: "App" with the desktop
// and startup flags set becomes "App (Startup, Desktop)". An entry without shortcuts gives an
// empty text, so "Is Empty" finds it.
std::string shortcutText(const CSetupFileData &entry)
{
    if (!entry.HasShortcuts())
        return {};
    std::string places;
    const std::pair<std::uint8_t, const char *> locations[] = {
        {entry.m_SCStartRoot, "Start Menu, "},
        {entry.m_SCStartProgs, "Start Menu > Programs, "},
        {entry.m_SCAppFld, "Start Menu > AppFolder, "},
        {entry.m_SCStartup, "Startup, "},
        {entry.m_SCDesk, "Desktop, "},
        {entry.m_SCQLaunch, "Quick Launch, "},
        {entry.m_SCCust, "Custom, "},
    };
    for (const auto &[set, text] : locations) {
        if (set)
            places += text;
    }
    // Each place text ends in a comma and a space, so the last separator has to be cut off. The
    // empty test comes first because no flag may be set, which leaves "()".
    while (!places.empty() && (places.back() == ',' || places.back() == ' '))
        places.pop_back();
    return entry.m_SCDesc + " (" + places + ")";
}

// The properties that Matches compares as integers. RenderProperty has no case for them, so one
// added here also needs a branch in numberOf, which returns the install order for whatever is not
// Size.
bool isNumeric(std::int32_t property)
{
    return property == CPMRFilesFilter::InstallOrder || property == CPMRFilesFilter::Size;
}

std::int64_t numberOf(const CSetupFileData &entry, std::int32_t property)
{
    return property == CPMRFilesFilter::Size ? static_cast<std::int64_t>(entry.m_Size)
                                             : entry.m_InstallOrder;
}

bool isVersion(std::int32_t property)
{
    return property == CPMRFilesFilter::FileVersion || property == CPMRFilesFilter::ProductVersion;
}

// How a text property orders against the criteria: versions part by part when
// the entry holds a version, other texts case-blind in the C runtime's order.
int orderOf(const std::string &text, const std::string &criteria, bool asVersion)
{
    return asVersion ? CompareVersionStrings(text, criteria)
                     : pm::compareLowerCase(text, criteria);
}

} // namespace

const pm::ArchiveClass &CPMRFilesFilter::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRFilesFilter", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRFilesFilter>);
    return cls;
}

// The comma expression calls archiveClass() during static initialization, so the class object is
// built then instead of at its first use. The bool only gives that call a place to run.
static const bool registeredCPMRFilesFilter = (CPMRFilesFilter::archiveClass(), true);

std::string CPMRFilesFilter::PropertyName(std::int32_t property)
{
    return property >= 0 && property < PropertyCount ? kPropertyNames[static_cast<std::size_t>(property)]
                                                     : "";
}

std::string CPMRFilesFilter::RuleName(std::int32_t rule)
{
    return rule >= 0 && rule < RuleCount ? kRuleNames[static_cast<std::size_t>(rule)] : "";
}

std::string CPMRFilesFilter::RenderProperty(const CSetupFileData &entry, std::int32_t property)
{
    switch (property) {
    case BuildConfigurations: return joinWithCommas(entry.m_BuildConfigs);
    case CompressFile: return yesNo(entry.m_Compress);
    case CreateBackup: return yesNo(entry.m_Backup);
    // Year first and zero-padded, so the text order used by the greater and less rules is also the
    // date order: "2023-09-30" sorts before "2023-10-01".
    case Date: return pm::formatEnglishTime(pm::toLocalTime(entry.m_TmModify), "%Y-%m-%d");
    case Description: return entry.m_Desc;
    case Destination: return entry.m_Dest;
    case DisableCRCCheck: return yesNo(entry.m_NoCRC);
    case FailsafeCopy: return yesNo(entry.m_Protect);
    case FileExtension: return entry.m_Ext;
    case FileVersion:
        // Without m_UseTrueVer the text is empty, and Matches then also drops the part-by-part
        // comparison.
        return entry.m_UseTrueVer ? versionText(entry.m_FileVerMS, entry.m_FileVerLS) : "";
    case Filename: return entry.m_FileName;
    case InstallAttributes: {
        if (entry.m_UseOrigAttr)
            return "Use Original";
        const std::uint32_t a = entry.m_Attr;
        // Each attribute keeps its own position, with '_' where it is off: read-only plus hidden
        // gives "R_H_".
        return std::string(1, a & CSetupFileData::AttrReadOnly ? 'R' : '_')
            + (a & CSetupFileData::AttrArchive ? 'A' : '_')
            + (a & CSetupFileData::AttrHidden ? 'H' : '_')
            + (a & CSetupFileData::AttrSystem ? 'S' : '_');
    }
    case LocalFolder: return entry.m_Source;
    case NeverRemove: return yesNo(entry.m_NoRemove);
    case OSConditionText: {
        std::vector<std::string> lines;
        COSConditionManager().GetDescription(entry.m_OS, lines);
        return joinWithCommas(lines);
    }
    case Overwrite:
        return entry.m_Overwrite < kOverwriteTexts.size() ? kOverwriteTexts[entry.m_Overwrite] : "";
    case Package: return joinWithCommas(entry.m_Packages);
    case ProductVersion:
        return entry.m_UseTrueVer ? versionText(entry.m_ProdVerMS, entry.m_ProdVerLS) : "";
    case RegisterCOM: return yesNo(entry.m_RegOCX);
    case RegisterTTF: return yesNo(entry.m_RegTTF);
    case RegisterTypeLib: return yesNo(entry.m_RegTLB);
    case RuntimeFolder: return entry.m_RTSource;
    case ScriptCondition: return entry.m_RTCond;
    case Shared: return yesNo(entry.m_Shared);
    case Shortcut: return shortcutText(entry);
    case Status: return entry.m_Missing ? "Missing" : "OK";
    case SupressInUseNotice: return yesNo(entry.m_SupInUse);
    default: return {};
    }
}

bool CPMRFilesFilter::Matches(const CSetupFileData &entry) const
{
    // Must come before the switches: their default branches stand for "Not Equal To", so an
    // unknown rule would otherwise be applied as that one.
    if (m_Property < 0 || m_Property >= PropertyCount || m_Rule < 0 || m_Rule >= RuleCount)
        return false;
    if (isNumeric(m_Property)) {
        const std::int64_t number = numberOf(entry, m_Property);
        const std::int64_t criteria = pm::crtStrtoi64(m_Criteria, 10);
        switch (m_Rule) {
        // The pattern rules use the number's decimal text and the raw criteria, not the parsed
        // value, so 120 is tested as "120".
        case DoesNotMatchPattern: return !MatchWildcard(pm::formatInt(number), m_Criteria);
        case EqualTo: return number == criteria;
        case GreaterThan: return number > criteria;
        case GreaterThanOrEqualTo: return number >= criteria;
        // A number has no empty state; zero takes that role.
        case IsEmpty: return number == 0;
        case IsNotEmpty: return number != 0;
        case LessThan: return number < criteria;
        case LessThanOrEqualTo: return number <= criteria;
        case MatchesPattern: return MatchWildcard(pm::formatInt(number), m_Criteria);
        default: return number != criteria;
        }
    }
    const std::string text = RenderProperty(entry, m_Property);
    const bool asVersion = isVersion(m_Property) && entry.m_UseTrueVer;
    switch (m_Rule) {
    case DoesNotMatchPattern: return !MatchWildcard(text, m_Criteria);
    case EqualTo: return pm::equalsNoCase(text, m_Criteria);
    case GreaterThan: return orderOf(text, m_Criteria, asVersion) > 0;
    case GreaterThanOrEqualTo: return orderOf(text, m_Criteria, asVersion) >= 0;
    case IsEmpty: return text.empty();
    case IsNotEmpty: return !text.empty();
    case LessThan: return orderOf(text, m_Criteria, asVersion) < 0;
    case LessThanOrEqualTo: return orderOf(text, m_Criteria, asVersion) <= 0;
    case MatchesPattern: return MatchWildcard(text, m_Criteria);
    default: return !pm::equalsNoCase(text, m_Criteria);
    }
}

bool CPMRFilesFilter::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Filter", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    // The chain stops at the first failed write, but the result is kept until LeaveElement has
    // run, so the caller's position in the document is restored either way.
    const bool ok = WriteXmlString(doc, "Name", m_Name) && WriteXmlInt(doc, "Property", m_Property)
        && WriteXmlInt(doc, "Rule", m_Rule) && WriteXmlString(doc, "Criteria", m_Criteria);
    doc.LeaveElement();
    return ok;
}

bool CPMRFilesFilter::ReadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "Filter") || !doc.EnterElement())
        return false;
    // The results of these reads are not checked: true means that the element was found and
    // entered, not that it held all four values. Numbers out of range are accepted here and make
    // Matches return false.
    ReadXmlString(doc, "Name", m_Name);
    ReadXmlInt(doc, "Property", m_Property);
    ReadXmlInt(doc, "Rule", m_Rule);
    ReadXmlString(doc, "Criteria", m_Criteria);
    doc.LeaveElement();
    return true;
}

void CPMRFilesFilter::Serialize(pm::Archive &ar)
{
    // The record version comes first in both directions, and the four fields follow in the same
    // order when storing and loading; changing one side alone would misread the data.
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Filter \"" + m_Name + "\"");
        ar << m_Name << m_Property << m_Rule << m_Criteria;
    } else {
        ar >> m_Name >> m_Property >> m_Rule >> m_Criteria;
    }
}
