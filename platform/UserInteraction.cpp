/*
 * Supplies the answerer used when no other is installed: one that needs no display and never
 * waits. Callers reach the current answerer through userInteraction(), and the headless one prints
 * messages and questions to standard error unless it is quiet.
 */
#include "platform/UserInteraction.h"

#include <cstdio>

namespace pm {

namespace {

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

template <>
UserInteraction &defaultService<UserInteraction>()
{
    // Made on the first call and shared by all later ones.
    static HeadlessInteraction headless;
    return headless;
}

UserInteraction &userInteraction()
{
    return Replaceable<UserInteraction>::current();
}

void HeadlessInteraction::showMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    // The views need not end in a null character, so "%.*s" takes each length, which printf
    // expects as an int.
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
    // Quiet or not, the answer is the same. The base class's askOkCancel arrives here with false,
    // so it yields Cancel.
    return defaultAnswer;
}

HostPath HeadlessInteraction::chooseFile(std::string_view, const HostPath &, std::string_view, bool)
{
    return {};
}

void HeadlessInteraction::setProgress(std::string_view, std::int64_t, std::int64_t) {}

} // namespace pm
