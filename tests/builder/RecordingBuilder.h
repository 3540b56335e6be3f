#pragma once

#include "builder/pipeline/CSetupBuilderBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// Only the "Warning ..." and "Error ..." lines of a build's log.
inline std::vector<std::string> warningsAndErrors(const std::vector<std::string> &lines)
{
    std::vector<std::string> result;
    for (const std::string &line : lines)
        if (line.rfind("Warning", 0) == 0 || line.rfind("Error", 0) == 0)
            result.push_back(line);
    return result;
}

// A builder that keeps its lines, counts pumps and progress steps, and can be
// told to report a cancel once it has pumped a given number of times.
class RecordingBuilder final : public CSetupBuilderBase
{
public:
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    void PumpMessages() override { ++pumps; }
    bool IsCancelled() override { return cancelAfterPumps >= 0 && pumps > cancelAfterPumps; }
    void StepProgress() override { ++steps; }

    std::vector<std::string> messages() const { return warningsAndErrors(lines); }

    std::vector<std::string> lines;
    int pumps = 0;
    int steps = 0;
    int cancelAfterPumps = -1;
};

} // namespace pm::test
