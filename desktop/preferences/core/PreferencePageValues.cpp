/*
 * Moves preference values between the CPreferences object and the plain struct the dialog's pages
 * edit, and carries out what OK does. A table built at compile time pairs page fields with
 * preference keys. Opening the dialog walks the whole table at once; OK walks it by groups of
 * pages, so that the effects run between the groups. Values that need converting or a comparison,
 * such as negated flags, lists and the language copies, are handled by hand in both directions. OK
 * compares old values with new ones before overwriting them, so the order of its steps matters.
 */
#include "desktop/preferences/core/PreferencePageValues.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/EnglishTime.h"
#include "platform/Clock.h"
#include "platform/HostFile.h"
#include "project/preferences/CPreferences.h"
#include "project/preferences/PreferenceKeys.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <algorithm>
#include <initializer_list>

namespace pm {

namespace {

// A field of the pages and the preference it edits. The preference's key
// gives the member and the page; these are the fields copied as they stand.
struct PageBinding
{
    // The address of the key is kept, not a copy. One of the three member pointers below is set,
    // and the key's kind tells which one may be followed.
    const PreferenceKey *key;
    std::int32_t PreferencePageValues::*number = nullptr;
    std::uint32_t PreferencePageValues::*unsignedNumber = nullptr;
    std::string PreferencePageValues::*text = nullptr;
};

// Being consteval, the lookup by name is done while compiling; the running program just follows
// the stored pointer.
consteval PageBinding bindNumber(std::string_view key, std::int32_t PreferencePageValues::*field)
{
    return {&preferenceKey(key), field, nullptr, nullptr};
}
consteval PageBinding bindUnsigned(std::string_view key,
                                   std::uint32_t PreferencePageValues::*field)
{
    return {&preferenceKey(key), nullptr, field, nullptr};
}
consteval PageBinding bindText(std::string_view key, std::string PreferencePageValues::*field)
{
    return {&preferenceKey(key), nullptr, nullptr, field};
}

using Pages = PreferencePageValues;
// A plain field needs a row here, and its key's page must be among the captions
// applyPreferencePages passes to fromPages; otherwise the field is shown but not written back.
// Fields without a row, such as compressWithUPX, ignoreDLLs and updateEnabled, are copied by hand
// in both functions.
constexpr PageBinding kBindings[] = {
    bindNumber("BuildWithWizard", &Pages::buildWithWizard),
    bindNumber("BuildConfirm", &Pages::buildConfirm),
    bindNumber("OpenFolderAfterBuild", &Pages::openFolderAfterBuild),
    bindNumber("ReportStatusDuringBuild", &Pages::reportStatusDuringBuild),
    bindText("ExcludeFonts", &Pages::excludeFonts),
    bindNumber("CodeSignSetups", &Pages::codeSignSetups),
    bindNumber("CodeSignTool", &Pages::codeSignTool),
    bindText("CodeSignLocation", &Pages::codeSignLocation),
    bindText("CodeSignSPCFile", &Pages::codeSignSPCFile),
    bindText("CodeSignPVKFile", &Pages::codeSignPVKFile),
    bindText("CodeSignTimeStampURL", &Pages::codeSignTimeStampURL),
    bindText("CodeSignArguments", &Pages::codeSignArguments),
    bindNumber("AutoSaveEnabled", &Pages::autoSaveEnabled),
    bindNumber("AutoSaveInterval", &Pages::autoSaveInterval),
    bindNumber("AutoSavePurgeLevel", &Pages::autoSavePurgeLevel),
    bindNumber("UndoRedoLevels", &Pages::undoRedoLevels),
    bindText("CreateSCExtensions", &Pages::createSCExtensions),
    bindNumber("RegisterTTF", &Pages::registerTTF),
    bindNumber("ScanDLL", &Pages::scanDLL),
    bindText("VersionFileExtensions", &Pages::versionFileExtensions),
    bindNumber("SaveFileTimeStatInfo", &Pages::saveFileTimeStatInfo),
    bindNumber("SaveFileVersionInfo", &Pages::saveFileVersionInfo),
    bindNumber("FileDestinationOption", &Pages::fileDestinationOption),
    bindNumber("DropFolderMode", &Pages::dropFolderMode),
    bindUnsigned("MissingFile", &Pages::missingFile),
    bindNumber("GUIPaintTheme", &Pages::guiPaintTheme),
    bindNumber("DockingPaneTheme", &Pages::dockingPaneTheme),
    bindNumber("TaskPanelTheme", &Pages::taskPanelTheme),
    bindUnsigned("TaskPanelAnimation", &Pages::taskPanelAnimation),
    bindText("TempFilesFolder", &Pages::tempFilesFolder),
    bindText("OutputFolder", &Pages::outputFolder),
    bindText("ProjectsFolder", &Pages::projectsFolder),
    bindText("AdditionalThemesFolder", &Pages::additionalThemesFolder),
    bindNumber("DoubleClickEditsAction", &Pages::doubleClickEditsAction),
    bindNumber("AutoSyntaxCheck", &Pages::autoSyntaxCheck),
    bindNumber("ConfirmScriptCancel", &Pages::confirmScriptCancel),
    bindNumber("AlwaysSuggestCorrections", &Pages::alwaysSuggestCorrections),
    bindNumber("SuggestFromMainDictionariesOnly", &Pages::suggestFromMainDictionariesOnly),
    bindNumber("IgnoreWordsInUppercase", &Pages::ignoreWordsInUppercase),
    bindNumber("IgnoreWordsWithNumbers", &Pages::ignoreWordsWithNumbers),
    bindNumber("IgnoreInternetAddresses", &Pages::ignoreInternetAddresses),
    bindNumber("CapitalizeSentences", &Pages::capitalizeSentences),
    bindText("LastCustDict", &Pages::lastCustDict),
    bindNumber("StartupOption", &Pages::startupOption),
    bindNumber("Frequency", &Pages::frequency),
    bindNumber("HideInterface", &Pages::hideInterface),
};

// Every field names a preference of its own type.
constexpr bool bindingsMatchTheirKeys()
{
    for (const PageBinding &binding : kBindings) {
        const PreferenceKey &key = *binding.key;
        // toPage and fromPage choose the member pointer by the key's kind alone, so a mismatch
        // would follow a null one. Int and Byte preferences share the signed field type.
        const bool matches = binding.number
            ? key.kind == PreferenceKind::Int || key.kind == PreferenceKind::Byte
            : binding.unsignedNumber ? key.kind == PreferenceKind::UInt
                                     : key.kind == PreferenceKind::Text;
        // A key without a page would be read into the dialog but matched by no caption in
        // fromPages, and so be lost on OK.
        if (!matches || key.page.empty())
            return false;
    }
    return true;
}
static_assert(bindingsMatchTheirKeys());

void toPage(const CPreferences &p, PreferencePageValues &v, const PageBinding &binding)
{
    const PreferenceKey &key = *binding.key;
    switch (key.kind) {
    case PreferenceKind::Int:
        v.*binding.number = p.*key.intMember;
        break;
    case PreferenceKind::Byte:
        v.*binding.number = p.*key.byteMember;
        break;
    case PreferenceKind::UInt:
        v.*binding.unsignedNumber = p.*key.uintMember;
        break;
    case PreferenceKind::Text:
        v.*binding.text = p.*key.textMember;
        break;
    // Not reached for rows of kBindings: the static_assert admits just the four kinds above.
    default:
        break;
    }
}

void fromPage(CPreferences &p, const PreferencePageValues &v, const PageBinding &binding)
{
    const PreferenceKey &key = *binding.key;
    switch (key.kind) {
    case PreferenceKind::Int: {
        const std::int32_t value = v.*binding.number;
        // Only the lower bound is enforced here, and only for keys that ask for it: with a lowest
        // of 1, a 0 from the page is stored as 1, while a value above the key's highest is stored
        // as it is.
        p.*key.intMember = key.floorOnOk ? std::max(key.lowest, value) : value;
        break;
    }
    case PreferenceKind::Byte:
        // Byte preferences are flags on the way back: any value other than 0 is stored as 1, so a
        // 2 read by toPage returns as 1.
        p.*key.byteMember = static_cast<std::uint8_t>(v.*binding.number != 0);
        break;
    case PreferenceKind::UInt:
        p.*key.uintMember = v.*binding.unsignedNumber;
        break;
    case PreferenceKind::Text:
        p.*key.textMember = v.*binding.text;
        break;
    default:
        break;
    }
}

// The fields of the pages with these captions back into the preferences.
void fromPages(CPreferences &p, const PreferencePageValues &v,
               std::initializer_list<std::string_view> pages)
{
    for (const PageBinding &binding : kBindings) {
        const std::string_view page = binding.key->page;
        // The caption must match the key's page exactly. A caption that fits no row copies nothing
        // and gives no error.
        if (std::find(pages.begin(), pages.end(), page) != pages.end())
            fromPage(p, v, binding);
    }
}

} // namespace

PreferencePageValues preferencePagesFrom(const CPreferences &p,
                                         const CPMRLanguageMapList &installed)
{
    PreferencePageValues v;
    for (const PageBinding &binding : kBindings)
        toPage(p, v, binding);
    // The preference says "no UPX" while the page asks whether to compress: a stored 0 becomes 1,
    // anything else 0. The wizard flag below is turned round the same way, and
    // applyPreferencePages reverses both.
    v.compressWithUPX = p.m_NoUPX == 0 ? 1 : 0;
    v.newProjectChoice = p.m_ShowProjWizard == 0 ? 1 : 0;
    v.ignoreDLLs = p.GetIgnoreDLLsText();

    for (const auto &language : installed) {
        // A language the preferences name but that is not installed gets no copy. As OK rebuilds
        // the list of names from these copies, that name is then dropped from the preferences.
        if (std::find(p.m_DefaultLanguages.begin(), p.m_DefaultLanguages.end(), language->m_name)
            == p.m_DefaultLanguages.end())
            continue;
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(language.get(), copy.get());
        // Set after the copying, so it replaces whatever mark came with the installed map, and set
        // on the copy, so the installed map keeps its own.
        copy->m_default = equalsNoCase(language->m_name, p.m_DefaultLang) ? 1 : 0;
        v.languages.push_back(std::move(copy));
    }

    v.preferencesXMLLocation = p.m_PreferencesXMLLocation;
    v.dictionaries = p.m_Dictionaries;
    v.updateEnabled = p.m_UpdateEnabled;
    return v;
}

// Until the matching fromPages call, `p` still holds the old settings. The timer, the missing-file
// colour, the folder location and the updates switch are each compared with `v` before their
// preference is overwritten; moving a comparison below its write would make it see no change.
bool applyPreferencePages(CPreferences &p, const PreferencePageValues &v, SettingsProfile &profile,
                          PreferencesEffects &effects, const Clock &clock)
{
    // The autosave timer, from the old and the new settings.
    if (const std::optional<int> minutes =
            autoSaveTimerChange(p.m_AutoSaveEnabled != 0, p.m_AutoSaveInterval,
                                v.autoSaveEnabled != 0, v.autoSaveInterval))
        effects.setAutoSaveTimer(*minutes);

    // Build, Code Signing and Document (at least one autosave copy is kept:
    // none would delete every copy made), then the undo levels.
    fromPages(p, v, {"Build", "Code Signing", "Document"});
    p.m_NoUPX = v.compressWithUPX != 0 ? 0 : 1;
    p.m_ShowProjWizard = v.newProjectChoice == 0 ? 1 : 0;
    // Taken from `p` after the Document page is written, not from `v`, so the history gets the
    // number as stored, including any lower bound fromPage applied.
    effects.setUndoLevels(p.m_UndoRedoLevels);

    // Files, Drop and Options.
    fromPages(p, v, {"Files", "Drop", "Options"});
    p.m_IgnoreDLLs = splitIgnoreDLLs(v.ignoreDLLs);

    // Environment, then the looks.
    const bool missingFileChanged = p.m_MissingFile != v.missingFile;
    fromPages(p, v, {"Environment"});
    // The call passes no values, so the Environment preferences must already be in `p`.
    effects.applyGuiThemes();

    // Languages: the names in list order, the default one's name.
    p.m_DefaultLanguages.clear();
    // If no language is marked, m_DefaultLang keeps its former name; if several were marked, the
    // last one in the list would win.
    for (const auto &language : v.languages) {
        p.m_DefaultLanguages.push_back(language->m_name);
        if (language->m_default != 0)
            p.m_DefaultLang = language->m_name;
    }

    // Folders; the folder of "Preferences.xml" is made when it is new.
    fromPages(p, v, {"Folders"});
    if (!equalsNoCase(p.m_PreferencesXMLLocation, v.preferencesXMLLocation)) {
        // A location that resolves to nothing is skipped, and the result of making the folder is
        // dropped, so a failure here does not stop the rest of OK.
        const std::string folder = resolveStoredHostPath(v.preferencesXMLLocation);
        if (!folder.empty() && !isFolder(folder))
            (void)createFolderLevels(pm::HostPath::fromNative(folder));
    }
    // The profile entry and the member are both set before p.Save() runs, so they agree on the
    // location by then.
    profile.WriteProfileString("Preferences", "FolderLocation", v.preferencesXMLLocation);
    p.m_PreferencesXMLLocation = v.preferencesXMLLocation;

    // Script Editor, Spell Checker and Startup.
    fromPages(p, v, {"Script Editor", "Spell Checker", "Startup"});
    p.m_Dictionaries.clear();
    for (const std::string &file : v.dictionaries) {
        // Empty entries are left out; the others keep the page's order.
        if (!file.empty())
            p.m_Dictionaries.push_back(file);
    }

    // Updates: switching them on starts the count of days today.
    if (p.m_UpdateEnabled == 0 && v.updateEnabled != 0) {
        // The date is the local calendar day. When updates were already on, the stored day is left
        // alone and the count runs on.
        const LocalTime today = toLocalTime(clock.now());
        p.m_JulianLastUpdateDate = julianDayNumber(today.year, today.month, today.day);
    }
    // Written by hand rather than through the table, because the check above needs the old value.
    p.m_UpdateEnabled = v.updateEnabled;
    fromPages(p, v, {"Updates"});

    // Saving comes after the last preference is written. A failure undoes nothing: the new values
    // stay in memory, the effects stay applied, the file lists are still refreshed, and the caller
    // learns of it through the false result.
    const bool saved = p.Save();
    if (missingFileChanged)
        effects.refreshFileInfo();
    return saved;
}

} // namespace pm
