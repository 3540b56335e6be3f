#include "platform/ChildProcess.h"
#include "platform/HostFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using pm::ChildProcess;
using pm::test::TempDir;

namespace {

std::string script(const TempDir &dir, const std::string &name, const std::string &body)
{
    const std::string path = dir.file(name);
    pm::test::writeBytes(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Runs to the end and gives everything written to standard output.
std::string outputOf(ChildProcess &process)
{
    std::string out;
    while (!process.finished() || !process.outputClosed()) {
        process.waitForActivity(100);
        EXPECT_EQ(process.readAvailable(ChildProcess::Stream::Output, [&](std::string_view chunk) {
            out.append(chunk);
            return true;
        }), 0);
        EXPECT_EQ(process.readAvailable(ChildProcess::Stream::Error, [](std::string_view) {
            return true;
        }), 0);
    }
    return out;
}

bool isGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(ChildProcess, RunsInItsOwnGroupWithNothingOfOurs)
{
    TempDir dir;
    // A descriptor opened without close-on-exec, as other code might leave one.
    const int leaked = ::open(dir.path().c_str(), O_RDONLY);
    ASSERT_GE(leaked, 0);
    const std::string path = script(dir, "probe.sh",
                                    "cut -d' ' -f5 /proc/$$/stat\n"
                                    "readlink /proc/$$/fd/0\n"
                                    "[ -e /proc/$$/fd/" + std::to_string(leaked) +
                                        " ] && echo leaked || echo clean");
    ChildProcess process;
    ASSERT_EQ(process.start(path, {}, {}, true), 0);
    const std::string out = outputOf(process);
    ::close(leaked);
    EXPECT_EQ(out, std::to_string(process.pid()) + "\n/dev/null\nclean\n");
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(ChildProcess, ARelativeProgramPathStartsAtOurFolderNotTheWorkingFolder)
{
    TempDir dir;
    const std::string path = script(dir, "where.sh", "pwd");
    std::filesystem::create_directory(dir.file("work"));
    const std::string relative =
        std::filesystem::relative(path, std::filesystem::current_path()).string();
    ASSERT_NE(relative.find('/'), std::string::npos);
    ChildProcess process;
    ASSERT_EQ(process.start(relative, {}, dir.file("work"), true), 0);
    EXPECT_EQ(outputOf(process), std::filesystem::canonical(dir.file("work")).string() + "\n");
}

TEST(ChildProcess, CancelKillsAProgramThatIgnoresTheRequestAndReapsIt)
{
    TempDir dir;
    const std::string path =
        script(dir, "stubborn.sh", "trap '' TERM\necho ready\nwhile :; do sleep 1; done");
    ChildProcess process;
    ASSERT_EQ(process.start(path, {}, {}, true), 0);
    std::string out;
    while (out.empty()) {
        process.waitForActivity(100);
        ASSERT_EQ(process.readAvailable(ChildProcess::Stream::Output, [&](std::string_view c) {
            out.append(c);
            return true;
        }), 0);
    }
    const pid_t pid = process.pid();
    process.cancel();
    EXPECT_TRUE(process.finished());
    EXPECT_EQ(process.exitCode(), 128 + SIGKILL);
    EXPECT_TRUE(isGone(pid)) << "the program is reaped, not left a zombie";
}

TEST(ChildProcess, CancelKillsMembersOfTheGroupThatOutliveTheLeader)
{
    TempDir dir;
    // The leader ends on the request; the member it started ignores it.
    const std::string path = script(
        dir, "group.sh",
        "(trap '' TERM; while :; do sleep 1; done) &\necho $!\nwhile :; do sleep 1; done");
    ChildProcess process;
    ASSERT_EQ(process.start(path, {}, {}, true), 0);
    std::string out;
    while (out.find('\n') == std::string::npos) {
        process.waitForActivity(100);
        ASSERT_EQ(process.readAvailable(ChildProcess::Stream::Output, [&](std::string_view c) {
            out.append(c);
            return true;
        }), 0);
    }
    const pid_t member = std::stoi(out);
    process.cancel();
    EXPECT_TRUE(process.finished());
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM) << "the leader ended on the request";
    // The kill has been sent; the member's end follows at once (a zombie
    // waiting for its new parent counts as ended); the minute only guards
    // against a hang.
    bool ended = false;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ended && std::chrono::steady_clock::now() < guard) {
        std::string stat;
        ended = isGone(member) ||
                (pm::readWholeFile(pm::HostPath::fromNative("/proc/" + std::to_string(member) + "/stat"), stat, pm::kTextFileLimit).ok() &&
                 stat.find(") Z ") != std::string::npos);
        if (!ended)
            ::usleep(10000);
    }
    EXPECT_TRUE(ended) << "member " << member << " still runs";
    if (!ended)
        ::kill(member, SIGKILL);
}

TEST(ChildProcess, ARunningProgramEndsWithItsObject)
{
    TempDir dir;
    const std::string path = script(dir, "long.sh", "sleep 30");
    pid_t pid = -1;
    {
        ChildProcess process;
        ASSERT_EQ(process.start(path, {}, {}, false), 0);
        pid = process.pid();
    }
    EXPECT_TRUE(isGone(pid));
}

TEST(ChildProcess, StartFailuresGiveTheSystemsError)
{
    TempDir dir;
    const std::string path = script(dir, "ok.sh", "exit 0");
    const struct
    {
        std::string program;
        std::string folder;
        int expected;
        const char *why;
    } rows[] = {
        {dir.file("missing.sh"), "", ENOENT, "missing program"},
        {"pellmoor-no-such-program", "", ENOENT, "missing program on PATH"},
        {path, dir.file("missing-folder"), ENOENT, "missing working folder"},
        {dir.path(), "", EACCES, "a folder is not a program"},
    };
    for (const auto &row : rows) {
        ChildProcess process;
        EXPECT_EQ(process.start(row.program, {}, row.folder, true), row.expected) << row.why;
        EXPECT_FALSE(process.started()) << row.why;
    }
}

// A process that must end at once (a second stop signal) takes the programs
// it runs with it, members that ignore SIGTERM included; a program it let run
// on is no longer its own.
TEST(ChildProcess, KillAllRunningEndsEveryWatchedProgramsGroup)
{
    TempDir dir;
    const std::string stubborn = script(
        dir, "stubborn.sh", "trap '' TERM\n(sleep 60) &\necho ready\nwhile :; do sleep 1; done");
    ChildProcess watched;
    ASSERT_EQ(watched.start(stubborn, {}, {}, true), 0);
    std::string out;
    while (out.empty() && !watched.finished()) {
        watched.waitForActivity(100);
        ASSERT_EQ(watched.readAvailable(ChildProcess::Stream::Output, [&](std::string_view c) {
            out.append(c);
            return true;
        }), 0);
    }
    ChildProcess letRun;
    ASSERT_EQ(letRun.start(script(dir, "free.sh", "sleep 60"), {}, {}, false), 0);
    const pid_t free = letRun.pid();
    letRun.detach();
    ChildProcess ended;
    ASSERT_EQ(ended.start(script(dir, "quick.sh", "exit 0"), {}, {}, false), 0);
    ended.wait();

    ChildProcess::killAllRunning();
    EXPECT_TRUE(pm::test::processGroupEnds(watched.pid()));
    watched.wait();
    EXPECT_EQ(watched.exitCode(), 128 + SIGKILL);
    EXPECT_TRUE(pm::test::processGroupRuns(free)) << "a program let run on is not ended";
    ::kill(-free, SIGKILL);
}

namespace {

// Sets signals to be ignored until the scope ends.
class IgnoredSignals
{
public:
    explicit IgnoredSignals(std::initializer_list<int> signals)
    {
        for (const int signal : signals) {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            struct sigaction previous{};
            ::sigaction(signal, &ignore, &previous);
            m_previous.emplace_back(signal, previous);
        }
    }
    ~IgnoredSignals()
    {
        for (const auto &[signal, previous] : m_previous)
            ::sigaction(signal, &previous, nullptr);
    }
    IgnoredSignals(const IgnoredSignals &) = delete;
    IgnoredSignals &operator=(const IgnoredSignals &) = delete;

private:
    std::vector<std::pair<int, struct sigaction>> m_previous;
};

// The signals a process ignores, from its status in /proc.
std::uint64_t ignoredSignalsIn(const std::string &status)
{
    const std::size_t at = status.find("SigIgn:\t");
    if (at == std::string::npos)
        return 0;
    return std::stoull(status.substr(at + 8, 16), nullptr, 16);
}

bool has(std::uint64_t mask, int signal)
{
    return (mask >> (signal - 1)) & 1u;
}

} // namespace

// A program starts with the signals its starter had, less what this process
// ignores for its own sake (a reader of its output that went away, a write
// past the file-size limit): a stop signal that the starter ignored (nohup's
// SIGHUP, a background job's SIGINT) stays ignored for the program too.
TEST(ChildProcess, AProgramKeepsTheStopsItsStarterIgnoredAndNoneOfOurOwn)
{
    const IgnoredSignals ignored({SIGHUP, SIGINT, SIGPIPE, SIGXFSZ});
    ChildProcess process;
    ASSERT_EQ(process.start("/bin/cat", {"/proc/self/status"}, {}, true), 0);
    const std::uint64_t mask = ignoredSignalsIn(outputOf(process));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(has(mask, SIGHUP));
    EXPECT_TRUE(has(mask, SIGINT));
    EXPECT_FALSE(has(mask, SIGPIPE));
    EXPECT_FALSE(has(mask, SIGXFSZ));
    EXPECT_FALSE(has(mask, SIGTERM));
}

// A program whose output is not wanted (one let run on after its starter
// ends) writes into /dev/null: it holds none of its starter's descriptors,
// so whoever reads the starter's output sees its end when the starter ends.
TEST(ChildProcess, AProgramWhoseOutputIsNotWantedHoldsNoneOfOurDescriptors)
{
    TempDir dir;
    const std::string fds = dir.file("fds");
    // Read before the file is opened: the shell's own descriptors.
    const std::string path =
        script(dir, "fds.sh",
               "all=\"$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\"\n"
               "echo \"$all\" > '" + fds + "'");
    const struct
    {
        ChildProcess::Output output;
        const char *expected;
    } rows[] = {
        {ChildProcess::Output::Discarded, "/dev/null\n/dev/null\n/dev/null\n"},
        {ChildProcess::Output::Captured, "/dev/null\npipe:"},
    };
    for (const auto &row : rows) {
        ChildProcess process;
        ASSERT_EQ(process.start(path, {}, {}, row.output), 0);
        (void)outputOf(process);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(pm::test::readBytes(fds).rfind(row.expected, 0), 0u) << pm::test::readBytes(fds);
    }
}
