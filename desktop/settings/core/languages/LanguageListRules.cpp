/*
 * Holds the decisions behind the language list: cell texts, the languages offered for adding, the
 * open commands and the default language. The default is a flag on each entry, so
 * makeDefaultLanguage rewrites the flags of the whole list, and languageListLeaveError counts them
 * before the page may be left. checkSetDefault serves both the command state and callers that need
 * the reason for a refusal.
 */
#include "desktop/settings/core/languages/LanguageListRules.h"

namespace pm {

std::string languageCellText(const CPMRLanguageMap &language, const std::string &heading)
{
    if (heading == kLanguageColumnName)
        return language.m_name;
    if (heading == kLanguageColumnDefault)
        return language.m_default != 0 ? "TRUE" : "";
    if (heading == kLanguageColumnFile)
        return language.m_msgFile.empty() ? "[Same as Default Language]" : language.m_msgFile;
    return {};
}

std::string languageAddEntryText(const CPMRLanguageMap &installed, const FileExists &exists)
{
    std::string text = installed.m_name;
    // An empty `exists` is skipped, since calling an empty std::function throws.
    if (!installed.m_msgFile.empty() && exists && exists(installed.m_msgFile))
        text += " *";
    return text;
}

// The result points into `installed`, which must outlive it and stay unchanged while it is used.
// With showAll the project is not consulted, so languages it already holds are listed again.
std::vector<const CPMRLanguageMap *> languagesToAdd(const CPMRLanguageMapList &installed,
                                                    const CPMRLanguageMapList &project,
                                                    bool showAll)
{
    std::vector<const CPMRLanguageMap *> result;
    for (const auto &candidate : installed) {
        bool taken = false;
        if (!showAll) {
            for (const auto &held : project) {
                if (LanguageMapsMatch(candidate.get(), held.get())) {
                    taken = true;
                    break;
                }
            }
        }
        if (!taken)
            result.push_back(candidate.get());
    }
    return result;
}

// Meant for when languagesToAdd came back empty: it looks only at whether `installed` is empty and
// does not compare with the project itself.
std::string languageAddEmptyReason(const CPMRLanguageMapList &installed)
{
    if (installed.empty())
        return "No language can be added: the language map of the program's data folder "
               "(Languages/language_map.xml) lists no languages.";
    return "No language can be added: the project has every language of the program's "
           "language map already. Import adds a language from its language file.";
}

LanguageCommandStates languageCommandStates(int rows, int selected,
                                            const CPMRLanguageMap *single)
{
    LanguageCommandStates states;
    states.remove = selected >= 1;
    // With 3 rows and 2 selected there is still something to select; with no rows 0 < 0 keeps the
    // command closed.
    states.selectAll = selected < rows;
    states.selectNone = selected >= 1;
    // `single` is tested before it is dereferenced, so a null is accepted even with one row
    // selected.
    states.setDefault = selected == 1 && single != nullptr &&
                        checkSetDefault(*single) == SetDefaultCheck::Set;
    return states;
}

SetDefaultCheck checkSetDefault(const CPMRLanguageMap &language)
{
    // Tested first, so a default language without a message file is reported as AlreadyDefault.
    // The next test looks at the stored name, not at the disk.
    if (language.m_default != 0)
        return SetDefaultCheck::AlreadyDefault;
    if (language.m_msgFile.empty())
        return SetDefaultCheck::NoMessageFile;
    return SetDefaultCheck::Set;
}

void makeDefaultLanguage(CPMRLanguageMapList &list, const CPMRLanguageMap *language)
{
    // Entries are compared by address. A pointer that is not in the list, null included, leaves
    // the list without a default, which languageListLeaveError then refuses.
    for (auto &entry : list)
        entry->m_default = entry.get() == language ? 1 : 0;
}

bool holdsDefaultLanguage(const std::vector<const CPMRLanguageMap *> &languages)
{
    for (const auto *language : languages) {
        if (language != nullptr && language->m_default != 0)
            return true;
    }
    return false;
}

std::string languageListLeaveError(const CPMRLanguageMapList &list)
{
    // An empty list would also fail the count below, but it gets its own message.
    if (list.empty())
        return kNoLanguageError;
    int defaults = 0;
    for (const auto &entry : list)
        defaults += entry->m_default != 0 ? 1 : 0;
    // Both no default and two or more are refused.
    if (defaults != 1)
        return kOneDefaultError;
    return {};
}

} // namespace pm
