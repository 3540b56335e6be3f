#pragma once

#include <cstdint>
#include <string>

// One column of a file list: its name (the header text and the key of its
// cell text), whether it is shown, how wide, and which way the next click on
// its header sorts.
class CDVColumnData
{
public:
    // 1: the next sort by this column is ascending; 0: descending.
    std::int32_t m_SortAsc = 1;
    std::int32_t m_Visible = 1;
    std::string m_Text;
    // Pixels, when shown.
    std::int32_t m_Width = 100;
};
