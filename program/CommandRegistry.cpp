/*
 * Maps command ids to handlers, either one by one in m_handlers or as ranges in m_ranges.
 * Registration goes through handles(), so add and addRange refuse an id that either store already
 * covers and note it in m_conflicts. The queries and run look in m_handlers first.
 */
#include "program/CommandRegistry.h"

namespace pm {

bool CommandRegistry::add(int id, CommandHandler handler)
{
    if (handles(id)) {
        m_conflicts.push_back(id);
        return false;
    }
    m_handlers.emplace(id, std::move(handler));
    return true;
}

void CommandRegistry::replace(int id, CommandHandler handler)
{
    // No conflict check: an id inside a range gets its own entry, which then wins over the range.
    m_handlers[id] = std::move(handler);
}

bool CommandRegistry::addRange(int first, int last, std::function<void(int index)> run)
{
    // The whole range is checked before it is stored, so a refusal registers nothing and notes
    // just the first clash.
    for (int id = first; id <= last; ++id) {
        if (handles(id)) {
            m_conflicts.push_back(id);
            return false;
        }
    }
    m_ranges.push_back(Range{first, last, std::move(run)});
    return true;
}

const CommandRegistry::Range *CommandRegistry::findRange(int id) const
{
    for (const Range &range : m_ranges) {
        if (id >= range.first && id <= range.last)
            return &range;
    }
    return nullptr;
}

bool CommandRegistry::handles(int id) const
{
    return m_handlers.count(id) != 0 || findRange(id) != nullptr;
}

bool CommandRegistry::enabled(int id) const
{
    if (const auto it = m_handlers.find(id); it != m_handlers.end())
        return !it->second.enabled || it->second.enabled();
    return findRange(id) != nullptr;
}

std::optional<bool> CommandRegistry::checked(int id) const
{
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second.checked)
        return std::nullopt;
    return it->second.checked();
}

bool CommandRegistry::run(int id) const
{
    if (const auto it = m_handlers.find(id); it != m_handlers.end()) {
        if (it->second.run)
            it->second.run();
        return true;
    }
    if (const Range *range = findRange(id)) {
        // With a range from 100 to 109, id 102 runs with index 2.
        if (range->run)
            range->run(id - range->first);
        return true;
    }
    return false;
}

} // namespace pm
