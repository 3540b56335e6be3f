/*
 * Decides which file types the add dialog offers and what settings a newly added file starts with.
 * Filter text comes from a file or from the built-in list, and is later cut into description and
 * pattern pairs. New entries get defaults from their destination first, then from their extension,
 * the preferences and the file's contents. The functions keep no state between calls; they change
 * only the entry passed in.
 */
#include "desktop/files/core/AddFilesRules.h"

#include "foundation/executables/SelfRegisteringFile.h"
#include "foundation/files/CBWTextFile.h"
#include "foundation/fonts/FontFileName.h"
#include "foundation/text/CaseFold.h"
#include "project/preferences/CPreferences.h"
#include "project/storage/DocumentPaths.h"

namespace {

// The ignored libraries of the preferences for the self-registration test;
// the paths added are real files already.
class PreferenceLibraries final : public pm::SelfRegistrationSettings
{
public:
    explicit PreferenceLibraries(const CPreferences &preferences) : m_preferences(preferences) {}
    pm::HostPath expandDesignTimeConstants(std::string_view path) override
    {
        // No constants are expanded here; the path is taken as it stands.
        return pm::HostPath::fromNative(path);
    }
    std::vector<std::string> ignoredLibraries() override { return m_preferences.m_IgnoreDLLs; }

private:
    const CPreferences &m_preferences;
};

} // namespace

std::string BuiltInAddFilesFilter()
{
    const std::string tabs(6, '\t');
    return "All Files (*.*)|*.*|" + tabs + "Executable Files (.exe;.dll;.ocx)|*.exe;*.dll;*.ocx|"
           + tabs
           + "Document Files (.doc;.txt;.wri;.xls;.pdf)|*.doc;*.txt;*.wri;*.xls;*.pdf|" + tabs
           + "Graphic Files (.bmp;.gif;.jpg;.pcx;.tga;.tif)|*.bmp;*.gif;*.jpg;*.pcx;*.tga;*.tif|"
           + tabs
           + "Web Files (.htm;.html;.htx;.asp;.alx;.stm;.shtml)|*.htm;*.html;*.htx;*.asp;*.alx;"
             "*.stm;*.shtml|"
           + tabs + "|";
}

// The lines "Text|*.txt|", "" and "All|*.*||" give "Text|*.txt|All|*.*||": each line is cut back
// to its last non-bar character, so surplus bars inside the list cannot shift the pairs.
std::string JoinAddFilesFilters(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        std::string pair = line;
        while (!pair.empty() && pair.back() == '|')
            pair.pop_back();
        text += pair + "|";
    }
    if (text.empty())
        return {};
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    return text + "||";
}

std::string LoadAddFilesFilter(const pm::HostPath &filterFile)
{
    CBWTextFile file;
    // A file that fails to load and one without lines are treated alike, so the dialog is never
    // left without filters.
    if (file.Load(filterFile) != 0 || file.GetLineCount() == 0)
        return BuiltInAddFilesFilter();
    std::vector<std::string> lines;
    for (int i = 0; i < file.GetLineCount(); ++i)
        lines.push_back(file.GetLine(i));
    std::string joined = JoinAddFilesFilters(lines);
    return joined.empty() ? BuiltInAddFilesFilter() : joined;
}

std::vector<std::pair<std::string, std::string>> SplitFilterPairs(std::string_view filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes the end, so text ending in a bar yields a final empty part.
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Parts are taken two by two, and an odd last one is ignored. "A|*.a||" splits into "A",
    // "*.a", "" and "", which leaves one pair, as the empty second one is skipped below.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // The tabs that push the built-in pairs apart are no part of a name.
        description.erase(0, description.find_first_not_of('\t') == std::string::npos
                                 ? description.size()
                                 : description.find_first_not_of('\t'));
        if (description.empty() || parts[i + 1].empty())
            continue;
        pairs.emplace_back(description, parts[i + 1]);
    }
    return pairs;
}

// Destinations are matched by prefix without regard to case, so subfolders count too. Flags are
// only switched on here: for other destinations the entry keeps what it had.
void SetDefaultsByDestination(CSetupFileData &entry, bool external)
{
    if (external)
        entry.m_Compress = 0;
    entry.m_Overwrite = CSetupFileData::OverwriteOlder;
    if (pm::startsWithNoCase(entry.m_Dest, "%WindowsFolder%")) {
        entry.m_Shared = 1;
        entry.m_Protect = 1;
    }
    if (pm::startsWithNoCase(entry.m_Dest, "%SystemFolder%")
        || pm::startsWithNoCase(entry.m_Dest, "%FontsFolder%")) {
        entry.m_Shared = 1;
        entry.m_SupInUse = 1;
        entry.m_Protect = 1;
    }
}

void ApplyNewFileDefaults(CSetupFileData &entry, bool external, const CPreferences &preferences,
                          const NewFileFacts &facts)
{
    SetDefaultsByDestination(entry, external);
    if (facts.shortcutExtension) {
        entry.m_SCAppFld = 1;
        // A file just added: its full name is the host path it was found under.
        entry.m_SCDesc = GetFileDescriptionFromVersionInfo(pm::HostPath::fromNative(entry.m_FullName));
    }
    if (preferences.m_RegisterTTF != 0 && pm::equalsNoCase(entry.m_Ext, "ttf")) {
        const std::string name = GetFontNameFromFile(entry.m_FullName);
        // "Unknown" stands for a font whose name could not be had; such a file keeps its
        // destination and is not registered.
        if (name != "Unknown") {
            entry.m_RegTTF = 1;
            entry.m_TTFName = name;
            entry.m_Dest = "%FontsFolder%";
        }
    }
    if (preferences.m_ScanDLL != 0
        && (pm::equalsNoCase(entry.m_Ext, "ocx") || pm::equalsNoCase(entry.m_Ext, "dll"))) {
        PreferenceLibraries libraries(preferences);
        // The override lasts until the end of this block. The settings object is declared before
        // it and therefore outlives it.
        const pm::ScopedOverride<pm::SelfRegistrationSettings> scope(libraries);
        unsigned error = 0;
        entry.m_RegOCX = IsSelfRegisteringFile(entry.m_FullName, error) ? 1 : 0;
    }
}

// The folder flag is also what OnEditProperties tests to choose the folder sheet over the file
// sheet.
void SetFolderReferenceDefaults(CSetupFileData &entry)
{
    entry.m_FldRef = 1;
    entry.m_FileName = "*.*";
    entry.m_RegOCX = 1;
    entry.m_RegTLB = 1;
    entry.m_RegTTF = 1;
}
