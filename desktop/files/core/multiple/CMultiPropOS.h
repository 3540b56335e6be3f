#pragma once

#include "project/files/COSConditionManager.h"

#include <array>
#include <cstdint>

// The operating-system condition of several entries edited at once, as
// twenty items (a system's service packs, or all future systems), each
// 1 off, 2 on or 4 mixed (some entries have it, some not).
//
// Only the items the author changed are written back: an item left as the
// entries were collected keeps every entry's own bits, so confirming the
// sheet untouched changes no condition.
class CMultiPropOS
{
public:
    enum State : int { Off = 1, On = 2, Mixed = 4 };
    static constexpr std::size_t kItemCount = 20;

    struct Item
    {
        int code;
        std::uint16_t mask;
    };
    // The items in the order of the states: the first has no tree item, the
    // others are the operating-system tree's service-pack items in tree order,
    // then "All Future OSs".
    static const std::array<Item, kItemCount> &Items();

    CMultiPropOS();
    virtual ~CMultiPropOS() = default;
    CMultiPropOS(const CMultiPropOS &) = default;
    CMultiPropOS &operator=(const CMultiPropOS &) = default;

    void AddCondition(const OSCondition &cond);
    void ApplyTo(OSCondition &cond) const;

    COSConditionManager m_Manager;
    std::array<int, kItemCount> m_States;
    // The states as the entries were collected.
    std::array<int, kItemCount> m_Initial;
    bool m_bFirst = true;
};
