#pragma once

#include "builder/pipeline/BuildWindows.h"
#include "builder/pipeline/CSetupBuilderBase.h"

// The Build command of the main window: lines go to the Output pane at once
// when status is reported, else they are collected and shown when the build
// has ended. Stop Build clears the document's building flag.
class CSetupBuilderGUI : public CSetupBuilderBase
{
public:
    explicit CSetupBuilderGUI(bool reportStatus) : CSetupBuilderBase(reportStatus) {}

    bool IsCancelled() override;
    void PumpMessages() override;

    // The Output pane's log; none loses the lines shown at once.
    pm::BuildLogWindow *m_OutputPane = nullptr;

protected:
    void WriteLine(std::string_view line) override;
};
