#include "platform/StopSignals.h"

#include "platform/ChildProcess.h"

#include <array>
#include <atomic>
#include <csignal>
#include <pthread.h>

namespace pm {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler: a lock-free atomic is safe to store there.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kStopSignals.size()> g_previous{};
// What takeStopSignals found: the handlers and the mask.
std::array<struct sigaction, kStopSignals.size()> g_beforeStart{};
sigset_t g_maskBeforeStart;
bool g_takenAtStart = false;

extern "C" void recordStop(int signal)
{
    int none = 0;
    if (g_received.compare_exchange_strong(none, signal))
        return;
    // A second stop, of any kind: the process ends at once, as the signal
    // would have ended it without us (only async-signal-safe calls here),
    // and the programs it runs, each in a process group of its own, with it.
    ChildProcess::killAllRunning();
    struct sigaction usual{};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
}

void installRecorder(std::array<struct sigaction, kStopSignals.size()> &previous)
{
    struct sigaction action{};
    action.sa_handler = recordStop;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on; the run polls the flag. The handler stays for
    // every stop signal: the second one, whichever it is, ends the process.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], nullptr, &previous[i]);
        // A stop signal the starter ignored (nohup's SIGHUP, the SIGINT of a
        // background job) stays ignored, as it does for every program.
        if (previous[i].sa_handler != SIG_IGN)
            ::sigaction(kStopSignals[i], &action, nullptr);
    }
}

} // namespace

ScopedStopSignals::ScopedStopSignals()
{
    installRecorder(g_previous);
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

void takeStopSignals()
{
    if (g_takenAtStart)
        return;
    g_takenAtStart = true;
    installRecorder(g_beforeStart);
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals)
        sigaddset(&stops, signal);
    // A stop held back until now is recorded here, once the handler is in place.
    ::pthread_sigmask(SIG_UNBLOCK, &stops, &g_maskBeforeStart);
}

void releaseStopSignals()
{
    if (!g_takenAtStart)
        return;
    g_takenAtStart = false;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &g_beforeStart[i], nullptr);
    // The stop that came meanwhile has the effect it would have had.
    if (const int signal = g_received.exchange(0); signal != 0)
        ::raise(signal);
    ::pthread_sigmask(SIG_SETMASK, &g_maskBeforeStart, nullptr);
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
