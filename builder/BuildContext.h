#pragma once

#include "builder/SetupNames.h"
#include "platform/HeldFolder.h"
#include "platform/Paths.h"

#include "project/content/ProjectContent.h"

#include "foundation/fonts/CBWTTFManager.h"
#include "platform/Clock.h"
#include "project/build/CBuildConfig.h"
#include "project/resources/CImageInfoList.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/plugins/CActionPluginInfo.h"
#include "project/settings/CPrimerFile.h"
#include "project/variables/CDTSessionVarMgr.h"
#include "project/screens/languages/CPMRLanguageFile.h"

#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDirectoryManager;
class CSetupArchiveWriter;

namespace pm {

// What a build takes from the designer besides the project, resolved to
// values when the program makes the build's input: nothing in it reaches
// back to the designer while the build runs.
struct BuildWorkspace
{
    // Faces no setup carries, from the preferences.
    std::vector<std::string> preferenceExcludedFonts;
    // From the designer's preferences: a host path as it stands.
    std::string tempFilesFolder;
    bool noUpx = false;
    bool suppressStampErrors = false;
    // The project file's host path (empty for a project never saved) and the
    // program's folder.
    HostPath projectPath;
    std::string programFolder;
    // The project's privilege level, which the build copy does not carry;
    // none: the copy's.
    std::optional<std::int32_t> privilegeLevel;
    // The unattended run's "/CONST:" file; "" in the designer.
    HostPath unattendedConstantsFile;
    // The project's session variables and the design-time constants of the
    // chosen configuration; null without a project.
    std::unique_ptr<CSessionVariableManager> sessionVariables;
    std::unique_ptr<CBuiltInConstExpander> designConstants;
    // Copies of the plugins installed with the designer; none: no plugin is
    // found. The folder they were found in, to tell why one is not there.
    CActionPluginList installedPlugins;
    HostPath pluginsFolder;
    // The project's theme, for a build of a project: the style the build
    // copy's screens take (but those that override it) and the folder where
    // the screens' images are looked for first; both none when the project's
    // theme is not found.
    struct ProjectTheme
    {
        std::optional<CStyleData> style;
        std::optional<HostPath> folder;
    };
    std::optional<ProjectTheme> projectTheme;
    // The host folders themes are found in (CPMRThemeManager::ThemeFolders):
    // a screen's image name that begins with one keeps it as it stands.
    std::vector<HostPath> themeFolders;
    // Refreshes an entry from its file on this machine (size, times, version)
    // with the preferences of the build's start; empty: size and times only.
    // `known`: what stat found at the file already, when the build looked.
    std::function<bool(CSetupFileData &entry, const HostPath &file, const struct stat *known)>
        readFileVersionInfo;

    // The installed plugin under that relative path; null when there is none.
    const CActionPluginInfo *FindInstalledPlugin(std::string_view relativePath) const;
    // The file of the project theme's folder a screen's image name stands
    // for (CPMRThemeManager::FindThemeFile); none when the folder holds none
    // or the screen overrides the theme.
    std::optional<HostPath> ThemeFile(std::string_view name, int overrideProjectTheme) const;
};

// Everything a build reads: the project copy, the chosen configuration's copy
// and the workspace's values. The program makes it before the build starts;
// the build owns it and reads nothing else of the designer.
struct BuildInput
{
    // The project's binary image, which the build loads as its copy; none:
    // the image could not be made.
    std::optional<std::string> projectImage;
    // The build's copy of the chosen configuration; null: none was chosen.
    std::unique_ptr<CBuildConfig> configuration;
    BuildWorkspace workspace;
};

// What the build works with besides the project: the workspace's values of
// its input, and what the caller of the builder sets.
struct BuildEnvironment : BuildWorkspace
{
    // Faces no setup carries besides the preferences' (the caller's).
    std::vector<std::string> excludedFonts;
    // The program's folders (data files); none: the ones in use.
    const CDirectoryManager *folders = nullptr;
    // The clock of the time lines and of the setup's build time.
    const Clock *clock = &systemClock();
    // What the build's total time is measured with; none: `clock`. A
    // reproducible build fixes `clock` and measures with one that moves.
    const Clock *elapsedClock = nullptr;
    // No file time the setup records is later than this (a reproducible
    // build's SOURCE_DATE_EPOCH); none: the times as the files have them.
    std::optional<std::int64_t> latestFileTime;
    // What waits between attempts at the setup-size field (milliseconds);
    // none: the thread sleeps.
    std::function<void(int)> retryWait;
};

// The resolver of a build's sources for the project and program folders and
// the theme folders of `environment`: its base folder is the project file's,
// where a relative path of the project starts (a project never saved has
// none).
StoredPathResolver buildSourcePaths(const BuildWorkspace &environment);
StoredPathResolver buildSourcePaths(const HostPath &projectPath, const HostPath &programFolder);
// A path the project names, its constants expanded, as the host path the
// build reads or writes (StoredPathResolver::locate): one without "\" is in
// host form already and keeps its names as written (the log names it so),
// below the project's folder when relative; one with "\" is resolved by
// `paths`. A host path (a folder of the system, a scanned file, a path the
// build already resolved) never comes here: it is read as it stands.
HostPath resolveBuildPath(const StoredPathResolver &paths, const StoredPath &expanded);

// A copy of the configuration as the project file's binary image holds it.
std::unique_ptr<CBuildConfig> copyConfiguration(const CBuildConfig &chosen);

// A text file a screen loads, carried as a primer file: its record in the
// build copy, the file read on this machine, and the message of the build
// copy that names it in the setup (none when the message keeps its text).
// The record and the message follow the name the file takes in the setup.
struct ScrollingTextFile
{
    CPrimerFile *record = nullptr;
    HostPath source;
    std::string *message = nullptr;
};

// What the steps make for the setup.
struct BuildOutputs
{
    // The names the setup finds its files by, and the files of its header
    // part besides its own (the primer files, the screens' text files, the
    // action plugins and their support files) under those names.
    SetupNames names;
    // The screens' text files, from their gathering until they are named in
    // the setup.
    std::vector<ScrollingTextFile> scrollingTexts;
    // Names (without folder) of the setup and of each segment, in the order
    // written.
    std::vector<std::string> createdFiles;
    // The folder the setup is written to, as the build found and held it
    // (every link on the way followed); empty until then.
    std::string outputFolder;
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
    // The build copy: read from the binary image of the build's input,
    // changed by the steps at will.
    ProjectContent project;
    // The configuration the steps use: the build's own copy of the chosen
    // one, which the design-time constants change; none: the steps that need
    // one answer so. A caller running single steps may point it elsewhere.
    CBuildConfig *config = nullptr;
    std::unique_ptr<CBuildConfig> configCopy;
    BuildEnvironment environment;
    BuildOutputs outputs;
    // The design-time constants of the configuration and the built-in ones,
    // as the steps last filled them.
    CBuiltInConstExpander designTimeConstants;
    // The archive writer and the temporary build folder of the build that
    // runs (the builder makes both for one build); null and empty outside
    // one. A caller running single steps sets them.
    CSetupArchiveWriter *writer = nullptr;
    std::string tempFolder;
    // The temporary build folder held open by the builder: the steps make,
    // open and remove its files through it. Closed outside a build; a
    // caller running single steps with a folder of its own leaves it so,
    // and the steps walk `tempFolder` instead.
    HeldFolder tempHeld;
    // Where the files the project names lie on this machine: the project's
    // folder ("#PROJECTFILEDIR#", and the start of every relative path) and
    // the program's ("#PMRDIR#") as they stand, whatever their names hold.
    // The builder sets it as a build starts; a caller running single steps
    // may set its own.
    StoredPathResolver sourcePaths;

    // Whether the configuration's files and folders (output folder,
    // programs, signing files, icon) are host paths: the build resolves them
    // once, where it expands the design-time constants.
    bool configurationResolved = false;

    // The host path of a source the project names, its constants expanded:
    // each source is resolved once, where the build expands its constants.
    // A relative path starts at the project's folder.
    HostPath SourcePath(const StoredPath &expanded) const;

    // Empties the project copy, the images, the message tables and the
    // design-time constants; the fonts and the lists of files stay as they
    // are, but no longer follow into the copy.
    void Clear();
    // Makes `config` a copy of `chosen` (none: no configuration); the
    // chosen one is never written by the build.
    void UseConfiguration(const CBuildConfig *chosen);
};

} // namespace pm
