/*
 * Collects the install orders of several entries and computes the changed ones. AddValue gathers
 * the distinct orders and counts the entries; ModifyValue then changes one order by the chosen
 * mode, and the text methods describe that mode and preview its outcome. Renumbering depends on
 * state: it needs the full count first, and each call moves the sequence on, so the order of calls
 * decides which entry gets which number.
 */
#include "desktop/files/core/multiple/CMultiPropInstallOrder.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kOrderMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kOrderMin = std::numeric_limits<std::int32_t>::min();

// v + a, held at the limits.
std::int32_t addSaturated(std::int32_t v, std::int32_t a)
{
    // The test subtracts from the limit instead of adding to v, because signed overflow is
    // undefined: with a = 10, a v above kOrderMax - 10 returns the limit.
    if (a > 0 && v > kOrderMax - a)
        return kOrderMax;
    if (a < 0 && v < kOrderMin - a)
        return kOrderMin;
    return v + a;
}

// v - a, held at the limits.
std::int32_t subtractSaturated(std::int32_t v, std::int32_t a)
{
    if (a > 0 && v < kOrderMin + a)
        return kOrderMin;
    if (a < 0 && v > kOrderMax + a)
        return kOrderMax;
    return v - a;
}

std::string line(std::int32_t value)
{
    return std::to_string(value) + "\r\n";
}

} // namespace

bool CMultiPropInstallOrder::AddValue(std::int32_t value)
{
    ++m_nCount;
    // The list is ascending: the place of an order is found by halving, and
    // orders met in ascending order (a renumbered list) go at its end.
    if (m_Originals.empty() || m_Originals.back() < value) {
        m_Originals.push_back(value);
        return true;
    }
    // This cannot be the end: the last order is at least value here, so reading *at is valid.
    const auto at = std::lower_bound(m_Originals.begin(), m_Originals.end(), value);
    if (*at == value)
        return false;
    m_Originals.insert(at, value);
    return true;
}

std::int32_t CMultiPropInstallOrder::nextNumber()
{
    if (m_bRestart) {
        m_nCurrent = m_nValue;
        m_bRestart = false;
    } else {
        m_nCurrent = addSaturated(m_nCurrent, m_nStep);
    }
    // After m_nCount numbers the next call restarts: start 1000, step 500 and three entries give
    // 1000, 1500, 2000, then 1000 again.
    if (++m_nIndex >= m_nCount) {
        m_nIndex = 0;
        m_bRestart = true;
    }
    return m_nCurrent;
}

void CMultiPropInstallOrder::ModifyValue(std::int32_t &value)
{
    switch (m_nMode) {
    case ChangeAll:
        value = m_nValue;
        break;
    case Add:
        value = addSaturated(value, m_nValue);
        break;
    case Subtract:
        value = subtractSaturated(value, m_nValue);
        break;
    case Renumber:
        value = nextNumber();
        break;
    default:
        break;
    }
}

std::int32_t CMultiPropInstallOrder::GetModifiedValue(std::int32_t value)
{
    ModifyValue(value);
    return value;
}

std::string CMultiPropInstallOrder::GetDescription() const
{
    switch (m_nMode) {
    case Keep:
        return "Use original values";
    case ChangeAll:
        return "Change all to <" + std::to_string(m_nValue) + ">";
    case Add:
        return "Add <" + std::to_string(m_nValue) + "> to all";
    case Subtract:
        return "Subtract <" + std::to_string(m_nValue) + "> from all";
    case Renumber:
        return "Renumber from <" + std::to_string(m_nValue) + "> in steps of <"
               + std::to_string(m_nStep) + ">";
    default:
        return "Unknown modify mode; using original values";
    }
}

std::string CMultiPropInstallOrder::GetOriginalValuesText() const
{
    std::string text;
    for (std::int32_t value : m_Originals)
        text += line(value);
    return text;
}

std::string CMultiPropInstallOrder::GetPreviewText() const
{
    // Works on a copy, since renumbering through this object would advance its sequence.
    CMultiPropInstallOrder copy = *this;
    std::string text;
    if (m_nMode == ChangeAll)
        return line(m_nValue);
    if (m_nMode == Renumber) {
        // Runs once per entry, repeats included; the 0 passed in is overwritten.
        for (std::int32_t i = 0; i < m_nCount; ++i) {
            const std::int32_t number = copy.GetModifiedValue(0);
            // A negative step counts down, so each new line goes in front to keep the text
            // ascending.
            if (m_nStep <= 0)
                text.insert(0, line(number));
            else
                text += line(number);
        }
        return text;
    }
    for (std::int32_t value : m_Originals)
        text += line(copy.GetModifiedValue(value));
    return text;
}
