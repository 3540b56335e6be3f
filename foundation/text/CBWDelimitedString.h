#pragma once

#include <string>
#include <string_view>
#include <vector>

// A text split at a delimiter (one character or a longer string such as "\r\n"
// or "|") into an ordered list of items. It is the base of the file-mask list
// and of the text file's line list.
class CBWDelimitedString
{
public:
    CBWDelimitedString() = default;
    // Splits at once. An empty delimiter keeps the whole source as one item.
    // Empty trim characters mean white space.
    explicit CBWDelimitedString(std::string_view source, std::string_view delimiter = ",",
                                bool keepEmpty = false, bool trim = false,
                                std::string_view trimChars = {});
    virtual ~CBWDelimitedString() = default;

    CBWDelimitedString(const CBWDelimitedString &) = default;
    CBWDelimitedString &operator=(const CBWDelimitedString &) = default;

    // Clears the items, keeps the five values and splits again.
    void Set(std::string_view source, std::string_view delimiter = ",", bool keepEmpty = false,
             bool trim = false, std::string_view trimChars = {});

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // "" for an index outside the items.
    std::string GetAt(int index) const;
    // Index of the first item equal to `text`, or -1.
    int Find(std::string_view text, bool caseSensitive) const;
    // Index of the first matching item at or after `start`, or -1. With `partial`
    // an item matches when it contains the text.
    int FindPosition(std::string_view text, bool partial, bool caseSensitive, int start = 0) const;
    // Appends every matching item to `out` (emptied first when asked); returns
    // how many were appended.
    int CollectMatches(std::vector<std::string> &out, std::string_view text, bool partial,
                       bool caseSensitive, bool clearFirst) const;

    const std::vector<std::string> &GetItems() const { return m_items; }
    const std::string &GetSource() const { return m_source; }
    const std::string &GetDelimiter() const { return m_delimiter; }

protected:
    // Asked before each item is cut; true stops the split and keeps what was found.
    virtual bool IsCancelled() { return false; }
    // Sees each item (after trimming) just before it is stored.
    virtual void OnItemFound(const std::string &item) { (void)item; }

    void Split();
    bool ItemMatches(const std::string &item, std::string_view text, bool partial,
                     bool caseSensitive) const;

    std::string m_source;
    std::string m_delimiter;
    std::string m_trimChars;
    std::vector<std::string> m_items;
    bool m_keepEmpty = false;
    bool m_trim = false;
};

// Index of the first item of an ascending list that is greater than `text` in
// byte order (inserting there keeps the list ascending), or -1 to append.
int FindSortedStringPosition(const std::vector<std::string> &list, std::string_view text);
