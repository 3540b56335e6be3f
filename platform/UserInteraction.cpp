#include "platform/UserInteraction.h"

#include <cstdio>

namespace pm {

namespace {

UserInteraction *g_current = nullptr;

HeadlessInteraction &headless()
{
    static HeadlessInteraction instance;
    return instance;
}

const char *iconWord(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return "info";
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::None:
        break;
    }
    return "message";
}

} // namespace

UserInteraction &userInteraction()
{
    return g_current ? *g_current : headless();
}

void setUserInteraction(UserInteraction *interaction)
{
    g_current = interaction;
}

void HeadlessInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    if (!m_quiet)
        std::fprintf(stderr, "%s (%.*s): %.*s\n", iconWord(icon), static_cast<int>(caption.size()),
                     caption.data(), static_cast<int>(text.size()), text.data());
}

bool HeadlessInteraction::askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer)
{
    if (!m_quiet)
        std::fprintf(stderr, "question (%.*s): %.*s -> %s\n", static_cast<int>(caption.size()),
                     caption.data(), static_cast<int>(text.size()), text.data(),
                     defaultAnswer ? "yes" : "no");
    return defaultAnswer;
}

std::string HeadlessInteraction::chooseFile(std::string_view, std::string_view, std::string_view, bool)
{
    return {};
}

void HeadlessInteraction::setProgress(std::string_view, std::int64_t, std::int64_t) {}

void RecordingInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    messages.push_back({std::string(text), std::string(caption), icon});
}

bool RecordingInteraction::askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer)
{
    questions.push_back({std::string(text), std::string(caption), MessageIcon::Question});
    return defaultAnswer;
}

std::string RecordingInteraction::chooseFile(std::string_view, std::string_view, std::string_view, bool)
{
    return {};
}

void RecordingInteraction::setProgress(std::string_view text, std::int64_t, std::int64_t)
{
    if (progressTexts.empty() || progressTexts.back() != text)
        progressTexts.emplace_back(text);
}

bool RecordingInteraction::isCancelled()
{
    const int poll = cancelPolls++;
    return cancelAfterPolls >= 0 && poll >= cancelAfterPolls;
}

ScopedUserInteraction::ScopedUserInteraction(UserInteraction &interaction)
    : m_previous(g_current)
{
    g_current = &interaction;
}

ScopedUserInteraction::~ScopedUserInteraction()
{
    g_current = m_previous;
}

} // namespace pm
