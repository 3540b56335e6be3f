/*
 * Runs a worker body on its own std::thread and lets other threads start it, stop it, send it
 * numbered commands and wait for its state. Start prepares the shared fields and launches
 * ThreadEntry, which calls Run without the class lock and takes that lock again to publish the
 * exit code and clear m_running. The finished std::thread stays joinable until a later Start,
 * Stop, Kill or the destructor collects it. m_wake tells the body of new commands, while m_changed
 * tells waiters of a new state or the body's end. Name and command queue must be set before Start,
 * which reads both.
 */
#include "foundation/process/CThread.h"

#include <chrono>
#include <list>
#include <mutex>
#include <new>
#include <system_error>

namespace BW {

// One shared lock: threads whose objects bear the same name hold the same one.
struct ThreadSyncTag
{
    std::string name;
    std::recursive_mutex section;
    // Number of thread objects holding this entry; the entry leaves the list when the last one
    // lets go.
    int useCount = 0;
};

namespace {

// Length of one waiting round: Stop with 5 rounds waits at most about 500 ms.
constexpr auto kRound = std::chrono::milliseconds(100);

// The class lock: it guards every thread object's queue, state fields and the
// shared tag list. Nothing sleeps while holding it; condition waits release it.
std::mutex &classLock()
{
    static std::mutex lock;
    return lock;
}

// Every shared lock in use; list nodes stay where they are while others come and go.
std::list<ThreadSyncTag> &tagList()
{
    static std::list<ThreadSyncTag> tags;
    return tags;
}

} // namespace

CThread::CThread(std::uint32_t userValue1, std::uint32_t userValue2)
    : m_userValue1(userValue1), m_userValue2(userValue2)
{
}

CThread::~CThread()
{
    // Only the check is made under the class lock. Kill takes that non-recursive mutex itself, so
    // calling it with the lock held would deadlock.
    bool threadLeft = false;
    {
        std::lock_guard lock(classLock());
        threadLeft = m_running || m_thread.joinable();
    }
    if (threadLeft)
        (void)Kill(0, true);
    std::lock_guard lock(classLock());
    m_hasWakeEvent = false;
    ResetLocked();
}

// The caller holds the class lock. State goes back to 1 and unread commands are dropped, but the
// exit code and m_running are left alone. A second call is harmless because the tag pointer is
// null by then.
void CThread::ResetLocked()
{
    ReleaseTagLocked();
    m_state = 1;
    m_commands.clear();
    m_changed.notify_all();
}

void CThread::AcquireTagLocked()
{
    auto &tags = tagList();
    for (ThreadSyncTag &tag : tags) {
        if (tag.name == m_name) {
            ++tag.useCount;
            m_tag = &tag;
            return;
        }
    }
    ThreadSyncTag &tag = tags.emplace_back();
    tag.name = m_name;
    tag.useCount = 1;
    m_tag = &tag;
}

void CThread::ReleaseTagLocked()
{
    if (!m_tag)
        return;
    // With a count of 2 the entry stays and drops to 1; with 1 it is removed. The search goes by
    // address through m_tag, so the pointer may be cleared only afterwards.
    if (m_tag->useCount < 2)
        tagList().remove_if([this](const ThreadSyncTag &tag) { return &tag == m_tag; });
    else
        --m_tag->useCount;
    m_tag = nullptr;
}

void CThread::ThreadEntry()
{
    std::int32_t code = -1;
    try {
        code = Run();
    } catch (...) {
        // A body must not throw; the thread ends with -1 instead of ending the program.
    }
    // Reset, exit code and running flag change under one hold of the lock, so nobody who sees the
    // thread ended can read an older exit code.
    std::lock_guard lock(classLock());
    ResetLocked();
    m_exitCode = code;
    m_running = false;
    m_changed.notify_all();
}

pm::Status CThread::Start()
{
    std::unique_lock lock(classLock());
    if (m_running)
        return {ThreadAlreadyStarted, "Thread is already started!"};
    // A body that returned on its own leaves a finished thread to collect.
    if (m_thread.joinable())
        m_thread.join();
    ResetLocked();
    if (m_commandsEnabled)
        m_hasWakeEvent = true;
    if (m_syncEnabled)
        AcquireTagLocked();
    m_stopRequested = false;
    // The lock is held from here until Start returns, unless posting fails. A body that finishes
    // at once therefore cannot clear m_running early, and its first queue call waits until the
    // start command is in place.
    m_running = true;
    // Set before the body runs, so a state the body sets is never overwritten.
    m_state = 0;
    try {
        m_thread = std::thread(&CThread::ThreadEntry, this);
    } catch (const std::system_error &e) {
        m_running = false;
        ResetLocked();
        return {ThreadCreateFailed, e.code().message()};
    }
    std::string error;
    if (!PostCommandLocked(CommandStart, error)) {
        m_stopRequested = true;
        // ThreadEntry needs the class lock to finish, so it must be free during the join.
        lock.unlock();
        m_thread.join();
        lock.lock();
        ResetLocked();
        return {ThreadPostFailed, error};
    }
    return pm::Status::success();
}

pm::Status CThread::Stop(std::int32_t &exitCode, int rounds, bool &ended)
{
    std::unique_lock lock(classLock());
    if (!m_running) {
        if (m_thread.joinable())
            m_thread.join();
        // Without a running body the stored code is handed out: the last body's result, the code
        // given to Kill, or -2 if nothing ever ran.
        exitCode = m_exitCode;
        ResetLocked();
        ended = true;
        return pm::Status::success();
    }
    m_stopRequested = true;
    std::string error;
    if (!PostCommandLocked(CommandStop, error)) {
        exitCode = StillActive;
        ended = false;
        return {ThreadPostFailed, error};
    }
    // Zero rounds only post the request and report; a negative count waits without limit. Each
    // wait releases the lock, which lets ThreadEntry record the end.
    for (int round = 0; m_running && (rounds < 0 || round < rounds); ++round)
        m_changed.wait_for(lock, kRound, [this] { return !m_running; });
    ended = !m_running;
    if (ended) {
        // The body has returned and takes the class lock no more.
        m_thread.join();
        exitCode = m_exitCode;
    } else {
        exitCode = StillActive;
    }
    // Running out of rounds is also a success, so callers must look at `ended`.
    return pm::Status::success();
}

pm::Status CThread::Kill(std::int32_t exitCode, bool ignoreErrors)
{
    std::unique_lock lock(classLock());
    if (!m_running && !m_thread.joinable()) {
        m_exitCode = exitCode;
        ResetLocked();
        return pm::Status::success();
    }
    if (m_running) {
        // The flag is set first and reaches the body even if the command cannot be queued, which
        // is why the post's result is dropped.
        m_stopRequested = true;
        std::string ignored;
        (void)PostCommandLocked(CommandStop, ignored);
    }
    if (m_thread.get_id() == std::this_thread::get_id()) {
        if (!ignoreErrors)
            return {ThreadKillFailed,
                    std::make_error_code(std::errc::resource_deadlock_would_occur).message()};
        // The thread cannot wait for its own end; it finishes on its own.
        m_thread.detach();
    } else {
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    // Replaces what the joined body returned: if Run gave 5 and Kill was passed 9, GetExitCode
    // gives 9.
    m_exitCode = exitCode;
    ResetLocked();
    // Released before the virtual call so that an override may use members that take the class
    // lock.
    lock.unlock();
    OnKilled();
    return pm::Status::success();
}

bool CThread::IsRunning() const
{
    std::lock_guard lock(classLock());
    return m_running;
}

std::int32_t CThread::GetExitCode() const
{
    std::lock_guard lock(classLock());
    return m_running ? StillActive : m_exitCode;
}

bool CThread::WaitForState(int state, int rounds)
{
    std::unique_lock lock(classLock());
    for (int round = 0; rounds < 0 || round < rounds; ++round) {
        if (m_state == state || !m_running)
            break;
        m_changed.wait_for(lock, kRound, [&] { return m_state == state || !m_running; });
    }
    return m_state == state;
}

bool CThread::PostCommandLocked(std::uint32_t command, std::string &errorText)
{
    errorText.clear();
    if (!m_commandsEnabled || !m_hasWakeEvent || command == CommandNone)
        return true;
    // Only a repeat of the newest entry is folded: 3, 4 followed by 4 stays 3, 4, but followed by
    // 3 becomes 3, 4, 3.
    if (!m_commands.empty() && m_commands.back() == command)
        return true;
    try {
        m_commands.push_back(command);
    } catch (const std::bad_alloc &) {
        errorText = std::make_error_code(std::errc::not_enough_memory).message();
        return false;
    }
    m_wake.notify_all();
    return true;
}

// Does not ask whether a thread runs. A command posted between two runs is queued, then dropped by
// the reset in the next Start.
bool CThread::PostCommand(std::uint32_t command, std::string &errorText)
{
    std::lock_guard lock(classLock());
    return PostCommandLocked(command, errorText);
}

pm::Status CThread::PostCommandOrThrow(std::uint32_t command)
{
    std::lock_guard lock(classLock());
    if (!m_running)
        return pm::Status::success();
    std::string error;
    if (!PostCommandLocked(command, error))
        return {ThreadPostFailed, error};
    return pm::Status::success();
}

bool CThread::PushCommandFront(std::uint32_t command)
{
    std::lock_guard lock(classLock());
    if (!m_running || !m_commandsEnabled || command == CommandNone)
        return false;
    // A body asleep in WaitCommand finds this entry at the next post or when its timeout passes,
    // as the queue is checked once more then.
    m_commands.push_front(command);
    return true;
}

bool CThread::TakeCommand(std::uint32_t &command)
{
    std::lock_guard lock(classLock());
    command = CommandNone;
    if (!m_commandsEnabled || !m_hasWakeEvent || m_commands.empty())
        return false;
    command = m_commands.front();
    m_commands.pop_front();
    return true;
}

std::uint32_t CThread::WaitCommand(unsigned timeoutMs)
{
    std::unique_lock lock(classLock());
    if (!m_commandsEnabled || !m_hasWakeEvent)
        return CommandNone;
    // A command already queued is returned without sleeping, so a timeout of 0 merely polls.
    if (!m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return !m_commands.empty(); }))
        return CommandTimeout;
    const std::uint32_t command = m_commands.front();
    m_commands.pop_front();
    return command;
}

void CThread::ClearCommands()
{
    std::lock_guard lock(classLock());
    m_commands.clear();
}

void CThread::Lock()
{
    std::recursive_mutex *section = nullptr;
    {
        std::lock_guard lock(classLock());
        if (m_syncEnabled && m_tag)
            section = &m_tag->section;
    }
    // Locked only after the class lock is released; waiting here with it held would block every
    // other thread object too. Without a tag, as before Start, the call does nothing.
    if (section)
        section->lock();
}

void CThread::Unlock()
{
    std::recursive_mutex *section = nullptr;
    {
        std::lock_guard lock(classLock());
        if (m_syncEnabled && m_tag)
            section = &m_tag->section;
    }
    if (section)
        section->unlock();
}

std::thread::id CThread::GetThreadId() const
{
    std::lock_guard lock(classLock());
    return m_running ? m_thread.get_id() : std::thread::id();
}

void CThread::SetState(int state)
{
    std::lock_guard lock(classLock());
    m_state = state;
    // Wakes WaitForState. Although m_state is atomic, it is written under the lock so that a
    // waiter cannot miss the change between its check and its sleep.
    m_changed.notify_all();
}

void CThread::GetUserValues(std::uint32_t &value1, std::uint32_t &value2) const
{
    std::lock_guard lock(classLock());
    value1 = m_userValue1;
    value2 = m_userValue2;
}

void CThread::SetUserValues(std::uint32_t value1, std::uint32_t value2)
{
    std::lock_guard lock(classLock());
    m_userValue1 = value1;
    m_userValue2 = value2;
}

void CThread::SetSynchronizationEnabled(bool enabled)
{
    std::lock_guard lock(classLock());
    // Only Start acquires a tag, so enabling this during a run takes effect at the next one. Keep
    // it unchanged between Lock and Unlock, since both read it.
    m_syncEnabled = enabled;
}

} // namespace BW
