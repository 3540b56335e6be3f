/*
 * Turns timer ticks into step calls that carry the milliseconds since the clock was made.
 */
#include "desktop/screens/editor/windows/QtSlideShowClock.h"

namespace pm {

QtSlideShowClock::QtSlideShowClock()
{
    m_elapsed.start();
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_step)
            m_step(Now());
    });
}

std::uint64_t QtSlideShowClock::Now() const
{
    return static_cast<std::uint64_t>(m_elapsed.elapsed());
}

void QtSlideShowClock::Start(int intervalMs, std::function<void(std::uint64_t)> step)
{
    m_step = std::move(step);
    // Zero or less becomes 10 ms, as a 0 ms QTimer fires on every event loop pass.
    m_timer.start(intervalMs > 0 ? intervalMs : 10);
}

void QtSlideShowClock::Stop()
{
    m_timer.stop();
}

} // namespace pm
