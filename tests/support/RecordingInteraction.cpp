/*
 * Stores what it is told for a test to inspect and answers without waiting for a user.
 */
#include "support/RecordingInteraction.h"

namespace pm {

void RecordingInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    messages.push_back({std::string(text), std::string(caption), icon});
}

bool RecordingInteraction::askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer)
{
    questions.push_back({std::string(text), std::string(caption), MessageIcon::Question});
    return defaultAnswer;
}

HostPath RecordingInteraction::chooseFile(std::string_view, const HostPath &, std::string_view,
                                          bool)
{
    return {};
}

void RecordingInteraction::setProgress(std::string_view text, std::int64_t, std::int64_t)
{
    // Only a repeat of the last text is dropped: A, A, B, A leaves A, B, A.
    if (progressTexts.empty() || progressTexts.back() != text)
        progressTexts.emplace_back(text);
}

bool RecordingInteraction::isCancelled()
{
    // With cancelAfterPolls at 2, polls 0 and 1 answer false and the third answers true.
    const int poll = cancelPolls++;
    return cancelAfterPolls >= 0 && poll >= cancelAfterPolls;
}

} // namespace pm
