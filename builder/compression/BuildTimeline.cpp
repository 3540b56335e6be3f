#include "builder/compression/BuildTimeline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace pm {

namespace {

constexpr int Slices = 10;

double processCpuSeconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double secondsOf(BuildTimeline::Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

std::unique_ptr<BuildTimeline> BuildTimeline::fromEnvironment()
{
    const char *path = std::getenv("PELLMOOR_TIMELINE");
    if (path == nullptr || *path == '\0')
        return nullptr;
    return std::make_unique<BuildTimeline>(path);
}

BuildTimeline::BuildTimeline(std::string reportPath) : m_ReportPath(std::move(reportPath))
{
    addLane("build thread");
}

BuildTimeline::~BuildTimeline()
{
    if (m_Phases.empty())
        return;
    const std::string text = report();
    if (m_ReportPath == "-") {
        std::fputs(text.c_str(), stderr);
        return;
    }
    std::ofstream out(m_ReportPath, std::ios::app);
    out << text;
}

BuildTimeline::Lane &BuildTimeline::addLane(const std::string &name)
{
    std::lock_guard lock(m_Mutex);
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
    phase.end = phase.start;
    phase.cpuStart = processCpuSeconds();
    m_Phases.push_back(phase);
}

void BuildTimeline::endPhase()
{
    std::lock_guard lock(m_Mutex);
    if (m_Phases.empty())
        return;
    m_Phases.back().end = Clock::now();
    m_Phases.back().cpuEnd = processCpuSeconds();
}

void BuildTimeline::noteHeldBytes(std::uint64_t bytes)
{
    std::lock_guard lock(m_Mutex);
    m_PeakHeldBytes = std::max(m_PeakHeldBytes, bytes);
}

std::string BuildTimeline::report() const
{
    std::lock_guard lock(m_Mutex);
    std::string out;
    char line[256];
    out += "timeline of the archive\n";
    for (const Phase &phase : m_Phases) {
        const double wall = secondsOf(phase.end - phase.start);
        const double cpu = phase.cpuEnd - phase.cpuStart;
        std::snprintf(line, sizeof line, "phase %s: wall %.2f s, cpu %.2f s (cpu/wall %.2f)\n",
                      phase.name.c_str(), wall, cpu, wall > 0 ? cpu / wall : 0.0);
        out += line;
    }
    std::snprintf(line, sizeof line, "blocks held in memory at most: %.1f MB\n",
                  double(m_PeakHeldBytes) / 1e6);
    out += line;
    std::snprintf(line, sizeof line, "%-14s %9s %9s %9s %9s %9s %7s %10s\n", "lane", "reading",
                  "crc", "encoding", "writing", "waiting", "pieces", "MB in");
    out += line;
    for (const auto &lane : m_Lanes) {
        std::snprintf(line, sizeof line, "%-14s", lane->name.c_str());
        out += line;
        for (int a = 0; a < ActivityCount; ++a) {
            std::snprintf(line, sizeof line, " %8.2fs", secondsOf(lane->time[a]));
            out += line;
        }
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
                    const Clock::time_point from = phase.start + length * s / Slices;
                    const Clock::time_point to = phase.start + length * (s + 1) / Slices;
                    const Clock::time_point a = std::max(from, span.start);
                    const Clock::time_point b = std::min(to, span.end);
                    if (b > a)
                        busy[s] += secondsOf(b - a) / secondsOf(to - from);
                }
            }
        if (!any)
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
