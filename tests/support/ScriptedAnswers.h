#pragma once

#include "support/RecordingInteraction.h"

#include <deque>
#include <functional>

namespace pm::test {

// Keeps every text as RecordingInteraction does and answers the yes/no
// questions from a script, oldest first; past its end the default answer.
class ScriptedAnswers : public RecordingInteraction
{
public:
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) override
    {
        RecordingInteraction::askYesNo(text, caption, defaultAnswer);
        if (answers.empty())
            return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void stayResponsive() override
    {
        RecordingInteraction::stayResponsive();
        if (onResponsive)
            onResponsive();
    }

    std::deque<bool> answers;
    // Runs at every pump (a widget test lets the windows work here).
    std::function<void()> onResponsive;
};

} // namespace pm::test
