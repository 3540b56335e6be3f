/*
 * Replaces or locates text by byte offsets. ReplaceAll and Find let CBWCStringSearch list the
 * matches first and then work through that ascending list, while ReplaceWildcard searches and
 * edits a copy span by span. No state is kept between calls.
 */
#include "foundation/text/CBWStringSearchReplace.h"

#include "foundation/text/CBWCStringSearch.h"

std::string CBWStringSearchReplace::ReplaceAll(std::string_view text, std::string_view search,
                                               std::string_view replacement, bool caseSensitive)
{
    if (search.empty())
        return std::string(text);
    CBWCStringSearch finder;
    if (caseSensitive)
        finder.FindAll(text, search);
    else
        finder.FindAllNoCase(text, search);
    if (finder.GetCount() == 0)
        return std::string(text);

    std::string result;
    std::size_t copied = 0;
    for (const int position : finder.GetPositions()) {
        const auto at = static_cast<std::size_t>(position);
        // Copying from the original text keeps its case. For "aXbX" with "X" to "--", the offsets
        // 1 and 3 give "a--", then "b--", and `copied` ends at 4.
        result.append(text.substr(copied, at - copied));
        result.append(replacement);
        copied = at + search.size();
    }
    result.append(text.substr(copied));
    return result;
}

void CBWStringSearchReplace::ReplaceInPlace(std::string &text, std::string_view search,
                                            std::string_view replacement, bool caseSensitive)
{
    // The result is complete before the assignment, so `search` and `replacement` may view into
    // `text`.
    text = ReplaceAll(text, search, replacement, caseSensitive);
}

int CBWStringSearchReplace::Find(std::string_view text, std::string_view pattern, int start,
                                 bool backward, bool caseSensitive)
{
    const int length = static_cast<int>(text.size());
    if (start < 0 || start >= length)
        start = length - 1;
    CBWCStringSearch finder;
    if (caseSensitive)
        finder.FindAll(text, pattern);
    else
        finder.FindAllNoCase(text, pattern);
    int result = -1;
    for (const int position : finder.GetPositions()) {
        if (!backward && position >= start)
            return position;
        // Offsets ascend, so the last one kept is the nearest at or before the start.
        if (backward && position <= start)
            result = position;
    }
    return result;
}

std::string CBWStringSearchReplace::ReplaceWildcard(std::string_view text,
                                                    std::string_view pattern,
                                                    std::string_view replacement)
{
    if (pattern.empty())
        return std::string(text);
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return std::string(text);
    const std::string_view prefix = pattern.substr(0, star);
    const std::string_view suffix = pattern.substr(star + 1);
    // A lone "*" is turned away because an empty prefix with no suffix would match again at the
    // end of the text for ever.
    if (prefix.empty() && suffix.empty())
        return std::string(text);

    std::string copy(text);
    std::size_t from = 0;
    for (;;) {
        const std::size_t begin = copy.find(prefix, from);
        if (begin == std::string::npos)
            break;
        // The span's end is searched after the prefix, so a suffix that also
        // occurs inside the prefix cannot cut the span short.
        std::size_t end = copy.size();
        if (!suffix.empty()) {
            const std::size_t close = copy.find(suffix, begin + prefix.size());
            // A span without its end stays as it is, and so does the text after it.
            if (close == std::string::npos)
                break;
            end = close + suffix.size();
        }
        // For "<*>" and "-", "a<b>c" has begin 1 and end 4 and becomes "a-c"; the search goes on
        // at 2, behind the inserted text.
        copy.replace(begin, end - begin, replacement);
        from = begin + replacement.size();
    }
    return copy;
}
