#pragma once

#include "builder/SetupNames.h"
#include "platform/HeldFiles.h"
#include "platform/HeldFolder.h"
#include "platform/Status.h"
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
    // The temporary folder held open (the build's own, handed over by the
    // build, or walked from its path when it was set), through which the
    // files of the folder are made, opened and removed; closed when the
    // folder could not be reached when it was set.
    HeldFolder tempHeld;
    CSetupFileDataList *fileList = nullptr;
    CSetupDependencyList *dependencyList = nullptr;
    // Host paths of the converted images of the setup.
    const std::vector<std::string> *imageList = nullptr;
    // The register of the setup's names, with the header files besides the
    // setup's own (primer files, the screens' text files, plugins and their
    // support files) under their names; the dependency modules' support files
    // are registered in it as they are measured.
    SetupNames *names = nullptr;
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

// The folder holding the temporary file `path` and the file's name in it:
// the temporary folder held when `path` is one of its files, else the
// path's folder walked from its first name and held in `own`. Fails as
// HeldFolder::open does.
Status tempFileFolder(const SetupArchiveInputs &inputs, const std::string &path, HeldFolder &own,
                      const HeldFolder *&folder, std::string &name);
// Opens the temporary file `path` through its folder held, as `writing`
// says (a link at its name is never opened); `fd` -1 on failure, the
// status's code the error number (errno too).
Status openTempFile(const SetupArchiveInputs &inputs, const std::string &path,
                    FileWriting writing, int &fd);
// Makes the temporary file `path` through its folder held: a new file of this
// user's alone (0600), never one that is there, open as `writing` says.
Status createTempFile(const SetupArchiveInputs &inputs, const std::string &path,
                      FileWriting writing, int &fd);
// Removes the temporary file `path` (a link itself, never what it leads to)
// through its folder held; what is not there is no failure.
void removeTempFile(const SetupArchiveInputs &inputs, const std::string &path);

// Pumps the reporter's messages and asks whether the build was cancelled:
// false when it was, with "Build cancelled by user" reported and `result`
// set to its code unless an error is pending already.
bool pumpAndPoll(BuildReporter &reporter, int &result);
// BuildReporter::StopAsked of the reporter, when there is one.
bool stopAsked(BuildReporter *reporter);

} // namespace pm
