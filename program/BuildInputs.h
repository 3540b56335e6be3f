#pragma once

#include "builder/BuildContext.h"

class CBuildConfig;
class CDesignDoc;
class CSetupBuilderBase;

namespace pm {

// The input of a build of `document` with the configuration `chosen` (null:
// none): the project's binary image (made now, so the screens store no
// editor state while the document's building flag is set), a copy of the
// configuration, the design-time constants and session variables as they are
// now, the preferences, folders and privilege level, copies of the installed
// plugins, the project's theme, and the reader of the files' facts with the
// constants of this moment. Nothing in it reaches back to the document.
BuildInput makeBuildInput(CDesignDoc &document, const CBuildConfig *chosen);

// A path of a build of `document`, its constants expanded (the output folder),
// as the build will take it: the project's and the program's folders kept as
// they stand, a relative path left relative.
HostPath buildOutputPath(const CDesignDoc &document, const StoredPath &expanded);

// While it lives, `builder` is the build the Stop Build command reaches.
class RunningBuild
{
public:
    explicit RunningBuild(CSetupBuilderBase &builder);
    ~RunningBuild();
    RunningBuild(const RunningBuild &) = delete;
    RunningBuild &operator=(const RunningBuild &) = delete;

private:
    CSetupBuilderBase *m_previous;
};

// Sets the stop flag of the running build; false when no build runs.
bool stopRunningBuild();

} // namespace pm
