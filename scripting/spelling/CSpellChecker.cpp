/*
 * Checks words against main dictionaries loaded through Hunspell and against custom word lists,
 * either by asking about each doubtful word of a text or by correcting the word just typed in a
 * linked field. Opening a dictionary validates its pair of files and shares the loaded Hunspell
 * object between checkers. Both ways of checking find words with the same splitter and honour the
 * same ignored words and capitalization option. Offsets are bytes, so after a correction changes
 * the text the interactive check finds its words again. The linked field is read and changed only
 * through its interface.
 */
#include "scripting/spelling/CSpellChecker.h"

#include "scripting/spelling/CustomDictionary.h"
#include "scripting/spelling/SpellingText.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <map>
#include <unistd.h>

namespace {

bool isFile(const std::string &path)
{
    return pm::isRegularFile(pm::HostPath::fromNative(path));
}

bool endsWithNoCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() &&
           pm::equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

// Both separators count, so a stored Windows path such as "C:\Lex\SpellUS.lex" still yields
// "SpellUS.lex".
std::string_view fileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A word list begins with the number of its words.
bool startsWithWordCount(const std::string &dic)
{
    char head[64] = {};
    int fd = -1;
    long long got = 0;
    if (pm::openRegularFile(pm::HostPath::fromNative(dic), fd).ok()) {
        // A failed read counts as zero bytes, which leaves no digits and so makes the answer
        // false.
        got = std::max(0LL, pm::readUpTo(fd, head, sizeof head));
        ::close(fd);
    }
    std::string_view text(head, static_cast<std::size_t>(got));
    // A UTF-8 byte order mark may stand before the count.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    // The character after the digits must end the number: "49568" followed by a line break passes,
    // "3rd" does not. Digits that reach the end of what was read pass too.
    return digits > 0 && (digits == text.size() || text[digits] == '\n' || text[digits] == '\r' ||
                          text[digits] == ' ' || text[digits] == '\t' || text[digits] == '/');
}

// Makes spellings of one encoding name comparable: "ISO8859-1" and "iso-8859-1" both become
// "ISO88591". A dictionary that names no encoding is treated as UTF-8.
std::string encodingKey(const std::string &encoding)
{
    std::string key;
    for (char c : encoding)
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key.empty() ? "UTF8" : key;
}

// The dictionaries loaded in this run, by their .dic path: every checker that
// opens one shares it. Hunspell opens only paths: it is given those of the
// very files the platform opened, walked from their first names; null when
// either cannot be opened.
std::shared_ptr<Hunspell> loadedSpeller(const std::string &aff, const std::string &dic)
{
    // Weak pointers let a dictionary be freed when the last checker closes it; the entry left
    // behind fails to lock, and the next open loads the files again and overwrites it.
    static std::map<std::string, std::weak_ptr<Hunspell>> loaded;
    if (auto it = loaded.find(dic); it != loaded.end())
        if (auto speller = it->second.lock())
            return speller;
    int affFd = -1;
    int dicFd = -1;
    std::shared_ptr<Hunspell> speller;
    if (pm::openRegularFile(pm::HostPath::fromNative(aff), affFd).ok() &&
        pm::openRegularFile(pm::HostPath::fromNative(dic), dicFd).ok()) {
        // The paths come from the open descriptors, so these must stay open until the constructor
        // has read both files. They are closed just below.
        speller = std::make_shared<Hunspell>(pm::openFilePath(affFd).c_str(),
                                             pm::openFilePath(dicFd).c_str());
        loaded[dic] = speller;
    }
    // The first file may have opened although the second did not, so each descriptor is tested by
    // itself.
    for (const int fd : {affFd, dicFd})
        if (fd >= 0)
            ::close(fd);
    return speller;
}

} // namespace

struct CSpellChecker::MainDictionary
{
    std::string path; // as the author or the preferences gave it
    std::shared_ptr<Hunspell> speller;
    std::string encoding;
};

CSpellChecker::CSpellChecker(std::string systemDictionaries)
    : m_systemDictionaries(std::move(systemDictionaries))
{
}

// Defined here, where MainDictionary is complete, because destroying the unique_ptr members needs
// the full type that the header only declares.
CSpellChecker::~CSpellChecker() = default;

int CSpellChecker::OpenDictionary(const std::string &path)
{
    // Paths are compared exactly as given. Opening "x.dic" and then "x.aff" therefore makes two
    // entries with two paths, though both share one Hunspell object.
    for (const auto &open : m_main)
        if (open->path == path)
            return Ok;
    std::string base;
    if (pm::equalsNoCase(fileName(path), "SpellUS.lex")) {
        base = m_systemDictionaries + "/en_US";
        if (!isFile(base + ".dic"))
            return FileNotFound;
    } else if (endsWithNoCase(path, ".dic") || endsWithNoCase(path, ".aff") ||
               endsWithNoCase(path, ".lex")) {
        // Each of these extensions is four characters long, so "en.aff" becomes "en", from which
        // both file names are built.
        base = path.substr(0, path.size() - 4);
    } else {
        base = path;
    }
    const std::string dic = base + ".dic";
    const std::string aff = base + ".aff";
    // The two results differ by what exists: if neither the given path nor the .dic is there, the
    // file is missing; if the given file exists but its pair is incomplete or has no word count,
    // it is no dictionary.
    if (!isFile(path) && !isFile(dic))
        return FileNotFound;
    if (!isFile(dic) || !isFile(aff) || !startsWithWordCount(dic))
        return NotADictionary;
    auto speller = loadedSpeller(aff, dic);
    if (!speller)
        return NotADictionary;
    const std::string encoding = speller->get_dict_encoding();
    // The first dictionary opened settles the encoding, and later ones must match it. On a
    // mismatch the new speller is simply released and the list stays as it was.
    for (const auto &open : m_main)
        if (encodingKey(open->encoding) != encodingKey(encoding))
            return IncompatibleLanguage;
    m_main.push_back(
        std::make_unique<MainDictionary>(MainDictionary{path, std::move(speller), encoding}));
    return Ok;
}

int CSpellChecker::CloseDictionary(const std::string &path)
{
    // A path that is not open is no error. The Hunspell object itself goes only when no other
    // entry or checker holds it.
    std::erase_if(m_main, [&](const auto &open) { return open->path == path; });
    return Ok;
}

int CSpellChecker::GetDictionaryCount(int &count) const
{
    count = static_cast<int>(m_main.size());
    return Ok;
}

int CSpellChecker::GetDictionaryPath(int index, std::string &path) const
{
    if (index < 1 || index > static_cast<int>(m_main.size()))
        return NoSuchDictionary;
    path = m_main[static_cast<std::size_t>(index - 1)]->path;
    return Ok;
}

int CSpellChecker::OpenCustomDictionary(const std::string &path)
{
    for (const auto &open : m_custom)
        if (open->path() == path)
            return Ok;
    int result = 0;
    auto list = pm::CustomDictionary::open(path, result);
    if (!list)
        return result;
    m_custom.push_back(std::move(list));
    return Ok;
}

int CSpellChecker::CloseCustomDictionary(const std::string &path)
{
    std::erase_if(m_custom, [&](const auto &open) { return open->path() == path; });
    return Ok;
}

int CSpellChecker::GetCustomDictionaryCount(int &count) const
{
    count = static_cast<int>(m_custom.size());
    return Ok;
}

int CSpellChecker::GetCustomDictionaryPath(int index, std::string &path) const
{
    if (index < 1 || index > static_cast<int>(m_custom.size()))
        return NoSuchDictionary;
    path = m_custom[static_cast<std::size_t>(index - 1)]->path();
    return Ok;
}

int CSpellChecker::SetActiveCustomDictionaryPath(const std::string &path)
{
    // The path is not tested here; AddWord opens the dictionary when it is first needed.
    m_activeCustom = path;
    return Ok;
}

int CSpellChecker::GetActiveCustomDictionaryPath(std::string &path) const
{
    path = m_activeCustom;
    return Ok;
}

bool CSpellChecker::wordNeedsNoCheck(std::string_view word) const
{
    // Ignored words match exactly, case included: ignoring "foo" does not cover "Foo".
    if (m_ignored.count(word))
        return true;
    if (m_ignoreUpper && pm::isAllUpperCase(word))
        return true;
    return m_ignoreNumbers && pm::hasDigit(word);
}

bool CSpellChecker::IsKnown(std::string_view word) const
{
    if (wordNeedsNoCheck(word))
        return true;
    for (const auto &custom : m_custom)
        if (custom->contains(word))
            return true;
    for (const auto &open : m_main) {
        // A word that cannot be expressed in this dictionary's encoding is skipped here, and the
        // next dictionary is still asked.
        const auto encoded = pm::toDictionaryEncoding(word, open->encoding);
        if (encoded && open->speller->spell(*encoded))
            return true;
    }
    return false;
}

std::vector<std::string> CSpellChecker::Suggest(std::string_view word) const
{
    std::vector<std::string> list;
    // Drops repeats while keeping the order of arrival, so the main dictionaries' suggestions stay
    // ahead of the custom words.
    const auto add = [&list](std::string text) {
        if (std::find(list.begin(), list.end(), text) == list.end())
            list.push_back(std::move(text));
    };
    for (const auto &open : m_main) {
        const auto encoded = pm::toDictionaryEncoding(word, open->encoding);
        if (!encoded)
            continue;
        for (const std::string &suggestion : open->speller->suggest(*encoded))
            if (auto text = pm::fromDictionaryEncoding(suggestion, open->encoding))
                add(std::move(*text));
    }
    if (!m_mainOnly) {
        for (const auto &custom : m_custom)
            for (const std::string &listed : custom->words())
                if (listed != word && pm::wordDistance(listed, word, 2) <= 2)
                    add(listed);
    }
    return list;
}

pm::Status CSpellChecker::AddWord(std::string_view word)
{
    for (const auto &custom : m_custom)
        if (custom->path() == m_activeCustom)
            return custom->add(word);
    // An active dictionary that is not open is opened for the word.
    if (m_activeCustom.empty())
        return pm::Status::failure("No custom dictionary is active.");
    if (OpenCustomDictionary(m_activeCustom) != Ok)
        return pm::Status::failure("Specified custom dictionary file does not exist.");
    // OpenCustomDictionary appends at the end, and the loop above has shown that this path was not
    // open yet, so the last entry is the right one.
    return m_custom.back()->add(word);
}

int CSpellChecker::CheckText(std::string_view text, int &status, std::string &corrected,
                             pm::SpellPrompt &prompt)
{
    std::string work(text);
    std::size_t from = 0;
    status = 0;
    // The words of the text as corrected so far; found again after a change.
    auto words = pm::spellingWords(work, m_ignoreAddresses);
    std::size_t index = 0;
    for (;;) {
        // After a change the list is rebuilt from the start of the text, so words before `from`
        // have been dealt with and are passed over.
        while (index < words.size() && words[index].offset < from)
            ++index;
        if (index == words.size())
            break;
        const pm::SpellingWord next = words[index++];
        pm::SpellQuestion question;
        question.word = work.substr(next.offset, next.length);
        question.offset = next.offset;
        from = next.offset + next.length;
        if (!IsKnown(question.word)) {
            question.kind = pm::SpellQuestion::NotInDictionary;
            // Known words still come here when they begin a sentence in lower case. Words ignored
            // by the author are left out, so choosing IgnoreAll also ends the questions about
            // their capital.
            if (m_alwaysSuggest)
                question.suggestions = Suggest(question.word);
        } else if (m_capitalize && next.startsSentence && pm::startsLowerCase(question.word) &&
                   !m_ignored.count(question.word)) {
            question.kind = pm::SpellQuestion::Capitalization;
            question.suggestions = {pm::capitalized(question.word)};
        } else {
            continue;
        }
        question.text = work;
        const pm::SpellAnswer answer = prompt.ask(question);
        switch (answer.action) {
        case pm::SpellAnswer::Ignore:
            break;
        case pm::SpellAnswer::IgnoreAll:
            IgnoreAll(question.word);
            break;
        case pm::SpellAnswer::Add:
            if (const pm::Status added = AddWord(question.word); !added.ok()) {
                // Without this the same word would be asked about again at its next occurrence,
                // and the failure reported each time.
                IgnoreAll(question.word);
                prompt.addFailed(added);
            }
            break;
        case pm::SpellAnswer::Change:
            // The correction replaces the word whole, however long it is.
            work.replace(next.offset, next.length, answer.replacement);
            // Continues behind the replacement, so its own words are not questioned. With "alot
            // of" changed to "a lot of", `from` becomes 5 and the next word is "of" at offset 6.
            from = next.offset + answer.replacement.size();
            words = pm::spellingWords(work, m_ignoreAddresses);
            index = 0;
            break;
        case pm::SpellAnswer::Cancel:
            // Gives back the text as received; changes already made in `work` are dropped, but
            // words added or ignored on the way stay so.
            status = 1;
            corrected = std::string(text);
            return Ok;
        }
    }
    corrected = std::move(work);
    return Ok;
}

namespace {

// The slips corrected as they are typed when the checker's own list is chosen.
constexpr std::pair<const char *, const char *> kCommonSlips[] = {
    {"teh", "the"},          {"adn", "and"},           {"nad", "and"},
    {"taht", "that"},        {"thier", "their"},       {"recieve", "receive"},
    {"recieved", "received"}, {"seperate", "separate"}, {"occured", "occurred"},
    {"untill", "until"},     {"wich", "which"},        {"becuase", "because"},
    {"beleive", "believe"},  {"definately", "definitely"}, {"accomodate", "accommodate"},
    {"alot", "a lot"},       {"dont", "don't"},        {"doesnt", "doesn't"},
    {"cant", "can't"},       {"wont", "won't"},        {"isnt", "isn't"},
    {"didnt", "didn't"},     {"youre", "you're"},      {"instal", "install"},
    {"installtion", "installation"}, {"programm", "program"}, {"folowing", "following"},
};

bool isAsciiUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isAsciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isTypedBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "THe" -> "The": two capitals, then only lower-case letters (at least one).
std::string withOneInitialCap(const std::string &word)
{
    // Needs a third letter, and it must be lower case: "USA" and "OK" come back unchanged.
    if (word.size() < 3 || !isAsciiUpper(word[0]) || !isAsciiUpper(word[1]))
        return word;
    for (std::size_t i = 2; i < word.size(); ++i) {
        if (!isAsciiLower(word[i]))
            return word;
    }
    std::string fixed = word;
    fixed[1] = static_cast<char>(fixed[1] - 'A' + 'a');
    return fixed;
}

} // namespace

int CSpellChecker::SetLinkedTextControlHandle(pm::LinkedTextControl *control)
{
    // The checker only borrows the field and does not delete it. The field must outlive the link,
    // or be unlinked by passing null.
    m_linked = control;
    return Ok;
}

int CSpellChecker::SetAutoCorrectTextAsYouType(bool on)
{
    m_autoCorrect = on;
    return Ok;
}

int CSpellChecker::InitializeAutoCorrection(int list)
{
    // Clearing first keeps a repeated call from doubling the list. Until this method is called the
    // list is empty, and only the capital rules correct anything.
    m_autoCorrections.clear();
    if (list == 0) {
        for (const auto &[slip, correction] : kCommonSlips)
            m_autoCorrections.emplace_back(slip, correction);
    }
    return Ok;
}

bool CSpellChecker::AutoCorrectTyped(std::string_view typed)
{
    if (!m_autoCorrect || !m_linked || typed.empty())
        return false;
    // Only a character that cannot belong to a word ends one.
    const char last = typed.back();
    // Letters, digits and the apostrophe continue a word, and so does any byte from 0x80 up, since
    // it belongs to a multi-byte UTF-8 character.
    if (std::isalnum(static_cast<unsigned char>(last)) || last == '\'' ||
        static_cast<unsigned char>(last) >= 0x80) {
        return false;
    }
    const std::string text = m_linked->GetText();
    const std::size_t caret = m_linked->GetCaret();
    // The field must really hold `typed` just before its caret. The two size tests come first
    // because the subtraction would wrap and compare would throw on a position outside the text.
    if (caret > text.size() || typed.size() > caret ||
        text.compare(caret - typed.size(), typed.size(), typed) != 0) {
        return false;
    }
    const std::string_view before = std::string_view(text).substr(0, caret - typed.size());
    const std::vector<pm::SpellingWord> words = pm::spellingWords(before, m_ignoreAddresses);
    // The last word must touch the typed character. After a second blank in "teh  " the word ends
    // at 3 but the text before the blank at 4, so nothing is done twice.
    if (words.empty() || words.back().offset + words.back().length != before.size())
        return false;
    const pm::SpellingWord &found = words.back();
    const std::string word(before.substr(found.offset, found.length));
    if (m_ignored.count(word))
        return false;

    std::string corrected = word;
    // The first match wins, in lower case or with a capital first letter: "Teh" becomes "The",
    // while "TEH" matches neither form.
    for (const auto &[slip, correction] : m_autoCorrections) {
        if (word == slip) {
            corrected = correction;
            break;
        }
        if (word == pm::capitalized(slip)) {
            corrected = pm::capitalized(correction);
            break;
        }
    }
    // Tried only when the list changed nothing, so a correction from the list is not altered by
    // this rule.
    if (corrected == word && m_twoInitCaps)
        corrected = withOneInitialCap(word);
    // "setup.exe" is no sentence: a capital only after a blank or at the start.
    const bool afterBlank = found.offset == 0 || isTypedBlank(before[found.offset - 1]);
    // Works on the corrected word, so "teh" at the start of the text becomes "the" and then "The"
    // in a single replacement.
    if (m_capitalize && found.startsSentence && afterBlank && pm::startsLowerCase(corrected))
        corrected = pm::capitalized(corrected);
    if (corrected == word)
        return false;
    // Shifts the caret by the change in length: with "alot " and the caret at 5, the new caret is
    // 5 - 4 + 5 = 6, again behind the blank.
    m_linked->ReplaceText(found.offset, found.length, corrected,
                          caret - found.length + corrected.size());
    return true;
}

int CSpellChecker::CheckTextControl(int value, int &status, pm::SpellPrompt &prompt)
{
    (void)value;
    // Set beforehand so that a checker without a field reports the check as not completed;
    // CheckText sets it anew otherwise.
    status = 1;
    if (!m_linked)
        return Ok;
    const std::string text = m_linked->GetText();
    std::string corrected;
    const int result = CheckText(text, status, corrected, prompt);
    // The field is left alone after a cancel or when nothing changed, so no empty Undo step
    // arises. Otherwise the caret ends up behind the whole corrected text.
    if (status == 0 && corrected != text)
        m_linked->ReplaceText(0, text.size(), corrected, corrected.size());
    return result;
}
