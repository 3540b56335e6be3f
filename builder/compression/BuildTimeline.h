#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pm {

// Where the wall time of the archive goes: the build thread and every encoder
// add up their time reading, computing CRCs, encoding, writing and waiting,
// and each piece an encoder worked on is kept as a span, so that the report
// shows how many encoders were busy from the first file to the last. Off
// unless PELLMOOR_TIMELINE names a file, to which the report is appended when
// the timeline ends. Each lane is written by its own thread only.
class BuildTimeline
{
public:
    using Clock = std::chrono::steady_clock;

    enum Activity { Reading, Crc, Encoding, Writing, Waiting, ActivityCount };

    struct Span
    {
        Clock::time_point start;
        Clock::time_point end;
    };

    struct Lane
    {
        std::string name;
        std::array<Clock::duration, ActivityCount> time{};
        std::vector<Span> spans;
        std::uint64_t pieces = 0;
        std::uint64_t bytesIn = 0;
    };

    // The timeline PELLMOOR_TIMELINE asks for; null when it is not set.
    static std::unique_ptr<BuildTimeline> fromEnvironment();

    explicit BuildTimeline(std::string reportPath);
    // Appends the report when anything was recorded.
    ~BuildTimeline();
    BuildTimeline(const BuildTimeline &) = delete;
    BuildTimeline &operator=(const BuildTimeline &) = delete;

    // The build thread's lane.
    Lane &buildThread() { return *m_Lanes.front(); }
    // A lane of its own for one encoder.
    Lane &addLane(const std::string &name);

    // A named stretch of the build ("compress", "output"), with the process's
    // CPU time over it and its share of the timeline's whole wall time.
    void beginPhase(const std::string &name);
    void endPhase();

    // The memory the running encoders use at this moment: their state (what
    // liblzma reports for their options) and their buffers.
    void noteMemory(std::uint64_t bytes);
    // The memory the build may use: `encoders` encoders of `perEncoder`
    // bytes (state and buffers) and `beside` for the rest of the build.
    void setMemoryBudget(int encoders, std::uint64_t perEncoder, std::uint64_t beside);

    // The report as text.
    std::string report() const;

private:
    struct Phase
    {
        std::string name;
        Clock::time_point start;
        Clock::time_point end;
        double cpuStart = 0;
        double cpuEnd = 0;
    };

    std::string m_ReportPath;
    mutable std::mutex m_Mutex;
    std::deque<std::unique_ptr<Lane>> m_Lanes;
    std::vector<Phase> m_Phases;
    Clock::time_point m_Start = Clock::now();
    std::uint64_t m_PeakMemory = 0;
    int m_BudgetEncoders = 0;
    std::uint64_t m_BudgetPerEncoder = 0;
    std::uint64_t m_BudgetBeside = 0;
};

// A phase of the timeline from its making to its end; nothing without one.
class TimelinePhase
{
public:
    TimelinePhase(BuildTimeline *timeline, const std::string &name) : m_Timeline(timeline)
    {
        if (m_Timeline)
            m_Timeline->beginPhase(name);
    }
    ~TimelinePhase()
    {
        if (m_Timeline)
            m_Timeline->endPhase();
    }
    TimelinePhase(const TimelinePhase &) = delete;
    TimelinePhase &operator=(const TimelinePhase &) = delete;

private:
    BuildTimeline *m_Timeline;
};

// Adds the time from its making to its end to one activity of a lane; does
// nothing without a lane.
class TimelineScope
{
public:
    TimelineScope(BuildTimeline::Lane *lane, BuildTimeline::Activity activity)
        : m_Lane(lane), m_Activity(activity)
    {
        if (m_Lane)
            m_Start = BuildTimeline::Clock::now();
    }
    ~TimelineScope()
    {
        if (m_Lane)
            m_Lane->time[m_Activity] += BuildTimeline::Clock::now() - m_Start;
    }
    TimelineScope(const TimelineScope &) = delete;
    TimelineScope &operator=(const TimelineScope &) = delete;

private:
    BuildTimeline::Lane *m_Lane;
    BuildTimeline::Activity m_Activity;
    BuildTimeline::Clock::time_point m_Start;
};

} // namespace pm
