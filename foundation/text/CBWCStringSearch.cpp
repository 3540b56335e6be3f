/*
 * Collects byte offsets with repeated find calls; the case-blind search upper-cases both texts and
 * runs the same loop.
 */
#include "foundation/text/CBWCStringSearch.h"

#include "foundation/text/CaseFold.h"

void CBWCStringSearch::FindAll(std::string_view text, std::string_view pattern, int maxCount)
{
    m_positions.clear();
    // An empty pattern would be found at once without moving the start, so an unlimited search
    // would never end.
    if (pattern.empty())
        return;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t found = text.find(pattern, start);
        if (found == std::string_view::npos)
            return;
        m_positions.push_back(static_cast<int>(found));
        // Searching "aaaa" for "aa" gives 0 and 2.
        start = found + pattern.size();
        if (maxCount > 0 && GetCount() >= maxCount)
            return;
    }
}

void CBWCStringSearch::FindAllNoCase(std::string_view text, std::string_view pattern,
                                     int maxCount)
{
    // Upper-casing keeps every character's byte length, so offsets carry over.
    FindAll(pm::toUpperCase(text), pm::toUpperCase(pattern), maxCount);
}
