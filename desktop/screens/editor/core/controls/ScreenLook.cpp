/*
 * Keeps one process-wide look flag and a counter of its changes, both atomic; nested scopes
 * restore correctly when they end in reverse order.
 */
#include "desktop/screens/editor/core/controls/ScreenLook.h"

#include <atomic>

namespace pm {

namespace {

std::atomic<bool> themed{true};
std::atomic<std::uint64_t> generation{1};

} // namespace

bool IsAppThemed()
{
    return themed.load();
}

void SetAppThemed(bool value)
{
    // Setting the current value again leaves the counter alone.
    if (themed.exchange(value) != value)
        ++generation;
}

std::uint64_t ScreenLookGeneration()
{
    return generation.load();
}

ScopedScreenLook::ScopedScreenLook(bool value) : m_previous(IsAppThemed())
{
    SetAppThemed(value);
}

ScopedScreenLook::~ScopedScreenLook()
{
    SetAppThemed(m_previous);
}

} // namespace pm
