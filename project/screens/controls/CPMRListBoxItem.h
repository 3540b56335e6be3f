#pragma once

#include <cstdint>
#include <string>

// One item of a list box: its text, its selected and checked states, and the
// hidden value it carries (empty when none).
class CPMRListBoxItem
{
public:
    virtual ~CPMRListBoxItem() = default;

    std::string m_Text;
    std::int32_t m_Selected = 0;
    std::int32_t m_Checked = 0;
    std::string m_Value;
};
