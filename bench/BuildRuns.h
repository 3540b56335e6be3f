#pragma once

// What the build benchmarks share: a home of their own, the program run and
// timed from outside, and medians.

#include <string>
#include <vector>

namespace bench {

// Points HOME, the XDG folders and TMPDIR into `folder` (made), so neither
// the runs nor this process use a file of the user's.
void sandboxEnvironment(const std::string &folder);

struct RunTimes
{
    double wall = 0;   // seconds
    double cpu = 0;    // user + system seconds, of every thread
    long peakKiB = 0;  // peak resident memory
    int status = -1;   // the exit status; -1 when it did not exit
};

// Runs `argv` (the program first) with its standard output and error into
// `log`, timed from outside (wait4's rusage).
RunTimes runTimed(const std::vector<std::string> &argv, const std::string &log);

// The CPU seconds this process has used so far, every thread counted.
double processCpuSeconds();

double median(std::vector<double> values);

// The last lines of a file, for a run that failed.
std::string tailOf(const std::string &path, int lines);

} // namespace bench
