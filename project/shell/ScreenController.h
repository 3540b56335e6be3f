#pragma once

#include "platform/Replaceable.h"

#include <memory>
#include <string_view>
#include <vector>

class CPMRScreenBase;

// Runs the preview of a list of screens in a window of its own and returns
// when that window closes. Without windows there is nothing to show: Run
// returns at once.
class CScreenController
{
public:
    virtual ~CScreenController() = default;
    virtual void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
                     std::string_view startScreen)
    {
        (void)screens;
        (void)startScreen;
    }
};

// The default shows nothing; the designer installs its preview for the run.
template <>
CScreenController &pm::defaultService<CScreenController>();

namespace pm {

// The preview every page runs its screens in (CDesignDoc::PreviewScreen).
CScreenController &screenController();

using ScopedScreenController = ScopedOverride<CScreenController>;

} // namespace pm
