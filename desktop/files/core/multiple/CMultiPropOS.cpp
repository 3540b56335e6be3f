/*
 * Merges the operating-system conditions of several entries into one state per item and writes
 * back only the states changed since. kItems, m_States and m_Initial share the same index, so
 * their order must match. The entries have to be added before a state is edited, because each
 * AddCondition copies m_States into m_Initial and an earlier edit would then count as unchanged.
 */
#include "desktop/files/core/multiple/CMultiPropOS.h"

namespace {

using M = COSConditionManager;

constexpr std::array<CMultiPropOS::Item, CMultiPropOS::kItemCount> kItems = {{
    {M::WinXP, 0x0001},
    {M::WinXP, 0x0004},
    {M::WinXP, 0x0008},
    {M::WinXP, 0xFF10},
    {M::WinServer2003, 0x0001},
    {M::WinServer2003, 0x0002},
    {M::WinServer2003, 0x0004},
    {M::WinServer2003, 0xFFF8},
    {M::WinVista, 0x0001},
    {M::WinVista, 0x0002},
    {M::WinVista, 0x0004},
    {M::WinVista, 0xFFF8},
    {M::WinServer2008, 0x0001},
    {M::WinServer2008, 0x0002},
    {M::WinServer2008, 0xFFFC},
    {M::Win7, 0x0001},
    {M::Win7, 0xFFF2},
    {M::WinServer2008R2, 0x0001},
    {M::WinServer2008R2, 0xFFF2},
    {M::CodeFuture, 0xFFFF},
}};

} // namespace

const std::array<CMultiPropOS::Item, CMultiPropOS::kItemCount> &CMultiPropOS::Items()
{
    return kItems;
}

CMultiPropOS::CMultiPropOS()
{
    m_States.fill(Off);
    m_Initial.fill(Off);
}

void CMultiPropOS::AddCondition(const OSCondition &cond)
{
    for (std::size_t i = 0; i < kItemCount; ++i) {
        const bool set = m_Manager.IsSet(cond, kItems[i].code, kItems[i].mask);
        // An item set in the first entry and clear in the second turns Mixed, and stays so, since
        // Mixed equals neither On nor Off.
        if (m_bFirst)
            m_States[i] = set ? On : Off;
        else if ((set && m_States[i] != On) || (!set && m_States[i] != Off))
            m_States[i] = Mixed;
    }
    m_bFirst = false;
    m_Initial = m_States;
}

void CMultiPropOS::ApplyTo(OSCondition &cond) const
{
    for (std::size_t i = 0; i < kItemCount; ++i) {
        if (m_States[i] == m_Initial[i])
            continue;
        if (m_States[i] == On)
            m_Manager.Set(cond, kItems[i].code, kItems[i].mask);
        else if (m_States[i] == Off)
            m_Manager.Clear(cond, kItems[i].code, kItems[i].mask);
    }
}
