// The setup's fonts, collected in the order the runtime reads them, and its
// message tables with the default language first.

#include "builder/BuildSteps.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "project/preferences/CPreferences.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <sys/stat.h>

namespace codes = pm::build_codes;

namespace {

// "> Font added: " for every font the collection takes as new.
void addFontOf(pm::BuildReporter &reporter, CBWTTFManager &fonts, const CBWFont &font)
{
    if (fonts.AddFont(CBWTTFInfo(font.m_faceName, font.m_weight, font.m_italic != 0,
                                 font.m_charSet)))
        reporter.AddLine("> Font added: " + font.m_faceName);
}

// The program's folder of language files (the folder manager's 16).
std::string languagesFolder(const pm::BuildContext &context)
{
    constexpr int kLanguagesFolder = 16;
    // Without a folder manager in the build environment, the class's own static lookup answers for
    // the same folder number.
    const CDirectoryManager *folders = context.environment.folders;
    return folders != nullptr ? folders->GetFolderPath(kLanguagesFolder)
                              : CDirectoryManager::GetFolder(kLanguagesFolder);
}

// Why a file could not be read, without the file's name the reason begins with.
std::string reasonOf(const pm::Status &why, const std::string &file)
{
    const std::string &text = why.message();
    // With file "de.xml", the message "de.xml: not found" gives "not found". A message without
    // that prefix, or shorter than it, comes back whole, and one that is only the prefix gives an
    // empty string.
    const std::string named = file + ": ";
    return text.compare(0, named.size(), named) == 0 ? text.substr(named.size()) : text;
}

} // namespace

namespace pm {

// Rebuilds the font collection from nothing: excluded faces first, then the main window's fonts,
// then those of the screens. Returns 0, or the first non-zero result, at which point the
// collection holds only the fonts gathered so far.
int CollectFonts(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Collecting fonts...");
    CBWTTFManager *fonts = &context.outputs.fonts;
    fonts->RemoveAllFonts();
    // The faces the designer's preferences exclude, and those of the caller.
    std::vector<std::string> excluded = context.environment.preferenceExcludedFonts;
    // The caller's faces are appended to a copy, so the preference list in the environment stays
    // as it was for later steps.
    const std::vector<std::string> &more = context.environment.excludedFonts;
    excluded.insert(excluded.end(), more.begin(), more.end());
    for (const std::string &face : excluded)
        fonts->AddSkippedFace(face);
    // A window that is not shown draws no text, so its three fonts are left out.
    if (const CMainWindowSettings *window = &context.project.m_ProjectData.m_MainWindowSettings;
        window->m_ShowBackGroundWindow) {
        const std::pair<const std::string *, const CBWFont *> texts[] = {
            {&window->m_Headline, &window->m_HeadingFont},
            {&window->m_SubHeading, &window->m_SubHeadingFont},
            {&window->m_Footer, &window->m_FooterFont},
        };
        // A line with no text needs no font; with only a headline and a footer set, two fonts are
        // offered.
        for (const auto &[text, font] : texts)
            if (!text->empty())
                addFontOf(reporter, *fonts, *font);
    }
    // This order is part of the setup configuration file.
    using pm::ScreenPhase;
    // The uninstall phases stand in reverse, after, while, before, unlike the install phases.
    // Sorting them would change the font order in the output.
    const ScreenPhase order[] = {ScreenPhase::BeforeInstalling,   ScreenPhase::WhileInstalling,
                                 ScreenPhase::AfterInstalling,    ScreenPhase::AfterUninstalling,
                                 ScreenPhase::WhileUninstalling,  ScreenPhase::BeforeUninstalling};
    for (ScreenPhase phase : order) {
        int result = CollectScreenFonts(context, reporter, &context.project.Screens(phase));
        // A cancel is looked for only while the result is still 0, so a code from the screens is
        // not replaced.
        if (result == 0)
            CancelCheck(reporter, result);
        if (result != 0)
            return result;
    }
    return 0;
}

int CollectScreenFonts(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens)
{
    CBWTTFManager *fonts = &context.outputs.fonts;
    // A phase without a screen list counts as done, not as an error.
    if (!screens)
        return 0;
    int result = 0;
    for (const auto &screen : *screens) {
        const CStyleData &style = screen->GetStyle();
        if (style.m_CstFnts) {
            // Third, first, second, fourth, fifth: the order the runtime
            // expects in the setup configuration file.
            for (int number : {3, 1, 2, 4, 5})
                addFontOf(reporter, *fonts, style.GetFont(number));
        }
        // Asked after every screen, including those without custom fonts; result carries the code
        // out of the loop.
        if (CancelCheck(reporter, result))
            break;
    }
    return result;
}

// Works in two passes, because the default language's messages must be loaded before they can
// stand in for those of other languages. Every non-zero return comes before the first table is
// stored, so the output list is then empty.
int ProcessLanguageModules(BuildContext &context, BuildReporter &reporter)
{
    CPMRLanguageFileList *tables = &context.outputs.setupLanguages;
    tables->clear();
    reporter.AddLine("Processing language modules...");
    const CPMRLanguageMap *defaultLanguage = nullptr;
    int result = 0;
    const CPMRLanguageMapList &languages = context.project.m_Languages;
    for (const auto &language : languages) {
        if (language->m_default)
            defaultLanguage = language.get();
        if (CancelCheck(reporter, result) || defaultLanguage)
            break;
    }
    if (!defaultLanguage) {
        reporter.Error("There is no default language specified for the project.",
              codes::kNoDefaultLanguage);
        return codes::kNoDefaultLanguage;
    }
    if (result != 0)
        return result;
    // A copy, since the path may be filled in below without changing the project's own setting.
    std::string messagesFile = defaultLanguage->m_msgFile;
    const std::string &name = defaultLanguage->m_name;
    // The name becomes a file name, so one with a slash is not tried, as it would point into
    // another folder. "German" gives "German.xml" in the languages folder.
    if (messagesFile.empty() && !name.empty() && name.find('/') == std::string::npos) {
        // The program's messages file named after the language is its own
        // when the program could not read it to tell which language it speaks.
        const std::string named = languagesFolder(context) + "/" + name + ".xml";
        struct stat info{};
        CPMRLanguageFile probe;
        const pm::Status looked = pm::lookAtName(pm::HostPath::fromNative(named), info);
        // The path is taken only if something is there and it fails to load. The load further down
        // then fails on it and reports the reason, instead of the message that no file is
        // specified. A file that loads well leaves the path empty.
        if ((looked.ok() || pm::isRefusedLink(looked)) && !LoadLanguageFileXml(named, &probe))
            messagesFile = named;
    }
    if (messagesFile.empty()) {
        reporter.Error("Default language \"" + defaultLanguage->m_name +
                  "\" does not have a messages file specified.",
              codes::kDefaultLanguageNoMessages);
        return codes::kDefaultLanguageNoMessages;
    }
    auto table = std::make_unique<CPMRLanguageFile>();
    if (pm::Status why; !LoadLanguageFileXml(messagesFile, table.get(), &why)) {
        const std::string reason = reasonOf(why, messagesFile);
        reporter.Error("Failed to read default messages file: " + messagesFile +
                           (reason.empty() ? "" : " (" + reason + ")") + ".",
                       codes::kDefaultMessagesReadFailed);
        return codes::kDefaultMessagesReadFailed;
    }
    table->m_map.m_default = 1;
    reporter.AddLine("> Default language added: " + table->m_map.m_name + " (" +
            messagesFile + ")");
    // Moving the pointer into the list hands over ownership but leaves the object where it is, so
    // this reference stays valid for the loop below.
    const CPMRLanguageFile &defaults = *table;
    tables->push_back(std::move(table));

    for (const auto &language : languages) {
        // Every language flagged as default is passed over, so if several are flagged only the
        // first gets a table.
        if (language->m_default)
            continue;
        auto other = std::make_unique<CPMRLanguageFile>();
        // Unlike for the default language, a missing or unreadable file is no error here; it leads
        // to the fallback.
        if (!language->m_msgFile.empty() &&
            LoadLanguageFileXml(language->m_msgFile, other.get())) {
            other->m_map.m_default = 0;
            reporter.AddLine("> Language added: " + other->m_map.m_name + " (" + language->m_msgFile +
                    ")");
        } else {
            // Without its own texts the language shows the default ones.
            other = std::make_unique<CPMRLanguageFile>();
            // The name and other details come from the project, as no file supplied them, and go
            // into a fresh table so that nothing from a failed load remains.
            CopyLanguageMap(language.get(), &other->m_map);
            other->m_map.m_default = 0;
            for (const auto &message : defaults.m_messages) {
                // Each table owns its messages, so they are duplicated one by one rather than
                // shared with the default table.
                auto copy = std::make_unique<CPMRMessageID>();
                copy->m_id = message->m_id;
                copy->m_text = message->m_text;
                other->m_messages.push_back(std::move(copy));
            }
            reporter.AddLine("> Language added: " + other->m_map.m_name +
                    " (Using default language strings)");
        }
        tables->push_back(std::move(other));
    }
    return result;
}

} // namespace pm
