#pragma once

#include "project/files/CSetupFileData.h"
#include "project/settings/CSetupDependency.h"

#include <string>
#include <vector>

namespace pm {

class BuildReporter;
class BuildTimeline;

// What the archive initialisation hands to the compressor and to the setup
// executable's writer: the build's temporary folder and files, the lists of
// the build copy (referred to, never owned) and the build's reporter.
struct SetupArchiveInputs
{
    std::string archivePath;
    // Without a trailing path separator.
    std::string tempFolder;
    CSetupFileDataList *fileList = nullptr;
    CSetupDependencyList *dependencyList = nullptr;
    // Host paths of the converted images of the setup.
    const std::vector<std::string> *imageList = nullptr;
    const std::vector<std::string> *primerList = nullptr;
    std::string iconPath;
    std::string configFilePath;
    std::string launcherPath;
    std::string enginePath;
    std::string luaRuntimePath;
    // Lines, warnings, errors, progress and the cancel question (not owned).
    BuildReporter *reporter = nullptr;
    // Where the time goes, when PELLMOOR_TIMELINE asks (not owned).
    BuildTimeline *timeline = nullptr;
};

// Pumps the reporter's messages and asks whether the build was cancelled:
// false when it was, with "Build cancelled by user" reported and `result`
// set to its code unless an error is pending already.
bool pumpAndPoll(BuildReporter &reporter, int &result);
// BuildReporter::StopAsked of the reporter, when there is one.
bool stopAsked(BuildReporter *reporter);

} // namespace pm
