#pragma once

#include <cstdint>
#include <functional>

namespace pm {

// The clock that drives a slide show's playback on the user-interface thread:
// it calls `step` with the current time every `intervalMs` until stopped.
class SlideShowClock
{
public:
    virtual ~SlideShowClock() = default;

    // Milliseconds from an arbitrary start.
    virtual std::uint64_t Now() const = 0;
    virtual void Start(int intervalMs, std::function<void(std::uint64_t now)> step) = 0;
    virtual void Stop() = 0;
};

} // namespace pm
