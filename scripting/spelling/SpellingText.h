#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// One word of a text to check: its byte offset and length in the UTF-8 text,
// and whether it begins a sentence.
struct SpellingWord
{
    std::size_t offset = 0;
    std::size_t length = 0;
    bool startsSentence = false;
};

// The words of a text in order. Letters, digits and an apostrophe between
// letters make a word; a run of digits alone is no word. With
// `skipAddresses`, every blank-separated piece that looks like an Internet or
// file address ("http://...", "www.x.org", "me@x.org", "C:\dir", "/usr/bin")
// is passed over whole.
std::vector<SpellingWord> spellingWords(std::string_view text, bool skipAddresses);

// Case of a word's letters (ASCII and Latin-1 letters; others count as neither).
bool hasDigit(std::string_view word);
bool isAllUpperCase(std::string_view word); // at least one letter, none lower-case
bool startsLowerCase(std::string_view word);
std::string lowerCased(std::string_view word);
std::string capitalized(std::string_view word); // the first letter upper-cased

// The word in a dictionary's encoding (as Hunspell names it: "UTF-8",
// "ISO8859-1", ...), or nothing when that encoding cannot hold it.
std::optional<std::string> toDictionaryEncoding(std::string_view utf8,
                                                const std::string &encoding);
// A dictionary's word back to UTF-8 (nothing when it cannot be converted).
std::optional<std::string> fromDictionaryEncoding(std::string_view bytes,
                                                  const std::string &encoding);

// Levenshtein distance of two words by characters, case ignored; stops
// counting above `limit` (returns limit + 1).
int wordDistance(std::string_view a, std::string_view b, int limit);

} // namespace pm
