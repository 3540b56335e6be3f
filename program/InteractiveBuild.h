#pragma once

#include "platform/Paths.h"

#include <functional>
#include <string>
#include <string_view>

class CBuildConfig;
class CBuildConfigManager;
class CDesignDoc;
class CSetupBuilderGUI;
struct CPMR7BuildSettings;

namespace pm {

class BuildLogWindow;

// What the Build command needs of the main window.
class BuildCommandWindows
{
public:
    virtual ~BuildCommandWindows() = default;
    // Opens the Output pane when it is closed or hidden.
    virtual void ShowOutputPane() = 0;
    // The Output pane's log; null while there is none.
    virtual BuildLogWindow *OutputLog() = 0;
    // Empties the Output pane and makes it read-only.
    virtual void ClearOutput() = 0;
    // Replaces the Output pane's text (the collected log).
    virtual void SetOutputText(std::string_view text) = 0;
    // The configuration the author chooses, preselecting `lastName`; null
    // when the choice was cancelled.
    virtual CBuildConfig *SelectBuildConfiguration(CBuildConfigManager &configurations,
                                                   std::string_view lastName) = 0;
};

// The row the configuration dialog preselects: the last configuration whose
// name equals `name` without regard to case, else the first (0).
int preselectedConfiguration(const CBuildConfigManager &configurations, std::string_view name);

// Runs the build itself; the program's runs CSetupBuilderBase::Build, a test's
// may script the lines and the pumping.
using BuildRunner = std::function<int(CSetupBuilderGUI &builder, CPMR7BuildSettings &settings)>;

// The path of the configuration's setup: its output folder and file name with
// the design-time constants loaded for it expanded, as a host path.
HostPath interactiveOutputPath(CDesignDoc &document, const CBuildConfig &config);

// The Build command of the main window without the publish wizard: confirms,
// chooses the configuration, checks the output file and the project's size,
// autosaves and builds with the Output pane. The document's building flag is
// set for the whole command and cleared on every way out. Returns the build's
// result, or -1 when no build ran (a build already running, a No, a cancelled
// choice, no configuration).
int runInteractiveBuild(CDesignDoc &document, BuildCommandWindows &windows,
                        const BuildRunner &runner = {});

} // namespace pm
