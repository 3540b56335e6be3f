#pragma once

#include <cstdint>

// One flag of several entries edited at once, as a three-state check box
// shows it: 0 off, 1 on, 2 mixed (each entry keeps its own flag).
class CMultiPropCheckbox
{
public:
    enum State : int { Off = 0, On = 1, Mixed = 2 };

    CMultiPropCheckbox() = default;
    virtual ~CMultiPropCheckbox() = default;
    CMultiPropCheckbox(const CMultiPropCheckbox &) = default;
    CMultiPropCheckbox &operator=(const CMultiPropCheckbox &) = default;

    // Collects one entry's flag (0 or 1); false once the entries differ.
    bool AddValue(int value);
    // Writes the state unless it is mixed.
    void ApplyTo(std::uint8_t &flag) const;
    // A bit of a set of flags: set for on, cleared for off, kept when mixed.
    void ApplyToBit(std::uint32_t &bits, std::uint32_t bit) const;

    bool m_bFirst = true;
    // The state the entries were collected with.
    int m_nInitial = Off;
    // The state to apply; the page's check box shows and changes it.
    int m_nState = Off;
};
