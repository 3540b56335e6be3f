#pragma once

#include "builder/pipeline/BuildWindows.h"
#include "builder/pipeline/CSetupBuilderBase.h"

#include <cstdint>
#include <string>

// The building page of the publish wizard: besides the log it keeps every
// warning and error with the line logged before it, and the summary.
class CSetupBuilderWizard : public CSetupBuilderBase
{
public:
    explicit CSetupBuilderWizard(bool reportStatus) : CSetupBuilderBase(reportStatus) {}

    void Warning(std::string_view text, int code) override;
    void Error(std::string_view text, int code) override;
    bool IsCancelled() override;
    void PumpMessages() override;
    void SetProgressRange(int steps) override;
    void StepProgress() override;
    void AddSummaryLine(std::string_view line) override;

    // Set by the wizard page before Build; not owned.
    pm::BuildLogWindow *m_LogWindow = nullptr;
    pm::BuildProgressWindow *m_ProgressWindow = nullptr;
    const std::int32_t *m_CancelFlag = nullptr;

    std::string m_WarningsText;
    std::string m_ErrorsText;
    std::string m_LastLine;
    std::string m_SummaryText;

protected:
    void WriteLine(std::string_view line) override;
};
