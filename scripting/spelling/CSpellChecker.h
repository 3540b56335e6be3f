#pragma once

#include "platform/Status.h"

#include <memory>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace pm {

class CustomDictionary;

// What the interactive check asks about one word, and the answer.
struct SpellQuestion
{
    enum Kind { NotInDictionary, Capitalization };
    Kind kind = NotInDictionary;
    std::string text;       // the whole text as it stands (corrections so far made)
    std::size_t offset = 0; // the word's place in `text`, in bytes
    std::string word;
    std::vector<std::string> suggestions; // empty unless suggestions are always offered
};

struct SpellAnswer
{
    enum Action { Ignore, IgnoreAll, Change, Add, Cancel };
    Action action = Cancel;
    std::string replacement; // for Change
};

// The dialog of the interactive check (the windows provide it).
class SpellPrompt
{
public:
    virtual ~SpellPrompt() = default;
    virtual SpellAnswer ask(const SpellQuestion &question) = 0;
    // A word could not be written to the custom dictionary.
    virtual void addFailed(const Status &why) { (void)why; }
};

// The edit field a checker is linked to: what correction as you type and
// the check of the field read and change. Offsets are bytes of the field's
// UTF-8 text.
class LinkedTextControl
{
public:
    virtual ~LinkedTextControl() = default;
    virtual std::string GetText() const = 0;
    virtual std::size_t GetCaret() const = 0;
    // Replaces `length` bytes from `offset` with `text` as one step of the
    // field's Undo, and puts the caret at `caret` of the new text.
    virtual void ReplaceText(std::size_t offset, std::size_t length, std::string_view text,
                             std::size_t caret) = 0;
};

} // namespace pm

// The spell checker of one edit field: main dictionaries (Hunspell's .aff/.dic
// pairs), custom dictionaries (word lists shared by every checker of the run),
// the active custom dictionary that receives added words, the six options and
// the words ignored for this checker's life. Results are the checker's codes:
// 0 done, 301 a file that does not exist, 302 a file that is no dictionary,
// 327 a dictionary whose encoding differs from those already open, 304 no
// dictionary at that index.
class CSpellChecker
{
public:
    enum Result {
        Ok = 0,
        FileNotFound = 301,
        NotADictionary = 302,
        NoSuchDictionary = 304,
        IncompatibleLanguage = 327,
    };

    // `systemDictionaries`: where "SpellUS.lex" is found as "en_US".
    explicit CSpellChecker(std::string systemDictionaries = "/usr/share/hunspell");
    ~CSpellChecker();
    CSpellChecker(const CSpellChecker &) = delete;
    CSpellChecker &operator=(const CSpellChecker &) = delete;

    // Hunspell is part of the program, so the checker is always there.
    bool IsLoaded() const { return true; }
    int Create() { return Ok; }

    // A main dictionary: "x.dic" or "x.aff" (the other beside it) or a
    // stored "SpellUS.lex", which stands for the system's en_US. The path is
    // kept as given. Opening one that is open already changes nothing.
    int OpenDictionary(const std::string &path);
    int CloseDictionary(const std::string &path);
    int GetDictionaryCount(int &count) const;
    // 1-based.
    int GetDictionaryPath(int index, std::string &path) const;

    int OpenCustomDictionary(const std::string &path);
    int CloseCustomDictionary(const std::string &path);
    int GetCustomDictionaryCount(int &count) const;
    int GetCustomDictionaryPath(int index, std::string &path) const;
    int SetActiveCustomDictionaryPath(const std::string &path);
    int GetActiveCustomDictionaryPath(std::string &path) const;

    // The six options.
    void SetAlwaysSuggest(bool on) { m_alwaysSuggest = on; }
    bool GetAlwaysSuggest() const { return m_alwaysSuggest; }
    void SetSuggestFromMainDictionariesOnly(bool on) { m_mainOnly = on; }
    bool GetSuggestFromMainDictionariesOnly() const { return m_mainOnly; }
    void SetIgnoreWordsInUppercase(bool on) { m_ignoreUpper = on; }
    bool GetIgnoreWordsInUppercase() const { return m_ignoreUpper; }
    void SetIgnoreWordsWithNumbers(bool on) { m_ignoreNumbers = on; }
    bool GetIgnoreWordsWithNumbers() const { return m_ignoreNumbers; }
    void SetIgnoreInternetAndFileAddresses(bool on) { m_ignoreAddresses = on; }
    bool GetIgnoreInternetAndFileAddresses() const { return m_ignoreAddresses; }
    void SetCapitalizeSentence(bool on) { m_capitalize = on; }
    bool GetCapitalizeSentence() const { return m_capitalize; }

    // --- The linked edit field
    int SetLinkedTextControlHandle(pm::LinkedTextControl *control);
    pm::LinkedTextControl *GetLinkedTextControl() const { return m_linked; }
    // Correction as you type in the linked field (off at first).
    int SetAutoCorrectTextAsYouType(bool on);
    bool GetAutoCorrectTextAsYouType() const { return m_autoCorrect; }
    // Fills the list of words corrected as they are typed: 0 the checker's
    // own list of common slips ("teh" becomes "the"); any other value leaves
    // the list empty.
    int InitializeAutoCorrection(int list);
    // Two capitals beginning a word are made one ("THe" becomes "The"); on at first.
    void SetCorrectTwoInitCaps(bool on) { m_twoInitCaps = on; }
    bool GetCorrectTwoInitCaps() const { return m_twoInitCaps; }
    // The linked field has just had `typed` typed before its caret. When
    // correction as you type is on and `typed` ends a word, the word before
    // it is corrected in the field: a word of the list becomes its correction
    // (a capital first letter kept), two capitals beginning a word become one,
    // and, with capitalization on, a word that begins a sentence after a
    // blank gets its capital. True when the field's text was changed.
    bool AutoCorrectTyped(std::string_view typed);
    // The interactive check of the linked field's text (CheckText); the
    // corrections go into the field as one step of its Undo. `status` as for
    // CheckText; 1 without a linked field. `value` is not used.
    int CheckTextControl(int value, int &status, pm::SpellPrompt &prompt);

    // The interactive check: asks `prompt` about every word that needs it and
    // gives the text with the corrections in `corrected`, however long they
    // make it. `status` is 0 when the check ran to the end, 1 when the author
    // cancelled (then `corrected` is the text as given). Returns Ok.
    int CheckText(std::string_view text, int &status, std::string &corrected,
                  pm::SpellPrompt &prompt);

    // A word that needs no question: in a main or custom dictionary, ignored
    // for this checker, or passed over by the options. Checked in each main
    // dictionary's own encoding; a word it cannot hold is unknown to it.
    bool IsKnown(std::string_view word) const;
    // Suggestions of the main dictionaries, then (unless suggesting from the
    // main dictionaries only) close words of the custom dictionaries.
    std::vector<std::string> Suggest(std::string_view word) const;
    // Adds the word to the active custom dictionary and its file.
    pm::Status AddWord(std::string_view word);
    void IgnoreAll(std::string_view word) { m_ignored.emplace(word); }

private:
    struct MainDictionary;
    bool wordNeedsNoCheck(std::string_view word) const;

    std::string m_systemDictionaries;
    std::vector<std::unique_ptr<MainDictionary>> m_main;
    std::vector<std::shared_ptr<pm::CustomDictionary>> m_custom;
    std::string m_activeCustom;
    std::set<std::string, std::less<>> m_ignored;
    pm::LinkedTextControl *m_linked = nullptr;
    // Lower-case slips and their corrections.
    std::vector<std::pair<std::string, std::string>> m_autoCorrections;
    bool m_autoCorrect = false;
    bool m_twoInitCaps = true;
    bool m_alwaysSuggest = true;
    bool m_mainOnly = false;
    bool m_ignoreUpper = true;
    bool m_ignoreNumbers = true;
    bool m_ignoreAddresses = true;
    bool m_capitalize = true;
};
