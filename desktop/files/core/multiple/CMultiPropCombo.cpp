/*
 * Merges the entries' values into one list selection and writes the selected value back.
 */
#include "desktop/files/core/multiple/CMultiPropCombo.h"

bool CMultiPropCombo::AddValue(int value)
{
    if (!m_bAllEqual)
        return false;
    if (m_bFirst) {
        m_bFirst = false;
        m_nValue = value;
        m_nSelection = value + 1;
        return true;
    }
    if (value == m_nValue)
        return true;
    m_nSelection = 0;
    m_bAllEqual = false;
    return false;
}

void CMultiPropCombo::ApplyTo(std::uint8_t &field) const
{
    // The upper bound keeps the written value within a byte: selection 256 writes 255.
    if (m_nSelection > 0 && m_nSelection < 257)
        field = static_cast<std::uint8_t>(m_nSelection - 1);
}
