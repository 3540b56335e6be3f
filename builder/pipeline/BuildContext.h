#pragma once

#include "document/ProjectContent.h"

#include "foundation/fonts/CBWTTFManager.h"
#include "platform/Clock.h"
#include "project/build/CBuildConfig.h"
#include "project/resources/CImageInfoList.h"
#include "project/variables/CDTSessionVarMgr.h"
#include "screens/model/languages/CPMRLanguageFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CActionPluginManager;
class CDesignDoc;
class CDirectoryManager;

namespace pm {

// What the build takes from the designer besides the project, as it was when
// the build started. A build without a project has the defaults.
struct BuildEnvironment
{
    // Faces no setup carries: the preferences' and any the caller adds.
    std::vector<std::string> preferenceExcludedFonts;
    std::vector<std::string> excludedFonts;
    // From the designer's preferences.
    std::string tempFilesFolder;
    bool noUpx = false;
    bool suppressStampErrors = false;
    // The project file's host path ("" for a project never saved) and the
    // program's folder.
    std::string projectPath;
    std::string programFolder;
    // The program's folders (data files); none: the ones in use.
    const CDirectoryManager *folders = nullptr;
    // The project's privilege level, which the build copy does not carry;
    // none: the copy's.
    std::optional<std::int32_t> privilegeLevel;
    // The unattended run's "/CONST:" file; "" in the designer.
    std::string unattendedConstantsFile;
    // The project's session variables and the designer's design-time
    // constants; null without a project.
    std::unique_ptr<CSessionVariableManager> sessionVariables;
    std::unique_ptr<CBuiltInConstExpander> designConstants;
    // The plugins installed with the designer; none: no plugin is found.
    const CActionPluginManager *installedPlugins = nullptr;
    // The clock of the time lines and of the setup's build time.
    const Clock *clock = &systemClock();
    // No file time the setup records is later than this (a reproducible
    // build's SOURCE_DATE_EPOCH); none: the times as the files have them.
    std::optional<std::int64_t> latestFileTime;

    // What the build asks of the project while it runs; each is empty
    // without a project. The screens take the project's theme before the
    // copy is made.
    std::function<void()> applyProjectTheme;
    std::function<bool(ProjectContent &copy)> copyProject;
    // Refreshes an entry from its source file (size, times, version).
    std::function<bool(CSetupFileData &entry)> readFileVersionInfo;
    // A screen image's name as the project's theme folder has it.
    std::function<std::string(std::string_view name, int overrideProjectTheme)> themeFilePath;
    // True once the designer's Stop Build ended the build.
    std::function<bool()> stopRequested;

    // Back to a build without a project; what the caller set stays.
    void ForgetProject();
};

// Takes what a build needs of the project `document` into `environment`:
// the preferences, folders, privilege level, session variables and design-
// time constants as they are now, and the calls above.
void takeDocumentEnvironment(CDesignDoc &document, BuildEnvironment &environment);

// What the steps make for the setup.
struct BuildOutputs
{
    // Full paths of the primer files, action plugins and their support files
    // that go into the setup's header part.
    std::vector<std::string> headerFiles;
    // Names (without folder) of the setup and of each segment, in the order
    // written.
    std::vector<std::string> createdFiles;
    // Host paths of the converted image files, which the writer adds to the
    // setup's header files.
    std::vector<std::string> convertedImages;
    // The images the screens and background windows show.
    CImageInfoList images;
    // The fonts the setup carries.
    CBWTTFManager fonts;
    // The setup's message tables, the default language first.
    CPMRLanguageFileList setupLanguages;
};

// Everything one build works on: its own copy of the project, the chosen
// configuration, what it takes from the designer, and what it makes.
struct BuildContext
{
    // The build copy: read from the document's binary image, changed by the
    // steps at will.
    ProjectContent project;
    // The configuration the steps use: the build's own copy of the chosen
    // one, which the design-time constants change; none: the steps that need
    // one answer so. A caller running single steps may point it elsewhere.
    CBuildConfig *config = nullptr;
    std::unique_ptr<CBuildConfig> configCopy;
    BuildEnvironment environment;
    BuildOutputs outputs;

    // Empties the project copy, the images and the message tables; the fonts
    // and the lists of files stay as they are.
    void Clear();
    // Makes `config` a copy of `chosen` (none: no configuration); the
    // chosen one is never written by the build.
    void UseConfiguration(const CBuildConfig *chosen);
};

} // namespace pm
