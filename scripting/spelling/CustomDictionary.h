#pragma once

#include "platform/Status.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A custom dictionary: a UTF-8 word list, one word a line ("Custom.dic").
// Every checker that opens the same file shares one list, so a word added in
// one edit field is known at once in every other.
class CustomDictionary
{
public:
    // Result codes of opening one, as the checker answers them.
    enum { Opened = 0, NotFound = 301, NotValid = 302 };

    // The list of the file at `path`, read on the first open; `result` is
    // one of the codes above (nullptr unless Opened).
    static std::shared_ptr<CustomDictionary> open(const std::string &path, int &result);

    // The words of a file's bytes: a byte-order mark is skipped, lines end in
    // "\n" or "\r\n", blanks around a word and empty lines are dropped, a word
    // is kept once. False (NotValid) for bytes that are no UTF-8 text: damaged
    // UTF-8, a NUL byte, or more than the size limit.
    static bool parse(std::string_view bytes, std::vector<std::string> &words);
    // The bytes of a word list as the file keeps it.
    static std::string format(const std::vector<std::string> &words);
    static constexpr std::size_t kMaxFileSize = 0xA00000;

    const std::string &path() const { return m_path; }
    const std::vector<std::string> &words() const { return m_words; }
    // True for a listed word; a capitalised or upper-case word is also known
    // when its lower-case form is listed.
    bool contains(std::string_view word) const;
    // Adds the word and saves the file; a word listed already changes nothing.
    // The word stays known for the run even when the file cannot be written.
    Status add(std::string_view word);

    explicit CustomDictionary(std::string path)
        : m_path(std::move(path))
    {
    }

private:
    std::string m_path;
    std::vector<std::string> m_words;
};

} // namespace pm
