#pragma once

#include "platform/Replaceable.h"

#include <string_view>

namespace pm {

// What the help window shows in place of a page when a topic key asked for
// has none (CPMRHelpTopicDisplayer::ShowTopic).
inline constexpr std::string_view kNoHelpForTopic = "No help is available for this topic.";

// The window that shows one page of the help. The desktop program installs
// its help window for the run; without windows nothing is shown.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // `helpFilePath` is the help file (the data folder's "Docs\pmrhelp.chm"),
    // `pagePath` the page inside it as the topic map writes it. True when a
    // window shows the page.
    virtual bool ShowHelpPage(std::string_view helpFilePath, std::string_view pagePath) = 0;
    // Shows `message` in place of a page: a topic key was asked for that has
    // no page, so the window says so rather than showing nothing.
    virtual void ShowHelpMessage(std::string_view helpFilePath, std::string_view message)
    {
        (void)helpFilePath;
        (void)message;
    }
};

// The viewer the help displayer talks to; one that shows nothing unless a
// scope installed another.
HelpViewer &helpViewer();

template <>
HelpViewer &defaultService<HelpViewer>();

using ScopedHelpViewer = ScopedOverride<HelpViewer>;

} // namespace pm
