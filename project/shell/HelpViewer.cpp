#include "project/shell/HelpViewer.h"

namespace pm {

namespace {

// Without windows no page can be shown: every show reports failure.
class NoHelpViewer final : public HelpViewer
{
public:
    bool ShowHelpPage(std::string_view, std::string_view) override { return false; }
};

} // namespace

template <>
HelpViewer &defaultService<HelpViewer>()
{
    static NoHelpViewer none;
    return none;
}

HelpViewer &helpViewer()
{
    return Replaceable<HelpViewer>::current();
}

} // namespace pm
