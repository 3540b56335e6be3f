/*
 * Carries spelling settings from the preferences object into a checker and back. Set-up opens the
 * main dictionaries, then the custom ones, then applies the options; saving runs the other way and
 * replaces what the preferences held. Each listed dictionary's result code is turned into a text,
 * which is either shown at once or added to the caller's list. When nothing usable is listed,
 * files found through the directory manager take over.
 */
#include "scripting/spelling/SpellingPreferences.h"

#include "scripting/spelling/CSpellChecker.h"
#include "scripting/spelling/CustomDictionary.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/SaveFile.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"

namespace pm {

namespace {

// Ids for CDirectoryManager: the first two go to GetFilePath(), the third to GetFolderPath().
constexpr int kUserCustomDictionary = 9;
constexpr int kDefaultCustomDictionary = 10;
constexpr int kDataFolder = 12;
// The default custom dictionary is copied whole; it is read as one.
constexpr ReadLimit kDictionaryLimit{CustomDictionary::kMaxFileSize, "a custom dictionary"};

bool exists(const std::string &path)
{
    return isRegularFile(HostPath::fromNative(path));
}

bool copyWhole(const std::string &from, const std::string &to)
{
    std::string bytes;
    // The source is read completely before the target is touched, so a failed read leaves no
    // half-made copy. The words are not parsed here; a bad list shows up only when it is opened.
    if (!pm::readWholeFile(pm::HostPath::fromNative(from), bytes, kDictionaryLimit).ok())
        return false;
    return saveFileContents(pm::HostPath::fromNative(to), bytes).ok();
}

void report(int result, bool custom, const std::string &path, DictionaryProblems *untold)
{
    std::string text = dictionaryResultText(result, custom);
    // An empty text covers success and also any code dictionaryResultText() has no message for, so
    // such results pass silently.
    if (text.empty())
        return;
    DictionaryProblem problem{std::move(text), path};
    if (untold)
        untold->push_back(std::move(problem));
    else
        reportDictionaryProblems({problem});
}

} // namespace

SpellingFiles spellingFilesOf(const CDirectoryManager &folders)
{
    SpellingFiles files;
    files.userCustomDictionary = folders.GetFilePath(kUserCustomDictionary);
    files.defaultCustomDictionary = folders.GetFilePath(kDefaultCustomDictionary);
    const std::string data = folders.GetFolderPath(kDataFolder);
    // Without a data folder the bare file name is used, which resolves against the current
    // directory.
    files.programDictionary = data.empty() ? std::string("SpellUS.lex") : data + "/SpellUS.lex";
    return files;
}

std::string dictionaryResultText(int result, bool custom)
{
    switch (result) {
    case CSpellChecker::FileNotFound:
        return custom ? "Specified custom dictionary file does not exist."
                      : "Specified dictionary file does not exist.";
    case CSpellChecker::NotADictionary:
        return custom ? "Specified custom dictionary file is not a valid LEX dictionary."
                      : "Specified dictionary file is not a valid LEX dictionary.";
    case CSpellChecker::IncompatibleLanguage:
        return "Language tables of the already opened dictionaries and the dictionary that is to "
               "be opened are not compatible.";
    default:
        return {};
    }
}

void reportDictionaryProblems(const DictionaryProblems &problems)
{
    for (const DictionaryProblem &problem : problems)
        userInteraction().showMessage(problem.text, problem.path, MessageIcon::Warning);
}

void OpenMainDictionaries(CSpellChecker &checker, const CPreferences *preferences,
                          const SpellingFiles &files, DictionaryProblems *untold)
{
    if (preferences) {
        for (const std::string &path : preferences->m_Dictionaries)
            report(checker.OpenDictionary(path), false, path, untold);
    }
    // The checker is asked, not the preferences: if two dictionaries are listed and both fail to
    // open, the count can still be 0 and the program's own one steps in. The result of that last
    // attempt is dropped, so its failure is not reported.
    int count = 0;
    checker.GetDictionaryCount(count);
    if (count < 1)
        (void)checker.OpenDictionary(files.programDictionary);
}

void OpenCustomDictionaries(CSpellChecker &checker, CPreferences *preferences,
                            const SpellingFiles &files, DictionaryProblems *untold)
{
    std::vector<std::string> listed;
    std::string active;
    if (preferences) {
        listed = preferences->m_CustDictionaries;
        active = preferences->m_LastCustDict;
    }
    if (listed.empty()) {
        const std::string &user = files.userCustomDictionary;
        // The copy is tried only when the user's file is missing, so words already saved there are
        // not overwritten. If the copy fails, the default file itself is chosen.
        const bool have = exists(user) || copyWhole(files.defaultCustomDictionary, user);
        const std::string chosen = have ? user : files.defaultCustomDictionary;
        // The default file may be missing too; then nothing is listed and the preferences stay as
        // they were.
        if (exists(chosen)) {
            listed.push_back(chosen);
            active = chosen;
            if (preferences) {
                // Written back so that the next checker set up from these preferences finds a
                // filled list and skips this branch.
                preferences->m_CustDictionaries = listed;
                preferences->m_LastCustDict = active;
            }
        }
    }
    for (const std::string &path : listed)
        report(checker.OpenCustomDictionary(path), true, path, untold);
    // Comes after the loop, when the opening of every listed file has been tried. A path
    // remembered in the preferences is passed on even if its file was among the failures.
    if (!active.empty())
        checker.SetActiveCustomDictionaryPath(active);
}

void ApplySpellOptions(CSpellChecker &checker, const CPreferences *preferences)
{
    if (!preferences)
        return; // the checker's own defaults are the preferences' defaults
    checker.SetAlwaysSuggest(preferences->m_AlwaysSuggestCorrections != 0);
    checker.SetSuggestFromMainDictionariesOnly(preferences->m_SuggestFromMainDictionariesOnly !=
                                               0);
    checker.SetIgnoreWordsInUppercase(preferences->m_IgnoreWordsInUppercase != 0);
    checker.SetIgnoreWordsWithNumbers(preferences->m_IgnoreWordsWithNumbers != 0);
    checker.SetIgnoreInternetAndFileAddresses(preferences->m_IgnoreInternetAddresses != 0);
    checker.SetCapitalizeSentence(preferences->m_CapitalizeSentences != 0);
}

void SaveSpellingState(const CSpellChecker &checker, CPreferences *preferences)
{
    if (!preferences)
        return;
    int count = 0;
    std::string path;
    // Both path lists are rebuilt from what the checker has open, so a listed dictionary that
    // failed to open drops out of the preferences here.
    preferences->m_Dictionaries.clear();
    checker.GetDictionaryCount(count);
    // The checker numbers its dictionaries from 1, so the loop includes count. An index it does
    // not know is skipped, as path could still hold the previous entry.
    for (int i = 1; i <= count; ++i)
        if (checker.GetDictionaryPath(i, path) != CSpellChecker::NoSuchDictionary)
            preferences->m_Dictionaries.push_back(path);
    preferences->m_CustDictionaries.clear();
    checker.GetActiveCustomDictionaryPath(preferences->m_LastCustDict);
    checker.GetCustomDictionaryCount(count);
    for (int i = 1; i <= count; ++i)
        if (checker.GetCustomDictionaryPath(i, path) != CSpellChecker::NoSuchDictionary)
            preferences->m_CustDictionaries.push_back(path);
    // The same six options that ApplySpellOptions() sets; a new option has to be added in both
    // places to survive a save.
    preferences->m_AlwaysSuggestCorrections = checker.GetAlwaysSuggest();
    preferences->m_SuggestFromMainDictionariesOnly = checker.GetSuggestFromMainDictionariesOnly();
    preferences->m_IgnoreWordsInUppercase = checker.GetIgnoreWordsInUppercase();
    preferences->m_IgnoreWordsWithNumbers = checker.GetIgnoreWordsWithNumbers();
    preferences->m_IgnoreInternetAddresses = checker.GetIgnoreInternetAndFileAddresses();
    preferences->m_CapitalizeSentences = checker.GetCapitalizeSentence();
}

void SetUpSpellChecker(CSpellChecker &checker, CPreferences *preferences,
                       const SpellingFiles &files, DictionaryProblems *untold)
{
    // Main and custom steps share `untold`, so problems with main dictionaries come before those
    // with custom ones in the caller's list.
    OpenMainDictionaries(checker, preferences, files, untold);
    OpenCustomDictionaries(checker, preferences, files, untold);
    ApplySpellOptions(checker, preferences);
}

} // namespace pm
