#pragma once

#include "desktop/screens/editor/core/slides/SlideShowClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace pm {

// The slide show's clock: a timer of the user-interface thread, in place of
// a timing thread, so playback never touches the control from elsewhere.
class QtSlideShowClock final : public SlideShowClock
{
public:
    QtSlideShowClock();

    std::uint64_t Now() const override;
    void Start(int intervalMs, std::function<void(std::uint64_t now)> step) override;
    void Stop() override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void(std::uint64_t)> m_step;
};

} // namespace pm
