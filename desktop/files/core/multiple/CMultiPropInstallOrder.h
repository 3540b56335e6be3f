#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The install order of several entries edited at once: the distinct orders
// the entries have, and how every order is to change: kept, set, raised or
// lowered by an amount (stopping at the limits of a 32-bit number), or
// renumbered from a start in steps, in the order the entries are applied.
class CMultiPropInstallOrder
{
public:
    enum Mode : int { Keep = 0, ChangeAll = 1, Add = 2, Subtract = 3, Renumber = 4 };

    CMultiPropInstallOrder() = default;
    virtual ~CMultiPropInstallOrder() = default;
    CMultiPropInstallOrder(const CMultiPropInstallOrder &) = default;
    CMultiPropInstallOrder &operator=(const CMultiPropInstallOrder &) = default;

    // Counts one entry and keeps its order among the distinct ones; true when
    // the order was not met before.
    bool AddValue(std::int32_t value);
    // Renumbering walks its sequence: one pass of `GetCount()` calls gives the
    // start, start + step, ... and the next pass starts again.
    void ModifyValue(std::int32_t &value);
    std::int32_t GetModifiedValue(std::int32_t value);
    std::string GetDescription() const;
    // One number per line ("\r\n"): the distinct orders ascending, and what
    // the entries would get (a renumbering in ascending order).
    std::string GetOriginalValuesText() const;
    std::string GetPreviewText() const;

    std::int32_t GetCount() const { return m_nCount; }
    // The smallest and largest order collected (0 when none was).
    std::int32_t GetSmallest() const { return m_Originals.empty() ? 0 : m_Originals.front(); }
    std::int32_t GetLargest() const { return m_Originals.empty() ? 0 : m_Originals.back(); }

    int m_nMode = Keep;
    std::int32_t m_nValue = 1000;
    std::int32_t m_nStep = 500;
    // Distinct orders, ascending.
    std::vector<std::int32_t> m_Originals;
    // Entries collected, repeats included.
    std::int32_t m_nCount = 0;
    // Where the renumbering stands.
    std::int32_t m_nIndex = 0;
    std::int32_t m_nCurrent = 0;
    bool m_bRestart = true;

private:
    std::int32_t nextNumber();
};
