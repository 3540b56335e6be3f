#pragma once

#include "platform/Status.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>

namespace BW {

struct ThreadSyncTag;

// Why starting, stopping, killing or posting to a worker thread failed: the
// code of the returned pm::Status, whose message says what the system said.
enum ThreadErrorKind : int {
    ThreadCreateFailed = 1,
    ThreadAlreadyStarted = 2,
    ThreadKillFailed = 3,
    ThreadEventFailed = 4,
    ThreadPostFailed = 5,
};

// A worker thread that runs one body, started and stopped from its owner's
// thread, fed small numbered commands through a queue. Threads whose objects
// bear the same name can exclude each other with Lock and Unlock.
//
// There is no forced termination: Stop and Kill post the stop command (7) and
// set the stop request, and the body is expected to end when it sees either.
// A subclass must stop its thread in its own destructor when the body uses the
// subclass's members; the base destructor only makes sure no thread is left.
class CThread
{
public:
    // The exit code a thread reports while its body still runs.
    static constexpr std::int32_t StillActive = 259;

    enum Command : std::uint32_t {
        CommandNone = 0,
        CommandTimeout = 1,
        CommandStart = 2,
        CommandStop = 7,
    };

    CThread(std::uint32_t userValue1, std::uint32_t userValue2);
    virtual ~CThread();
    CThread(const CThread &) = delete;
    CThread &operator=(const CThread &) = delete;

    [[nodiscard]] pm::Status Start();
    // Posts the stop command and waits up to `rounds` rounds of 100 ms (-1: no
    // limit). `ended` tells whether the body has returned; `exitCode` is its
    // result, or StillActive.
    [[nodiscard]] pm::Status Stop(std::int32_t &exitCode, int rounds, bool &ended);
    // Asks the body to end, waits for it and stores `exitCode` as the thread's
    // exit code. Fails (kind 3) only when it is called from the thread itself,
    // which cannot wait for its own end, and errors are not ignored.
    [[nodiscard]] pm::Status Kill(std::int32_t exitCode, bool ignoreErrors);

    bool IsRunning() const;
    std::int32_t GetExitCode() const;
    // Waits up to `rounds` rounds of 100 ms (-1: no limit) for the state,
    // giving up when the thread has ended.
    bool WaitForState(int state, int rounds);

    // Queues a command (folding a repeat of the last queued one) and wakes the
    // body. True also when nothing had to be queued. This is the one call that
    // answers with a flag and a text; every other failure is a pm::Status.
    bool PostCommand(std::uint32_t command, std::string &errorText);
    // Posts when a thread runs; a failure comes back as kind 5.
    [[nodiscard]] pm::Status PostCommandOrThrow(std::uint32_t command);
    [[nodiscard]] pm::Status PostCommand3() { return PostCommandOrThrow(3); }
    [[nodiscard]] pm::Status PostCommand4() { return PostCommandOrThrow(4); }
    [[nodiscard]] pm::Status PostCommand5() { return PostCommandOrThrow(5); }
    [[nodiscard]] pm::Status PostCommand6() { return PostCommandOrThrow(6); }
    // Puts a command at the head of the queue without waking anyone.
    bool PushCommandFront(std::uint32_t command);
    bool TakeCommand(std::uint32_t &command);
    // The next command, waiting up to `timeoutMs` for one: CommandTimeout when
    // none came, CommandNone when this thread object has no command queue.
    std::uint32_t WaitCommand(unsigned timeoutMs);
    void ClearCommands();

    void Lock();
    void Unlock();

    const std::string &GetName() const { return m_name; }
    std::thread::id GetThreadId() const;
    void SetState(int state);
    int GetState() const { return m_state.load(); }
    void GetUserValues(std::uint32_t &value1, std::uint32_t &value2) const;
    void SetUserValues(std::uint32_t value1, std::uint32_t value2);
    bool IsCommandQueueEnabled() const { return m_commandsEnabled; }
    bool IsSynchronizationEnabled() const { return m_syncEnabled; }
    void SetSynchronizationEnabled(bool enabled);

protected:
    // The body; its result is the thread's exit code.
    virtual std::int32_t Run() = 0;
    // Called after Kill has ended the thread.
    virtual void OnKilled() {}

    void SetName(std::string name) { m_name = std::move(name); }
    void EnableCommandQueue(bool enabled) { m_commandsEnabled = enabled; }
    // Set by Stop and Kill, for bodies that do not read commands.
    bool IsStopRequested() const { return m_stopRequested.load(); }

private:
    void ThreadEntry();
    bool PostCommandLocked(std::uint32_t command, std::string &errorText);
    void ResetLocked();
    void AcquireTagLocked();
    void ReleaseTagLocked();

    std::thread m_thread;
    // The body has not returned yet; guarded by the class lock, as is every
    // field below but the atomics.
    bool m_running = false;
    std::int32_t m_exitCode = -2;
    std::atomic<int> m_state{1};
    std::atomic<bool> m_stopRequested{false};
    std::uint32_t m_userValue1;
    std::uint32_t m_userValue2;
    bool m_commandsEnabled = false;
    bool m_syncEnabled = false;
    bool m_hasWakeEvent = false;
    std::string m_name;
    ThreadSyncTag *m_tag = nullptr;
    std::deque<std::uint32_t> m_commands;
    std::condition_variable m_wake;
    std::condition_variable m_changed;
};

} // namespace BW
