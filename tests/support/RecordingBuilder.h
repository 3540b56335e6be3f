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

// The engine's tests' builder: it keeps its lines, counts pumps and progress
// steps, and reports a cancel when told to, or once it has pumped a given
// number of times. Its own build copy is open to the test (Context()).
class RecordingBuilder : public CSetupBuilderBase
{
public:
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    void PumpMessages() override { ++pumps; }
    bool IsCancelled() override
    {
        return cancelled || (cancelAfterPumps >= 0 && pumps > cancelAfterPumps);
    }
    void StepProgress() override { ++progressSteps; }

    std::vector<std::string> messages() const { return warningsAndErrors(lines); }

    std::vector<std::string> lines;
    int pumps = 0;
    int progressSteps = 0;
    int cancelAfterPumps = -1;
    bool cancelled = false;
};

} // namespace pm::test
