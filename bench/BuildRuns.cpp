/*
 * Gives benchmarks a private set of folders, child process timings and small helpers for the
 * results. The folders are passed on through the process environment, which a spawned program
 * inherits, so they must be set before the first run. A run that cannot be started or waited for
 * comes back with the default times and status -1.
 */
#include "BuildRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace bench {

void sandboxEnvironment(const std::string &folder)
{
    namespace fs = std::filesystem;
    // The empty name makes the folder itself.
    for (const char *name : {"", "/data", "/config", "/cache", "/tmp"})
        fs::create_directories(folder + name);
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
}

RunTimes runTimed(const std::vector<std::string> &argv, const std::string &log)
{
    RunTimes times;
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    // posix_spawn finds the end of the arguments by this null; the pointers borrow the strings of
    // `argv`.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Must follow the opening of the log: errors then share its file offset, so neither stream
    // overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // No PATH search is made, so the program must be given as a path.
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return times;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return times;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    times.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    times.peakKiB = usage.ru_maxrss;
    // A child ended by a signal has no exit status and gives -1.
    times.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return times;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For 1, 2, 3, 4 the middle is 2, giving (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string tailOf(const std::string &path, int lines)
{
    std::ifstream in(path);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        // Keeps no more than `lines` lines in memory, however long the log.
        if (int(last.size()) > lines)
            last.pop_front();
    }
    std::string text;
    for (const std::string &line : last)
        text += line + "\n";
    return text;
}

} // namespace bench
