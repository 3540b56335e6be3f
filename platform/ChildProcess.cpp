#include "platform/ChildProcess.h"

#include "platform/HostFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace pm {

namespace {

// The process groups of the programs that run, for killAllRunning: written
// by the threads that start and reap programs, read by a signal handler.
std::array<std::atomic<pid_t>, 128> g_running{};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void remember(pid_t pid)
{
    for (std::atomic<pid_t> &slot : g_running) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

// Called before the leader is reaped: its number is never another's then.
void forget(pid_t pid)
{
    for (std::atomic<pid_t> &slot : g_running) {
        pid_t known = pid;
        if (slot.compare_exchange_strong(known, 0))
            return;
    }
}

// The signals that stop a run (platform/StopSignals.h), held back while a
// program starts: it is remembered before a stop can ask for its end.
class StopSignalsHeld
{
public:
    StopSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignalsHeld(const StopSignalsHeld &) = delete;
    StopSignalsHeld &operator=(const StopSignalsHeld &) = delete;

private:
    sigset_t m_previous;
};

// True while a process of the group other than its leader is still running
// (not a zombie), as /proc tells.
bool groupHasOtherMembers(pid_t group)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent *entry = ::readdir(proc)) {
        int pid = 0;
        const char *name = entry->d_name;
        const char *end = name + std::char_traits<char>::length(name);
        if (std::from_chars(name, end, pid).ptr != end || pid == group)
            continue;
        std::string stat;
        if (!readWholeFile(pm::HostPath::fromNative("/proc/" + std::string(name) + "/stat"), stat,
                           kTextFileLimit).ok())
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and ")".
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long parent = 0, processGroup = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &parent,
                        &processGroup) == 3
            && processGroup == group && state != 'Z') {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// A pidfd makes the end of the program wake a poll at once; kernels without
// one fall back to waking every few milliseconds.
int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

void closeFd(int &fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

class SpawnSetup
{
public:
    SpawnSetup()
    {
        m_actionsOk = ::posix_spawn_file_actions_init(&m_actions) == 0;
        m_attrOk = ::posix_spawnattr_init(&m_attr) == 0;
    }
    ~SpawnSetup()
    {
        if (m_actionsOk)
            ::posix_spawn_file_actions_destroy(&m_actions);
        if (m_attrOk)
            ::posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    bool ok() const { return m_actionsOk && m_attrOk; }
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attr;

private:
    bool m_actionsOk = false;
    bool m_attrOk = false;
};

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (started() && !finished())
        cancel();
    closeDescriptors();
}

void ChildProcess::closeDescriptors()
{
    closeFd(m_out);
    closeFd(m_err);
    closeFd(m_pidfd);
}

int ChildProcess::start(const std::string &program, const std::vector<std::string> &arguments,
                        const std::string &workingFolder, Output output)
{
    const bool captureOutput = output == Output::Captured;
    if (started())
        return EBUSY;
    if (program.empty())
        return ENOENT;

    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    auto closePipes = [&] {
        for (int *fd : {&outPipe[0], &outPipe[1], &errPipe[0], &errPipe[1]})
            closeFd(*fd);
    };
    if (captureOutput && (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        const int err = errno;
        closePipes();
        return err;
    }

    SpawnSetup setup;
    if (!setup.ok()) {
        closePipes();
        return ENOMEM;
    }
    int rc = ::posix_spawn_file_actions_addopen(&setup.m_actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && captureOutput)
        rc = ::posix_spawn_file_actions_adddup2(&setup.m_actions, outPipe[1], 1);
    if (rc == 0 && captureOutput)
        rc = ::posix_spawn_file_actions_adddup2(&setup.m_actions, errPipe[1], 2);
    if (rc == 0 && output == Output::Discarded)
        rc = ::posix_spawn_file_actions_addopen(&setup.m_actions, 1, "/dev/null", O_WRONLY, 0);
    if (rc == 0 && output == Output::Discarded)
        rc = ::posix_spawn_file_actions_adddup2(&setup.m_actions, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors opened elsewhere without close-on-exec stay ours.
    if (rc == 0)
        rc = ::posix_spawn_file_actions_addclosefrom_np(&setup.m_actions, 3);
#endif
    if (rc == 0 && !workingFolder.empty())
        rc = ::posix_spawn_file_actions_addchdir_np(&setup.m_actions, workingFolder.c_str());

    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    // What this process ignores or handles for its own sake (a reader that
    // went away, a write past the file-size limit, the stops of a run) is
    // the default again in the program.
    for (int signal : {SIGPIPE, SIGXFSZ, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2, SIGTSTP, SIGTTIN,
                       SIGTTOU})
        sigaddset(&defaults, signal);
    // A stop signal ignored here was ignored by our starter (this program never
    // ignores one itself): the program ignores it too, as it would have, had
    // our starter started it.
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        struct sigaction current{};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_IGN)
            sigaddset(&defaults, signal);
    }
    const short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (rc == 0)
        rc = ::posix_spawnattr_setflags(&setup.m_attr, flags);
    if (rc == 0)
        rc = ::posix_spawnattr_setpgroup(&setup.m_attr, 0);
    if (rc == 0)
        rc = ::posix_spawnattr_setsigmask(&setup.m_attr, &noSignals);
    if (rc == 0)
        rc = ::posix_spawnattr_setsigdefault(&setup.m_attr, &defaults);
    if (rc != 0) {
        closePipes();
        return rc;
    }

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    // A relative program path names a file below our current folder, not below
    // the program's working folder, which the child enters before it starts.
    std::string file = program;
    const bool searchPath = program.find('/') == std::string::npos;
    if (!searchPath && program.front() != '/' && !workingFolder.empty()) {
        std::string cwd;
        if (currentFolder(cwd))
            file = cwd + "/" + program;
    }
    pid_t pid = -1;
    const StopSignalsHeld held;
    rc = searchPath
             ? ::posix_spawnp(&pid, file.c_str(), &setup.m_actions, &setup.m_attr, argv.data(),
                              environ)
             : ::posix_spawn(&pid, file.c_str(), &setup.m_actions, &setup.m_attr, argv.data(),
                             environ);
    closeFd(outPipe[1]);
    closeFd(errPipe[1]);
    if (rc != 0) {
        closePipes();
        return rc;
    }

    remember(pid);
    m_pid = pid;
    m_finished = false;
    m_exitCode = 0;
    m_out = outPipe[0];
    m_err = errPipe[0];
    for (int fd : {m_out, m_err}) {
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_pidfd = openPidfd(pid);
    return 0;
}

void ChildProcess::waitForActivity(int milliseconds)
{
    pollfd fds[3];
    nfds_t count = 0;
    for (int fd : {m_out, m_err}) {
        if (fd >= 0)
            fds[count++] = {fd, POLLIN, 0};
    }
    if (m_pidfd >= 0 && !m_finished)
        fds[count++] = {m_pidfd, POLLIN, 0};
    // Without a pidfd the end of the program is noticed by polling often.
    if (m_pidfd < 0 && !m_finished && milliseconds > 10)
        milliseconds = 10;
    if (count == 0) {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    while (::poll(fds, count, milliseconds) < 0 && errno == EINTR) {
    }
}

int ChildProcess::readAvailable(Stream stream, const Reader &reader)
{
    int &fd = stream == Stream::Output ? m_out : m_err;
    char buffer[ChunkSize];
    // A pipe holds at most 64 KiB; reading that much at a time keeps a program
    // that writes without pause from holding the caller here.
    for (int chunk = 0; chunk < 16 && fd >= 0; ++chunk) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            return errno;
        }
        if (got == 0) {
            closeFd(fd);
            return 0;
        }
        if (!reader(std::string_view(buffer, static_cast<std::size_t>(got))))
            return -1;
        if (static_cast<std::size_t>(got) < sizeof buffer)
            return 0;
    }
    return 0;
}

void ChildProcess::reaped(int status)
{
    m_finished = true;
    m_exitCode = exitCodeOf(status);
    closeFd(m_pidfd);
}

void ChildProcess::reapLeader()
{
    forget(m_pid);
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got == m_pid) {
        reaped(status);
        return;
    }
    // Someone else reaped it; its exit code is lost.
    m_finished = true;
    m_exitCode = -1;
    closeFd(m_pidfd);
}

bool ChildProcess::finished()
{
    if (m_finished || !started())
        return true;
    // Looked at without reaping, so that it is forgotten while its number is
    // still its own.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        if (info.si_pid != m_pid)
            return false;
    } else if (errno != ECHILD) {
        return false;
    }
    reapLeader();
    return true;
}

void ChildProcess::wait(const std::function<void()> &idle)
{
    while (!finished()) {
        waitForActivity(100);
        if (idle)
            idle();
    }
}

void ChildProcess::cancel()
{
    if (!started() || finished())
        return;
    ::kill(-m_pid, SIGTERM);

    // The leader is waited for without reaping, so its process group cannot be
    // handed to another program before the kill below.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CancelGraceMilliseconds);
    // Members that outlive the leader are waited for as well: after the grace
    // time the whole group is killed, whether or not the leader has ended.
    bool ended = false;
    bool membersLeft = true;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        if (!ended && ::waitid(P_PID, static_cast<id_t>(m_pid), &info,
                               WEXITED | WNOHANG | WNOWAIT) == 0
            && info.si_pid == m_pid) {
            ended = true;
        }
        if (ended) {
            membersLeft = groupHasOtherMembers(m_pid);
            if (!membersLeft)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (m_pidfd >= 0) {
            pollfd fd{m_pidfd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            ::poll(&fd, 1, static_cast<int>(std::max<long long>(1, left.count())));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!ended || membersLeft)
        ::kill(-m_pid, SIGKILL);

    reapLeader();
}

void ChildProcess::detach()
{
    closeDescriptors();
    if (started() && !finished()) {
        const pid_t pid = m_pid;
        // A program let run on is no longer ours to end.
        forget(pid);
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    m_pid = -1;
    m_finished = false;
    m_exitCode = 0;
}

void ChildProcess::killAllRunning() noexcept
{
    for (const std::atomic<pid_t> &slot : g_running) {
        const pid_t pid = slot.load();
        if (pid > 0)
            ::kill(-pid, SIGKILL);
    }
}

} // namespace pm
