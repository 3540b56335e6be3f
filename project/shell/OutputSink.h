#pragma once

#include <string_view>

namespace pm {

// Where long work that the author started (a project report, an import) tells
// what it does: the designer's Output pane, a test's list, the log of an
// unattended run. Each call is one line; nothing waits for the windows.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    virtual void AddLine(std::string_view line) = 0;
    // Shows the pane and empties it before a new piece of work writes to it;
    // a sink without a pane does nothing.
    virtual void ShowAndClear() {}
};

// Drops every line.
class NullOutputSink final : public OutputSink
{
public:
    void AddLine(std::string_view) override {}
};

} // namespace pm
