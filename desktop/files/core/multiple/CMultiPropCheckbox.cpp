/*
 * Merges the flags of several entries into one state, then writes that state into an entry; once
 * two flags differ, the result is Mixed and later values are ignored.
 */
#include "desktop/files/core/multiple/CMultiPropCheckbox.h"

bool CMultiPropCheckbox::AddValue(int value)
{
    if (m_nInitial == Mixed)
        return false;
    if (m_bFirst) {
        m_bFirst = false;
        m_nInitial = m_nState = value;
        return true;
    }
    if (value != m_nState) {
        m_nInitial = m_nState = Mixed;
        return false;
    }
    return true;
}

void CMultiPropCheckbox::ApplyTo(std::uint8_t &flag) const
{
    if (m_nState != Mixed)
        flag = static_cast<std::uint8_t>(m_nState);
}

void CMultiPropCheckbox::ApplyToBit(std::uint32_t &bits, std::uint32_t bit) const
{
    // Mixed matches neither branch, so the bit stays as it was.
    if (m_nState == Off)
        bits &= ~bit;
    else if (m_nState == On)
        bits |= bit;
}
