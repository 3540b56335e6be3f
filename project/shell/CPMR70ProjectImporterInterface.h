#pragma once

#include "project/shell/CProjectImporterInterface.h"

#include <cstdint>

namespace pm {
class OutputSink;
}

// The program's side of one import: every text goes to the Output pane as one
// line, errors and warnings are counted with "ERROR: " and "WARNING: " in
// front, and IsCancelled lets the windows work (pm::userInteraction()) before
// it asks whether the author stopped the import. Once stopped, it stays so.
class CPMR70ProjectImporterInterface : public CProjectImporterInterface
{
public:
    explicit CPMR70ProjectImporterInterface(pm::OutputSink &output) : m_output(output) {}

    void Message(const std::string &text) override;
    void Error(const std::string &text) override;
    void Warning(const std::string &text) override;
    int IsCancelled() override;

    std::int32_t m_ErrorCount = 0;
    std::int32_t m_WarningCount = 0;
    std::int32_t m_Cancelled = 0;

private:
    pm::OutputSink &m_output;
};
