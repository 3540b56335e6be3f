#pragma once

#include <cstdint>

namespace pm {

// Whether the screens' windows are drawn in the desktop's visual style ("the
// application is themed"). Like the fixed Windows 10 of the core's metrics,
// the designer draws themed; the classic look serves pictures and tests. The
// designer's own window themes play no part in it.
bool IsAppThemed();
void SetAppThemed(bool themed);
// Counts the changes of the look; caches of themed pictures compare it.
std::uint64_t ScreenLookGeneration();

// Sets the look for a scope and puts the previous one back at its end.
class ScopedScreenLook
{
public:
    explicit ScopedScreenLook(bool themed);
    ~ScopedScreenLook();
    ScopedScreenLook(const ScopedScreenLook &) = delete;
    ScopedScreenLook &operator=(const ScopedScreenLook &) = delete;

private:
    bool m_previous;
};

} // namespace pm
