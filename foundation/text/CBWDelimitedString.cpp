/*
 * Cuts a text into items at each delimiter and searches the resulting list. The constructor with
 * arguments and Set both end in Split, which rebuilds the items from the stored source and
 * settings and calls two virtual hooks on the way. The lookups share one comparison, ItemMatches,
 * and read the items as the last split left them.
 */
#include "foundation/text/CBWDelimitedString.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"

static constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

static std::string trimmed(const std::string &item, std::string_view chars)
{
    return std::string(pm::trimChars(item, chars.empty() ? kWhiteSpace : chars));
}

CBWDelimitedString::CBWDelimitedString(std::string_view source, std::string_view delimiter,
                                       bool keepEmpty, bool trim, std::string_view trimChars)
{
    // During construction the object is still the base class, so Split calls the base hooks here;
    // a derived class that overrides them has to call Set afterwards.
    Set(source, delimiter, keepEmpty, trim, trimChars);
}

void CBWDelimitedString::Set(std::string_view source, std::string_view delimiter, bool keepEmpty,
                             bool trim, std::string_view trimChars)
{
    // The arguments may view into this object's own texts.
    std::string newSource(source);
    std::string newDelimiter(delimiter);
    std::string newTrimChars(trimChars);
    // All copies exist before the first member changes, so Set(list.GetSource(), ";") can split
    // the old source again.
    m_source = std::move(newSource);
    m_delimiter = std::move(newDelimiter);
    m_trimChars = std::move(newTrimChars);
    m_keepEmpty = keepEmpty;
    m_trim = trim;
    Split();
}

void CBWDelimitedString::Split()
{
    m_items.clear();
    // The whole source becomes the item as it stands: neither trimming, the empty-item rule nor
    // the hooks apply.
    if (m_delimiter.empty()) {
        m_items.push_back(m_source);
        return;
    }
    std::size_t start = 0;
    while (!IsCancelled()) {
        const std::size_t found = m_source.find(m_delimiter, start);
        std::string item = found == std::string::npos ? m_source.substr(start)
                                                       : m_source.substr(start, found - start);
        if (m_trim)
            item = trimmed(item, m_trimChars);
        // Emptiness is judged after trimming: with trim on, "a, ,b" gives "a" and "b" unless empty
        // items are kept.
        if (m_keepEmpty || !item.empty()) {
            OnItemFound(item);
            m_items.push_back(std::move(item));
        }
        if (found == std::string::npos)
            return;
        start = found + m_delimiter.size();
        if (start == m_source.size()) {
            // A source that ends with the delimiter has an empty last item.
            if (m_keepEmpty) {
                OnItemFound(std::string());
                m_items.emplace_back();
            }
            return;
        }
    }
}

std::string CBWDelimitedString::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<std::size_t>(index)];
}

int CBWDelimitedString::Find(std::string_view text, bool caseSensitive) const
{
    return FindPosition(text, false, caseSensitive, 0);
}

bool CBWDelimitedString::ItemMatches(const std::string &item, std::string_view text, bool partial,
                                     bool caseSensitive) const
{
    if (partial) {
        // An empty text is found at offset 0, so it matches each item here.
        if (caseSensitive)
            return item.find(text) != std::string::npos;
        return pm::findNoCase(item, text) != std::string::npos;
    }
    return caseSensitive ? item == text : pm::equalsNoCase(item, text);
}

int CBWDelimitedString::FindPosition(std::string_view text, bool partial, bool caseSensitive,
                                     int start) const
{
    // A negative start counts as 0 and one past the end finds nothing, so a caller can go on from
    // the last result + 1.
    for (int i = start < 0 ? 0 : start; i < GetCount(); ++i) {
        if (ItemMatches(m_items[static_cast<std::size_t>(i)], text, partial, caseSensitive))
            return i;
    }
    return -1;
}

int CBWDelimitedString::CollectMatches(std::vector<std::string> &out, std::string_view text,
                                       bool partial, bool caseSensitive, bool clearFirst) const
{
    // `text` must not view into `out`, which changes while the items are compared.
    if (clearFirst)
        out.clear();
    int added = 0;
    for (const std::string &item : m_items) {
        if (ItemMatches(item, text, partial, caseSensitive)) {
            out.push_back(item);
            ++added;
        }
    }
    return added;
}

int FindSortedStringPosition(const std::vector<std::string> &list, std::string_view text)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Strictly greater, so a text goes behind its equals: "b" into "a", "b", "d" gives 2.
        if (std::string_view(list[i]) > text)
            return static_cast<int>(i);
    }
    return -1;
}
