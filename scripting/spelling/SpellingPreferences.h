#pragma once

#include <string>
#include <vector>

class CPreferences;
class CSpellChecker;
class CDirectoryManager;

namespace pm {

// Where an edit field's checker finds its files: the user's custom dictionary
// ("Custom.dic" in the user folder), the default one it is copied from (the
// data folder's), and the program's own main dictionary ("SpellUS.lex" in
// the data folder, which stands for the system's en_US).
struct SpellingFiles
{
    std::string userCustomDictionary;
    std::string defaultCustomDictionary;
    std::string programDictionary;
};
SpellingFiles spellingFilesOf(const CDirectoryManager &folders);

// A dictionary that could not be opened: why (the text of its result) and
// its path.
struct DictionaryProblem
{
    std::string text;
    std::string path;
};
using DictionaryProblems = std::vector<DictionaryProblem>;

// The steps by which an edit field sets its checker up from the designer's
// preferences and gives its state back. They work on the one preferences
// object of the document and never read or write "Preferences.xml": the
// document saves it once, when it closes. Without preferences (a field outside
// the designer) the defaults apply and nothing is kept. A dictionary that
// cannot be opened is reported through pm::userInteraction(), with its path
// as the caption, and the next one is still opened; with `untold` it is added
// there instead, for the caller to tell once its window is up.
void OpenMainDictionaries(CSpellChecker &checker, const CPreferences *preferences,
                          const SpellingFiles &files, DictionaryProblems *untold = nullptr);
// With no custom dictionary listed, the user's "Custom.dic" (copied from the
// data folder first when missing) is listed and made the active one.
void OpenCustomDictionaries(CSpellChecker &checker, CPreferences *preferences,
                            const SpellingFiles &files, DictionaryProblems *untold = nullptr);
void ApplySpellOptions(CSpellChecker &checker, const CPreferences *preferences);
// The open dictionaries in the checker's order, the active custom dictionary
// and the six options, into the preferences object.
void SaveSpellingState(const CSpellChecker &checker, CPreferences *preferences);
// All of the set-up, in order.
void SetUpSpellChecker(CSpellChecker &checker, CPreferences *preferences,
                       const SpellingFiles &files, DictionaryProblems *untold = nullptr);
// Tells each problem through pm::userInteraction(): its text, with the
// dictionary's path as the caption.
void reportDictionaryProblems(const DictionaryProblems &problems);

// The texts of results 301, 302 and 327 of opening a main or custom
// dictionary; "" for any other result.
std::string dictionaryResultText(int result, bool custom);

} // namespace pm
