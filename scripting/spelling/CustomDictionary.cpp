/*
 * Loads word lists into memory, shares each by path among its holders, and rewrites the whole file
 * when a word is added. Opening first asks the table of live lists, then reads and parses the
 * file, and enters the new list in the table only on success. Lookups and additions work on the
 * vector in memory, which keeps the file's order.
 */
#include "scripting/spelling/CustomDictionary.h"

#include "scripting/spelling/SpellingText.h"

#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"

#include <algorithm>
#include <map>
#include <cerrno>

namespace pm {

namespace {

// The lists open in this run, by path; a list lives while a checker holds it.
std::map<std::string, std::weak_ptr<CustomDictionary>> &openLists()
{
    // Keyed by the path string as given, so two spellings of one file's path make two separate
    // lists.
    static std::map<std::string, std::weak_ptr<CustomDictionary>> lists;
    return lists;
}

std::string_view trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

bool CustomDictionary::parse(std::string_view bytes, std::vector<std::string> &words)
{
    words.clear();
    if (bytes.size() > kMaxFileSize || bytes.find('\0') != std::string_view::npos)
        return false;
    // Has to go before the split, or the mark would stick to the first word and spoil its lookup.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (!isValidUtf8(bytes))
        return false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without "\n" ends at the size: "ab\ncd" gives "ab" from 0 to 2, then "cd"
        // from 3 to 5, and start 6 ends the loop.
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view word = trimmed(bytes.substr(start, end - start));
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end())
            words.emplace_back(word);
        start = end + 1;
    }
    return true;
}

std::string CustomDictionary::format(const std::vector<std::string> &words)
{
    std::string bytes;
    for (const std::string &word : words)
        bytes += word + "\n";
    return bytes;
}

std::shared_ptr<CustomDictionary> CustomDictionary::open(const std::string &path, int &result)
{
    auto &lists = openLists();
    if (auto it = lists.find(path); it != lists.end()) {
        if (auto list = it->second.lock()) {
            result = Opened;
            return list;
        }
    }
    if (!isRegularFile(HostPath::fromNative(path))) {
        result = NotFound;
        return nullptr;
    }
    std::string bytes;
    if (const pm::Status read = pm::readWholeFile(pm::HostPath::fromNative(path), bytes,
                                                  {kMaxFileSize, "a custom dictionary"});
        !read.ok()) {
        // Larger than a dictionary may be: no list of words.
        result = read.code() == EFBIG ? NotValid : NotFound;
        return nullptr;
    }
    auto list = std::make_shared<CustomDictionary>(path);
    if (!parse(bytes, list->m_words)) {
        result = NotValid;
        return nullptr;
    }
    // Entered last, so a failed open leaves no new entry and the next one reads the file again.
    lists[path] = list;
    result = Opened;
    return list;
}

bool CustomDictionary::contains(std::string_view word) const
{
    if (std::find(m_words.begin(), m_words.end(), word) != m_words.end())
        return true;
    // A listed "Paris" does not cover "paris", while a listed "paris" covers "Paris" and "PARIS".
    if (!isAllUpperCase(word) && startsLowerCase(word))
        return false;
    const std::string lower = lowerCased(word);
    return lower != word && std::find(m_words.begin(), m_words.end(), lower) != m_words.end();
}

Status CustomDictionary::add(std::string_view word)
{
    if (word.empty() || std::find(m_words.begin(), m_words.end(), word) != m_words.end())
        return Status::success();
    m_words.emplace_back(word);
    // The whole list is written, so a word whose save failed earlier goes out again with the next
    // new word.
    return saveFileContents(pm::HostPath::fromNative(m_path), format(m_words));
}

} // namespace pm
