#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pm {

// One external program, started with an argument vector (never through a
// shell), with standard input from /dev/null, no descriptors of ours, in a
// process group of its own. Its standard output and error can be captured
// through pipes that are read without ever blocking. It starts with the
// signals' default actions, except a stop signal that this process's starter
// ignored (nohup's SIGHUP), which it ignores too. A process that is still
// running when its object goes away is cancelled, and every process is reaped.
class ChildProcess
{
public:
    enum class Stream { Output, Error };
    // Where the program's standard output and error go: where ours go, into
    // pipes of ours, or into /dev/null (a program let run on after us holds
    // nothing of ours open).
    enum class Output { Inherited, Captured, Discarded };

    // Largest chunk handed to a reader.
    static constexpr std::size_t ChunkSize = 4096;
    // How long a cancelled program has to end before it is killed.
    static constexpr int CancelGraceMilliseconds = 2000;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts `program` with `arguments` (the words after the program's own
    // name) in `workingFolder` (the current folder when empty). A program
    // without "/" is looked up on PATH. Gives 0, or the system's error number
    // (ENOENT for a missing program or working folder).
    [[nodiscard]] int start(const std::string &program, const std::vector<std::string> &arguments,
                            const std::string &workingFolder, Output output);
    // The same; the output captured, or where ours goes.
    [[nodiscard]] int start(const std::string &program, const std::vector<std::string> &arguments,
                            const std::string &workingFolder, bool captureOutput)
    {
        return start(program, arguments, workingFolder,
                     captureOutput ? Output::Captured : Output::Inherited);
    }

    pid_t pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }

    // Waits up to `milliseconds` for output to read or for the program to end.
    void waitForActivity(int milliseconds);

    // Hands what waits on a stream to `reader` in chunks of at most ChunkSize
    // bytes, without waiting for more; `reader` returns false to stop. Gives 0,
    // -1 when the reader stopped, or the system's error number of a failed read.
    using Reader = std::function<bool(std::string_view chunk)>;
    [[nodiscard]] int readAvailable(Stream stream, const Reader &reader);
    // True once both captured streams reached their end.
    bool outputClosed() const { return m_out < 0 && m_err < 0; }

    // True once the program has ended (it is then reaped); never waits.
    bool finished();
    // The program's exit code once finished, or 128 + the signal that ended it.
    int exitCode() const { return m_exitCode; }

    // Waits until the program ends, calling `idle` at least every 100 ms.
    void wait(const std::function<void()> &idle = {});

    // Asks the program's process group to end (SIGTERM), kills it (SIGKILL)
    // when the program has not ended after CancelGraceMilliseconds, and reaps it.
    void cancel();

    // Lets the program run on unwatched; it is reaped in the background when
    // it ends. The object is then empty.
    void detach();

    // Kills the process group of every program that is running and not
    // detached (SIGKILL), for a process that is about to end at once: none of
    // its programs may outlive it. Only async-signal-safe calls: a signal
    // handler may call it.
    static void killAllRunning() noexcept;

private:
    void reaped(int status);
    // Forgets the ended leader and reaps it (blocking until it has ended).
    void reapLeader();
    void closeDescriptors();

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    int m_pidfd = -1;
    bool m_finished = false;
    int m_exitCode = 0;
};

} // namespace pm
