#pragma once

#include <cstdint>

// A small numeric field of several entries shown in a drop-down list whose
// first item is "<<Use original values>>": selection 0 keeps each entry's
// value, selection n + 1 stands for the value n.
class CMultiPropCombo
{
public:
    CMultiPropCombo() = default;
    virtual ~CMultiPropCombo() = default;
    CMultiPropCombo(const CMultiPropCombo &) = default;
    CMultiPropCombo &operator=(const CMultiPropCombo &) = default;

    // Collects one entry's value; false once the entries differ.
    bool AddValue(int value);
    // Writes the selected value; selection 0 keeps the entry's.
    void ApplyTo(std::uint8_t &field) const;

    bool m_bFirst = true;
    bool m_bAllEqual = true;
    int m_nValue = 0;
    int m_nSelection = 0;
};
