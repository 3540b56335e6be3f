// The build's steps in the order it runs them.

#include "builder/BuildSteps.h"

namespace pm {

namespace {

// Rows run from top to bottom, so moving one changes what the later steps find. Folder expansion
// puts the found files in the place of their reference, so the list keeps the order it had after
// the ordering steps. It stands ahead of the size and CRC steps so that these meet ordinary file
// entries instead of references. Rows without a third value leave it to BuildStep's default.
constexpr BuildStep kBuildSteps[] = {
    {"read the unattended constants", ReadUnattendedConstantsFile, true},
    {"locate the configuration", LocateBuildConfiguration, true},
    {"exclude files of other configurations", ExcludeFilesNotInBuildConfig, true},
    {"exclude dependency modules of other configurations",
     ExcludeDependencyModulesNotInBuildConfig, true},
    {"run the before-build program", RunBeforeBuildProgram, true},
    {"pre-build checks", PreBuildChecks, true},
    {"verify the archive files", VerifyArchiveFiles, true},
    {"verify the external files", VerifyExternalFiles, true},
    {"order the archive files", OrderArchiveFiles, true},
    {"order the external files", OrderExternalFiles, true},
    {"expand folder references", ExpandFolderReferences, true},
    {"set the progress range", SetArchiveProgressRange, true},
    {"calculate package sizes", CalculatePackageSizes, true},
    {"calculate external files' CRCs", CalculateExternalFileCRCs, true},
    {"exclude global scripts of other configurations", ExcludeGlobalScriptsNotInBuildConfig,
     true},
    {"include global script files", IncludeGlobalScriptFiles, true},
    {"initialise the archive", InitializeArchive, true},
    {"gather primer files", GatherPrimerFiles, true},
    {"include action plugins", IncludeActionPlugins, true},
    {"collect fonts", CollectFonts, true},
    {"build image files", BuildImageFiles, true},
    {"process language modules", ProcessLanguageModules, true},
    {"check the configuration", CheckConfiguration},
    // The writer's own phases time the compression, the header and the output.
    {"compress the archive files", CompressArchiveFiles},
    {"process the While Installing screens", ProcessWhileInstallingScreens},
    {"write bwsetup.dat", WriteSetupConfigFile, true},
    {"create the archive", CreateArchive},
    {"write the archive header", WriteArchiveHeader},
    {"generate the setup executable", GenerateSetupExecutable},
    {"sign the setup", SignSetupWhenAsked},
    {"stop after error lines", StopAfterErrorLines},
    {"commit the setup", CommitSetupFiles, true},
    // The setup is written: a post-build program that fails leaves it.
    {"run the after-build program", RunAfterBuildProgram},
};

} // namespace

// The span owns nothing and points into the table itself. The table has static storage, so a
// caller may keep the span for the whole run, but no row can be changed through it.
std::span<const BuildStep> buildSteps()
{
    // The span takes its length from the array, so a new row needs no count changed here.
    return kBuildSteps;
}

} // namespace pm
