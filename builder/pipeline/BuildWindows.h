#pragma once

#include <string_view>

namespace pm {

// The windows an interactive or publish-wizard build writes to; the desktop
// program implements them. A window may be gone (closed) while the build runs.
class BuildLogWindow
{
public:
    virtual ~BuildLogWindow() = default;
    virtual bool Exists() const = 0;
    // Appends the line and lets pending messages through.
    virtual void AppendLine(std::string_view line) = 0;
};

class BuildProgressWindow
{
public:
    virtual ~BuildProgressWindow() = default;
    virtual bool Exists() const = 0;
    // Range 0 to `maximum`, position 0, step 1.
    virtual void SetRange(int maximum) = 0;
    virtual void StepIt() = 0;
};

} // namespace pm
