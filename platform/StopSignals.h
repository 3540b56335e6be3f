#pragma once

namespace pm {

// A run that must end cleanly when it is asked to stop: a CI runner's
// timeout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP). While an
// object of this class lives, the first of these signals only records itself,
// so that the run stops as the user's Stop would and cleans up; a second one
// ends the process at once, and the programs it runs (pm::ChildProcess) with
// it. A stop signal that is ignored (nohup's SIGHUP) stays ignored. The
// previous handlers come back with the scope's end.
class ScopedStopSignals
{
public:
    ScopedStopSignals();
    ~ScopedStopSignals();
    ScopedStopSignals(const ScopedStopSignals &) = delete;
    ScopedStopSignals &operator=(const ScopedStopSignals &) = delete;

    // The signal that asked to stop, or 0.
    static int received();
    // Forgets a signal received (a run that starts again).
    static void clear();
    // "SIGTERM", "SIGINT", "SIGHUP"; "a signal" for any other.
    static const char *name(int signal);
};

// For a program that may be a run of this kind from its first moment: takes
// the stop signals as ScopedStopSignals does (those its starter ignored stay
// ignored), and lets through those its starter held back (blocked), so that
// a stop at any moment from then on is recorded. Safe to call before any
// library's start-up code has run (it needs no object to be made). Until the
// process ends or releaseStopSignals is called.
void takeStopSignals();
// For a run that turned out to be of another kind: the signals' handling and
// mask are as they were before takeStopSignals, and a stop recorded
// meanwhile ends the process as that signal would have.
void releaseStopSignals();

} // namespace pm
