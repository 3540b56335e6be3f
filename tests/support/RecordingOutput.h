#pragma once

#include "project/shell/OutputSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// Keeps the lines written to the Output pane, and how often it was cleared.
class RecordingOutput final : public OutputSink
{
public:
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    void ShowAndClear() override
    {
        lines.clear();
        ++clears;
    }

    std::vector<std::string> lines;
    int clears = 0;
};

} // namespace pm::test
