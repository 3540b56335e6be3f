#pragma once

#include "foundation/process/CBWExecute.h"

namespace pm {
class BuildReporter;
}

// Carries the output of a tool the build runs into the build's own log: each
// chunk the runner hands over gives a line for each of its lines (a line
// ended with CR LF is one line), standard output and standard error alike.
// A cancelled build stops the tool at its next output.
class CSetupBuilderReceiver : public CBWExecute::CRedirectReceiver
{
public:
    explicit CSetupBuilderReceiver(pm::BuildReporter *reporter) : m_Reporter(reporter) {}

    bool OnStdout(std::string_view text) override;
    bool OnStderr(std::string_view text) override;
    bool IsCancelled() override;
    void PumpMessages() override;

private:
    pm::BuildReporter *m_Reporter;
};
