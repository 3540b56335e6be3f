#include "platform/StopSignals.h"

#include <array>
#include <atomic>
#include <csignal>

namespace pm {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler: a lock-free atomic is safe to store there.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kStopSignals.size()> g_previous{};

extern "C" void recordStop(int signal)
{
    int none = 0;
    g_received.compare_exchange_strong(none, signal);
}

} // namespace

ScopedStopSignals::ScopedStopSignals()
{
    struct sigaction action{};
    action.sa_handler = recordStop;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on; the run polls the flag. The handler is used
    // once: a second signal has its usual effect.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &g_previous[i]);
}

ScopedStopSignals::~ScopedStopSignals()
{
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
}

int ScopedStopSignals::received()
{
    return g_received.load();
}

void ScopedStopSignals::clear()
{
    g_received.store(0);
}

const char *ScopedStopSignals::name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace pm
