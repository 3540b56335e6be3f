#pragma once

#include <string_view>
#include <vector>

// Finds every occurrence of a pattern in a text and keeps their byte offsets,
// ascending. Occurrences never overlap: the search goes on after each one.
class CBWCStringSearch
{
public:
    CBWCStringSearch() = default;
    virtual ~CBWCStringSearch() = default;

    // `maxCount` 0 means no limit. An empty pattern finds nothing.
    void FindAll(std::string_view text, std::string_view pattern, int maxCount = 0);
    // The same without regard to case; the offsets hold in the unchanged text.
    void FindAllNoCase(std::string_view text, std::string_view pattern, int maxCount = 0);

    int GetCount() const { return static_cast<int>(m_positions.size()); }
    const std::vector<int> &GetPositions() const { return m_positions; }

private:
    std::vector<int> m_positions;
};
