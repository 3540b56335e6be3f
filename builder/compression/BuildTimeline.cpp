/*
 * Gathers times and memory figures while a build runs and turns them into a text report. Lanes are
 * filled by the threads that own them, phases are opened and closed around stretches of the build,
 * and the destructor calls report() to join the two. The mutex guards the phases, the list of
 * lanes and the memory figures. What a lane holds is changed through the reference addLane hands
 * out, without that mutex, so the threads must be done with their lanes before the report is made.
 */
#include "builder/compression/BuildTimeline.h"

#include "platform/HostFile.h"
#include "platform/WriteTarget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr int Slices = 10;

// User and system time of the whole process, summed over its threads, so the difference across a
// phase can exceed its wall time: four threads busy for 10 s give about 40 s. It is 0 when the
// system call fails.
double processCpuSeconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's resident peak so far (VmHWM); 0 when the system does not
// say.
std::uint64_t processPeakBytes()
{
    std::string text;
    if (!readWholeFile(HostPath::fromNative("/proc/self/status"), text, kTextFileLimit).ok())
        return 0;
    std::istringstream status(text);
    std::string key;
    // Takes the first word of each line as the key and skips the rest of the line. The value is in
    // units of 1024 bytes, so 2048 there returns 2097152.
    while (status >> key) {
        if (key == "VmHWM:") {
            std::uint64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

double secondsOf(BuildTimeline::Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

std::unique_ptr<BuildTimeline> BuildTimeline::fromEnvironment()
{
    const char *path = std::getenv("PELLMOOR_TIMELINE");
    // An empty variable counts as unset, so a null result switches the timeline off in both cases.
    if (path == nullptr || *path == '\0')
        return nullptr;
    return std::make_unique<BuildTimeline>(path);
}

BuildTimeline::BuildTimeline(std::string reportPath) : m_ReportPath(std::move(reportPath))
{
    // This lane must be the first one added, because buildThread() returns the front of the list.
    addLane("build thread");
}

BuildTimeline::~BuildTimeline()
{
    // Only phases count as something recorded: lanes with times but no phase give no report.
    if (m_Phases.empty())
        return;
    // report() takes the mutex itself and std::mutex is not recursive, so the lock must not be
    // held here.
    const std::string text = report();
    if (m_ReportPath == "-") {
        // A path of "-" sends the report to standard error instead of a file.
        std::fputs(text.c_str(), stderr);
        return;
    }
    // The file the developer named: appended to as a log is.
    int fd = -1;
    if (pm::openForAppending(pm::HostPath::fromNative(m_ReportPath),
                             pm::LinkRule::FollowOwnLinks, 0644, fd)
            .ok()) {
        (void)pm::writeAll(fd, text.data(), text.size());
        ::close(fd);
    }
}

BuildTimeline::Lane &BuildTimeline::addLane(const std::string &name)
{
    std::lock_guard lock(m_Mutex);
    // Each lane is allocated on its own, so references handed out earlier stay valid as more lanes
    // are added.
    m_Lanes.push_back(std::make_unique<Lane>());
    m_Lanes.back()->name = name;
    return *m_Lanes.back();
}

void BuildTimeline::beginPhase(const std::string &name)
{
    std::lock_guard lock(m_Mutex);
    Phase phase;
    phase.name = name;
    phase.start = Clock::now();
    // Until endPhase runs the phase has no length, and the report then leaves it out of the
    // breakdown by tenths.
    phase.end = phase.start;
    phase.cpuStart = processCpuSeconds();
    m_Phases.push_back(phase);
}

void BuildTimeline::endPhase()
{
    std::lock_guard lock(m_Mutex);
    if (m_Phases.empty())
        return;
    // Closes the phase begun last, whichever that is, so phases must follow one another and not
    // nest: an inner phase would take both ends, leaving the outer one unclosed.
    m_Phases.back().end = Clock::now();
    m_Phases.back().cpuEnd = processCpuSeconds();
}

void BuildTimeline::noteMemory(std::uint64_t bytes)
{
    std::lock_guard lock(m_Mutex);
    // Keeps the highest figure seen, so callers pass the total in use at that moment and not an
    // increase.
    m_PeakMemory = std::max(m_PeakMemory, bytes);
}

void BuildTimeline::setMemoryBudget(int encoders, std::uint64_t perEncoder,
                                    std::uint64_t beside)
{
    std::lock_guard lock(m_Mutex);
    m_BudgetEncoders = encoders;
    m_BudgetPerEncoder = perEncoder;
    m_BudgetBeside = beside;
}

std::string BuildTimeline::report() const
{
    std::lock_guard lock(m_Mutex);
    std::string out;
    char line[256];
    out += "timeline of the archive\n";
    // Runs from the timeline's construction to this call, so the shares depend on when the report
    // is made.
    const double whole = secondsOf(Clock::now() - m_Start);
    double inPhases = 0;
    for (const Phase &phase : m_Phases) {
        const double wall = secondsOf(phase.end - phase.start);
        const double cpu = phase.cpuEnd - phase.cpuStart;
        inPhases += wall;
        std::snprintf(line, sizeof line,
                      "phase %s: wall %.2f s (%.1f%%), cpu %.2f s (cpu/wall %.2f)\n",
                      phase.name.c_str(), wall, whole > 0 ? 100 * wall / whole : 0.0, cpu,
                      wall > 0 ? cpu / wall : 0.0);
        out += line;
    }
    // With 10 s in all and phases of 6 s and 3 s this prints 1.00 s (10.0%). The sum is held at
    // zero because phases that overlap could add up to more than the whole.
    std::snprintf(line, sizeof line, "outside the phases: wall %.2f s (%.1f%%) of %.2f s\n",
                  std::max(0.0, whole - inPhases),
                  whole > 0 ? 100 * std::max(0.0, whole - inPhases) / whole : 0.0, whole);
    out += line;
    const double mib = 1024.0 * 1024.0;
    // Four encoders of 100 MiB with 50 MiB beside them print as 450.0 MiB.
    std::snprintf(line, sizeof line,
                  "memory budget: %.1f MiB (%d encoders x %.1f MiB + %.1f MiB)\n",
                  double(m_BudgetPerEncoder * std::uint64_t(m_BudgetEncoders) + m_BudgetBeside) /
                      mib,
                  m_BudgetEncoders, double(m_BudgetPerEncoder) / mib,
                  double(m_BudgetBeside) / mib);
    out += line;
    std::snprintf(line, sizeof line, "encoders' memory at most: %.1f MiB\n",
                  double(m_PeakMemory) / mib);
    out += line;
    std::snprintf(line, sizeof line, "process peak memory: %.1f MiB\n",
                  double(processPeakBytes()) / mib);
    out += line;
    std::snprintf(line, sizeof line, "%-14s %9s %9s %9s %9s %9s %7s %10s\n", "lane", "reading",
                  "crc", "encoding", "writing", "waiting", "pieces", "MB in");
    out += line;
    for (const auto &lane : m_Lanes) {
        std::snprintf(line, sizeof line, "%-14s", lane->name.c_str());
        out += line;
        // The columns follow the order of the Activity enumerators, which the heading above must
        // match.
        for (int a = 0; a < ActivityCount; ++a) {
            std::snprintf(line, sizeof line, " %8.2fs", secondsOf(lane->time[a]));
            out += line;
        }
        // Input is shown in millions of bytes, unlike the memory lines, which use MiB.
        std::snprintf(line, sizeof line, " %7llu %10.1f\n",
                      static_cast<unsigned long long>(lane->pieces), double(lane->bytesIn) / 1e6);
        out += line;
    }
    // How many encoders worked, tenth by tenth of each phase.
    for (const Phase &phase : m_Phases) {
        const Clock::duration length = phase.end - phase.start;
        if (length <= Clock::duration::zero())
            continue;
        bool any = false;
        std::array<double, Slices> busy{};
        for (const auto &lane : m_Lanes)
            for (const Span &span : lane->spans) {
                any = true;
                for (int s = 0; s < Slices; ++s) {
                    // Multiplying before dividing makes the last tenth end exactly at the phase's
                    // end, and neighbouring tenths share their edge.
                    const Clock::time_point from = phase.start + length * s / Slices;
                    const Clock::time_point to = phase.start + length * (s + 1) / Slices;
                    const Clock::time_point a = std::max(from, span.start);
                    const Clock::time_point b = std::min(to, span.end);
                    // Adds the part of this tenth the span covers. In a 20 s phase, tenth 3 runs
                    // from 6 s to 8 s, so a span from 5 s to 7 s adds 0.5, and two encoders busy
                    // throughout add 2.0. The test also keeps a tenth of no length from being
                    // divided by.
                    if (b > a)
                        busy[s] += secondsOf(b - a) / secondsOf(to - from);
                }
            }
        // Spans are not tied to a phase, so one in which no encoder worked shows up as all zeros
        // and is left out.
        if (!any || *std::max_element(busy.begin(), busy.end()) == 0)
            continue;
        out += "busy encoders by tenth of phase " + phase.name + ":";
        for (double b : busy) {
            std::snprintf(line, sizeof line, " %.1f", b);
            out += line;
        }
        out += "\n";
    }
    return out;
}

} // namespace pm
