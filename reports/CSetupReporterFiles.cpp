// The report's Files section: every entry of the archive and external lists
// with its install properties.
#include "reports/CSetupReporter.h"

#include "document/CDesignDoc.h"
#include "project/files/COSConditionManager.h"
#include "project/files/CSetupFileData.h"
#include "reports/ReportText.h"

#include <string>

namespace {

// Each 32-bit half holds two 16-bit numbers, the high one first: ms 0x00050001 and ls 0x0A280000
// give "5.1.2600.0".
std::string versionText(std::uint32_t ms, std::uint32_t ls)
{
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

// Each flag has its fixed place, with an underscore where it is clear, so the text is four
// characters long in every case: 0x21 gives "R__A".
std::string attributeText(std::uint8_t attributes)
{
    std::string text;
    text += (attributes & 0x01) ? 'R' : '_';
    text += (attributes & 0x02) ? 'H' : '_';
    text += (attributes & 0x04) ? 'S' : '_';
    text += (attributes & 0x20) ? 'A' : '_';
    return text;
}

// A mode outside 0 to 4 gives an empty text, so the report shows the label with no value instead
// of failing.
const char *overwriteText(std::uint8_t mode)
{
    switch (mode) {
    case 0: return "Overwrite if existing file is same or older";
    case 1: return "Overwrite if existing file is older";
    case 2: return "Always overwrite existing file";
    case 3: return "Never overwrite existing file";
    case 4: return "Ask the user";
    default: return "";
    }
}

std::string systemsText(const OSCondition &condition)
{
    COSConditionManager systems;
    std::vector<std::string> lines;
    systems.GetDescription(condition, lines);
    std::string text = pm::joinNames(lines, ",");
    // Removes separators left over at the end. The emptiness test comes first because back() must
    // not be called on an empty string, which is also what remains if the text was nothing but
    // commas.
    while (!text.empty() && text.back() == ',')
        text.pop_back();
    return text;
}

} // namespace

// Returns false only when the author cancelled, which makes CreateReport stop before the next
// section. Empty lists count as done.
bool CSetupReporter::WriteFilesSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    Append({}, "Files", Heading2);
    const struct
    {
        // A reference, so the table points at the document's own lists and copies no entries.
        const CSetupFileDataList &list;
        bool archive;
        const char *heading;
        const char *outputLine;
        const char *emptyText;
    } lists[] = {
        {content.m_ArchiveFiles, true, "Archive Files", "Generating archive file listing...",
         "No Archive Files."},
        {content.m_ExternalFiles, false, "External Files", "Generating external file listing...",
         "No External Files."},
    };
    bool cancelled = false;
    for (const auto &list : lists) {
        Append({}, list.heading, Heading3);
        AddOutputLine(list.outputLine);
        if (list.list.empty()) {
            Append({}, list.emptyText, Paragraph);
            continue;
        }
        for (const auto &entry : list.list) {
            // Leaves only the inner loop. After a cancel in the archive list the external heading
            // is still appended, then its entries stop here at once; the page is not written in
            // that case.
            if (cancelled)
                break;
            // Empty slots in the list are passed over without a line in the report or the Output
            // pane.
            if (!entry)
                continue;
            AddOutputLine("> " + entry->m_FullName);
            WriteFileEntry(*entry, list.archive);
            // Moves each finished entry to the page, so the pending text holds no more than one
            // entry besides the headings before it.
            FlushText();
            // Asked after each entry and not just after each section, so a long list can be
            // stopped midway.
            cancelled = PumpAndCheckCancel();
        }
    }
    return !cancelled;
}

// One record type describes both a single file and a folder reference, and the folder mark decides
// which lines appear. The basic lines come first; the long list of install settings follows only
// when the selection asks for it. The result is true in every case, and the caller does not use
// it.
bool CSetupReporter::WriteFileEntry(const CSetupFileData &entry, bool isArchive)
{
    const bool folder = entry.m_FldRef != 0;
    const bool file = !folder;
    Append("Type:", folder ? "Folder Reference" : "File", FirstLine);
    if (file)
        Append("Filename:", entry.m_FileName, Line);
    Append("Local folder:", entry.m_Source, Line);
    if (folder) {
        Append("Recurse subfolders:", pm::yesNo(entry.m_Recurse), Line);
        // For a folder reference the file name field holds the mask, which is why the "Filename:"
        // line above is left out for it.
        Append("File mask:", entry.m_FileName, Line);
        // Only 0 means matching; every other value is shown as the opposite.
        Append("Match mode:",
               entry.m_MatchMode == 0 ? "Files that match" : "Files that do not match", Line);
    }
    Append("Install to:", entry.m_Dest, Line);
    if (file) {
        Append("Description:", entry.m_Desc, Line);
        Append("File size:", std::to_string(entry.m_Size) + " bytes", Line);
        Append("File attributes:", attributeText(entry.m_Attrib), Line);
        Append("Created:", pm::reportDate(entry.m_TmCreate), Line);
        Append("Modified:", pm::reportDate(entry.m_TmModify), Line);
        Append("Accessed:", pm::reportDate(entry.m_TmAccess), Line);
        // One flag governs both versions, so either both are shown as numbers or both as "Not
        // Available".
        const bool versions = entry.m_UseTrueVer != 0;
        Append("Product version:",
               versions ? versionText(entry.m_ProdVerMS, entry.m_ProdVerLS) : "Not Available",
               Line);
        Append("File version:",
               versions ? versionText(entry.m_FileVerMS, entry.m_FileVerLS) : "Not Available",
               Line);
        // Only entries of the external list have this line.
        if (!isArchive)
            Append("Run-time folder:", entry.m_RTSource, Line);
    }
    if (!m_Selection.Verbose_File_Properties)
        return true;

    Append("Overwrite:", overwriteText(entry.m_Overwrite), Line);
    if (file) {
        Append("Desktop shortcut:", pm::yesNo(entry.m_SCDesk), Line);
        Append("Startup shortcut:", pm::yesNo(entry.m_SCStartup), Line);
        Append("Quick launch shortcut:", pm::yesNo(entry.m_SCQLaunch), Line);
        Append("Start menu shortcut:", pm::yesNo(entry.m_SCStartRoot), Line);
        Append("Start menu programs shortcut:", pm::yesNo(entry.m_SCStartProgs), Line);
        Append("Start menu AppFolder shortcut:", pm::yesNo(entry.m_SCAppFld), Line);
        Append("Custom shortcut location:", pm::yesNo(entry.m_SCCust), Line);
        // The label is used a second time on purpose of showing the path, after the yes or no, and
        // only when a custom location is set.
        if (entry.m_SCCust)
            Append("Custom shortcut location:", entry.m_CustSCPath, Line);
        Append("Shortcut description:", entry.m_SCDesc, Line);
        Append("Start in folder:", entry.m_SCWork, Line);
        Append("Run mode:", std::to_string(entry.m_IcoShowMd), Line);
        Append("Command line arguments:", entry.m_SCArgs, Line);
        Append("Shortcut key:", std::to_string(entry.m_IcoHK), Line);
        if (entry.m_UseExtIco) {
            Append("Icon mode:", "Custom", Line);
            Append("Icon path:", entry.m_IcoFN, Line);
            Append("Icon index:", std::to_string(entry.m_IcoIdx), Line);
        } else {
            Append("Icon mode:", "Default", Line);
        }
    }
    // Depends on the list alone, so a folder reference among the archive files gets this line as
    // well.
    if (isArchive)
        Append("Compress file:", pm::yesNo(entry.m_Compress), Line);
    Append("Suppress \"In Use\" notice:", pm::yesNo(entry.m_SupInUse), Line);
    Append("Use failsafe copy method:", pm::yesNo(entry.m_Protect), Line);
    Append("Create backup:", pm::yesNo(entry.m_Backup), Line);
    Append("Disable CRC check:", pm::yesNo(entry.m_NoCRC), Line);
    Append("Use original attributes:", pm::yesNo(entry.m_UseOrigAttr), Line);
    // The single attributes matter only when the original ones are not kept. They come from a
    // different field than the "File attributes:" line above, but use the same bits as
    // attributeText.
    if (!entry.m_UseOrigAttr) {
        Append("Read-only attribute:", pm::yesNo(entry.m_Attr & 0x01), Line);
        Append("Archive attribute:", pm::yesNo(entry.m_Attr & 0x20), Line);
        Append("Hidden attribute:", pm::yesNo(entry.m_Attr & 0x02), Line);
        Append("System attribute:", pm::yesNo(entry.m_Attr & 0x04), Line);
    }
    // Printed as an unsigned 32-bit number, so a stored -1 would show as 4294967295.
    Append("Install order:", std::to_string(static_cast<std::uint32_t>(entry.m_InstallOrder)),
           Line);
    Append("Uninstall - Never remove:", pm::yesNo(entry.m_NoRemove), Line);
    Append("Shared/System file:", pm::yesNo(entry.m_Shared), Line);
    Append("Register COM interface:", pm::yesNo(entry.m_RegOCX), Line);
    Append("Register TypeLib:", pm::yesNo(entry.m_RegTLB), Line);
    Append("Register as TrueType font:", pm::yesNo(entry.m_RegTTF), Line);
    // A folder reference can carry the font flag too, but has no single font name to show.
    if (entry.m_RegTTF && file)
        Append("Fontname", entry.m_TTFName, Line);
    Append("Build configurations:", pm::joinNames(entry.m_BuildConfigs), Line);
    Append("Operating systems:", systemsText(entry.m_OS), Line);
    Append("Script condition:", entry.m_RTCond, Line);
    Append("Packages:", pm::joinNames(entry.m_Packages), Line);
    Append("Notes:", entry.m_Notes, Line);
    return true;
}
