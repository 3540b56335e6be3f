#pragma once

#include "builder/pipeline/BuildWindows.h"
#include "builder/pipeline/CSetupBuilderBase.h"

#include <cstdint>
#include <string>

// The building page of the publish wizard: besides the log it keeps every
// warning and error under the line logged before it (written once for the
// warnings or errors that follow it one after the other), and the summary.
class CSetupBuilderWizard : public CSetupBuilderBase
{
public:
    explicit CSetupBuilderWizard(bool reportStatus) : CSetupBuilderBase(reportStatus) {}

    void AddLine(std::string_view line) override;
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

private:
    // Appends an entry to `text` under the line logged before it, unless
    // that line already heads the entry before it.
    void AddEntry(std::string &text, std::uint64_t &headed, const std::string &heading,
                  std::string_view entry);

    // Ordinary lines logged so far; the warnings and errors texts each note
    // the count at which their last heading was written.
    std::uint64_t m_OrdinaryLines = 0;
    std::uint64_t m_WarningsHeaded = UINT64_MAX;
    std::uint64_t m_ErrorsHeaded = UINT64_MAX;
    bool m_InEntry = false;
};
