#include "foundation/process/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Bodies wait for these with no time limit of their own; ctest's timeout
// catches a body that never gets its signal.
class Gate
{
public:
    void open() { m_promise.set_value(); }
    void wait() { m_future.wait(); }

private:
    std::promise<void> m_promise;
    std::shared_future<void> m_future = m_promise.get_future().share();
};

constexpr unsigned kLongWait = 60000;

// Records every command until the stop command, after the gate opens.
class RecordingThread : public BW::CThread
{
public:
    RecordingThread() : CThread(11, 22) { EnableCommandQueue(true); }
    ~RecordingThread() override
    {
        bool ended = false;
        std::int32_t code = 0;
        (void)Stop(code, -1, ended);
    }

    std::vector<std::uint32_t> commands() const
    {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }

    Gate gate;
    int killedCalls = 0;
    // Set by the body as it returns; outlives the thread object.
    std::atomic<bool> *bodyEnded = nullptr;
    bool firstWaitTimesOut = false;

protected:
    std::int32_t Run() override
    {
        gate.wait();
        for (;;) {
            const bool timed = firstWaitTimesOut;
            firstWaitTimesOut = false;
            const std::uint32_t command = WaitCommand(timed ? 10 : kLongWait);
            {
                std::lock_guard lock(m_mutex);
                m_commands.push_back(command);
            }
            if (timed)
                SetState(6);
            if (command == CommandStop) {
                if (bodyEnded)
                    bodyEnded->store(true);
                return 42;
            }
        }
    }
    void OnKilled() override { ++killedCalls; }

private:
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_commands;
};

} // namespace

TEST(WorkerThread, CommandsArriveInOrderWithRepeatsFolded)
{
    RecordingThread thread;
    EXPECT_EQ(thread.GetExitCode(), -2) << "before any start";
    EXPECT_EQ(thread.GetState(), 1);
    ASSERT_TRUE(thread.Start().ok());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.GetExitCode(), BW::CThread::StillActive);

    // The body is held at its gate, so everything below is still queued.
    ASSERT_TRUE(thread.PostCommand3().ok());
    ASSERT_TRUE(thread.PostCommand3().ok()) << "folded into the queued 3";
    ASSERT_TRUE(thread.PostCommand4().ok());
    ASSERT_TRUE(thread.PostCommand3().ok());
    std::string error = "stale";
    EXPECT_TRUE(thread.PostCommand(0, error)) << "0 is never queued";
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(thread.PushCommandFront(5));
    EXPECT_FALSE(thread.PushCommandFront(0));

    thread.gate.open();
    std::int32_t code = 0;
    bool ended = false;
    ASSERT_TRUE(thread.Stop(code, -1, ended).ok());
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(thread.commands(), (std::vector<std::uint32_t>{5, 2, 3, 4, 3, 7}));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetExitCode(), 42);
    EXPECT_EQ(thread.GetState(), 1);

    // Stopping a stopped thread hands back the stored code; posting does nothing.
    ASSERT_TRUE(thread.Stop(code, 0, ended).ok());
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 42);
    ASSERT_TRUE(thread.PostCommand5().ok());
    EXPECT_FALSE(thread.PushCommandFront(3)) << "no thread";
}

TEST(WorkerThread, StartTwiceAndStopWithoutWaitingGiveTheirCodes)
{
    RecordingThread thread;
    ASSERT_TRUE(thread.Start().ok());
    const pm::Status again = thread.Start();
    EXPECT_EQ(again.code(), BW::ThreadAlreadyStarted);
    EXPECT_EQ(again.message(), "Thread is already started!");
    EXPECT_TRUE(thread.IsRunning()) << "the running thread is left alone";

    // The body is still at its gate: no round of waiting, so it has not ended.
    std::int32_t code = 0;
    bool ended = true;
    ASSERT_TRUE(thread.Stop(code, 0, ended).ok());
    EXPECT_FALSE(ended);
    EXPECT_EQ(code, BW::CThread::StillActive);

    thread.gate.open();
    ASSERT_TRUE(thread.Stop(code, -1, ended).ok());
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(thread.commands(), (std::vector<std::uint32_t>{2, 7})) << "7 posted once";
}

TEST(WorkerThread, WaitCommandTimesOutWithCommandOne)
{
    RecordingThread thread;
    thread.firstWaitTimesOut = true;
    ASSERT_TRUE(thread.Start().ok());
    // Take the start command away so the body's first wait finds nothing.
    std::uint32_t taken = 0;
    EXPECT_TRUE(thread.TakeCommand(taken));
    EXPECT_EQ(taken, BW::CThread::CommandStart);
    EXPECT_FALSE(thread.TakeCommand(taken));
    EXPECT_EQ(taken, 0u);
    thread.gate.open();
    ASSERT_TRUE(thread.WaitForState(6, -1));

    std::int32_t code = 0;
    bool ended = false;
    ASSERT_TRUE(thread.Stop(code, -1, ended).ok());
    ASSERT_TRUE(ended);
    EXPECT_EQ(thread.commands(), (std::vector<std::uint32_t>{1, 7}));
}

TEST(WorkerThread, KillEndsTheBodyStoresTheCodeAndAllowsARestart)
{
    RecordingThread thread;
    ASSERT_TRUE(thread.Start().ok());
    thread.gate.open();
    ASSERT_TRUE(thread.Kill(99, false).ok());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetExitCode(), 99);
    EXPECT_EQ(thread.killedCalls, 1);
    EXPECT_EQ(thread.GetState(), 1);

    ASSERT_TRUE(thread.Start().ok()) << "a killed thread object starts again";
    std::int32_t code = 0;
    bool ended = false;
    ASSERT_TRUE(thread.Stop(code, -1, ended).ok());
    EXPECT_EQ(code, 42);

    // Killing an object without a thread stores the code.
    ASSERT_TRUE(thread.Kill(7, false).ok());
    EXPECT_EQ(thread.GetExitCode(), 7);
    EXPECT_EQ(thread.killedCalls, 1);
}

namespace {

// A body without a command queue: it ends when asked to stop, after its state.
class PollingThread : public BW::CThread
{
public:
    PollingThread() : CThread(0, 0) {}

protected:
    std::int32_t Run() override
    {
        SetState(5);
        while (!IsStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 3;
    }
};

// Holds its shared lock until the gate opens.
class LockingThread : public BW::CThread
{
public:
    explicit LockingThread(std::string name) : CThread(0, 0)
    {
        SetName(std::move(name));
        SetSynchronizationEnabled(true);
    }

    Gate gate;
    Gate locked;
    std::atomic<bool> released{false};
    std::atomic<bool> trying{false};
    std::atomic<bool> sawReleased{false};
    LockingThread *other = nullptr;

protected:
    std::int32_t Run() override
    {
        if (other) {
            other->locked.wait();
            trying = true;
            Lock();
            sawReleased = other->released.load();
            Unlock();
            return 0;
        }
        Lock();
        locked.open();
        gate.wait();
        released = true;
        Unlock();
        return 0;
    }
};

} // namespace

TEST(WorkerThread, ThreadWithoutQueueEndsOnStopRequest)
{
    PollingThread thread;
    std::string error;
    EXPECT_TRUE(thread.PostCommand(3, error)) << "nothing to queue";
    EXPECT_EQ(thread.WaitCommand(0), 0u);
    ASSERT_TRUE(thread.Start().ok());
    EXPECT_TRUE(thread.WaitForState(5, -1));
    std::int32_t code = 0;
    bool ended = false;
    ASSERT_TRUE(thread.Stop(code, -1, ended).ok());
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(thread.WaitForState(5, -1)) << "no thread: state 1 and no wait";
}

TEST(WorkerThread, ThreadsNamedAlikeShareOneLock)
{
    LockingThread first("slides");
    LockingThread second("slides");
    LockingThread stranger("other");
    second.other = &first;
    ASSERT_TRUE(first.Start().ok());
    ASSERT_TRUE(second.Start().ok());
    first.locked.wait();

    // A thread of another name is not held up by the first one's lock.
    ASSERT_TRUE(stranger.Start().ok());
    stranger.gate.open();
    std::int32_t code = -1;
    bool ended = false;
    ASSERT_TRUE(stranger.Stop(code, -1, ended).ok());
    EXPECT_TRUE(ended);

    while (!second.trying)
        std::this_thread::yield();
    // Give the second thread a chance to take the lock wrongly before release.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first.gate.open();
    ASSERT_TRUE(second.Stop(code, -1, ended).ok());
    ASSERT_TRUE(first.Stop(code, -1, ended).ok());
    EXPECT_TRUE(second.sawReleased)
        << "the second thread got the lock only after the first let go";
}

TEST(WorkerThread, DestructorLeavesNoThreadBehind)
{
    // A body that returned on its own leaves a finished thread; the destructor
    // collects it (a std::thread left joinable would end the program).
    class Quick : public BW::CThread
    {
    public:
        Quick() : CThread(0, 0) {}

    protected:
        std::int32_t Run() override { return 5; }
    };
    auto quick = std::make_unique<Quick>();
    ASSERT_TRUE(quick->Start().ok());
    while (quick->IsRunning())
        std::this_thread::yield();
    EXPECT_EQ(quick->GetExitCode(), 5);
    quick.reset();

    // A running body is asked to end and waited for.
    std::atomic<bool> ended{false};
    auto recording = std::make_unique<RecordingThread>();
    recording->bodyEnded = &ended;
    ASSERT_TRUE(recording->Start().ok());
    recording->gate.open();
    recording.reset();
    EXPECT_TRUE(ended.load()) << "the body ended before the object was gone";
}
