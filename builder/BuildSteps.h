#pragma once

#include "builder/BuildCodes.h"
#include "builder/BuildContext.h"
#include "builder/BuildReporter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;

namespace pm {

// A step of a build works on the build's context and reports through the
// build's reporter: 0 lets the build go on, any other code ends it.
using BuildStepFunction = int (*)(BuildContext &context, BuildReporter &reporter);

// One step with the name it is known by (what FailedStep gives). A timed
// step is a phase of the build's timeline under its name; the steps that
// record phases of their own are not.
struct BuildStep
{
    const char *name;
    BuildStepFunction run;
    bool timed = false;
};

// Every step of a build, in the order the build runs them, from the
// unattended constants to the program run after the build; the first that
// answers non-zero ends the build.
std::span<const BuildStep> buildSteps();

// Lets the windows breathe and asks whether the build is to stop. True when
// it is; then `result` holds the code the build ends with: the cancel code,
// told once, unless a step already failed with its own.
inline bool CancelCheck(BuildReporter &reporter, int &result)
{
    reporter.PumpMessages();
    if (!reporter.IsCancelled())
        return false;
    if (result == 0) {
        result = build_codes::kBuildCancelled;
        reporter.Error("Build cancelled by user", build_codes::kBuildCancelled);
    }
    return true;
}

// True when the build's configuration is among `configurations` (none
// listed: every configuration).
inline bool IsInConfiguration(const BuildContext &context,
                              const std::vector<std::string> &configurations)
{
    return context.config != nullptr &&
           context.project.m_BuildConfigs.IsInConfig(context.config->m_Name, configurations);
}

// The configuration and the build copy

// The "/CONST:" file of the unattended run into the configuration's constants.
int ReadUnattendedConstantsFile(BuildContext &context, BuildReporter &reporter);
// Tells the configuration and its platform and expands the design-time
// constants in the configuration and the build copy.
int LocateBuildConfiguration(BuildContext &context, BuildReporter &reporter);
// The design-time constants of `config` (and the built-in ones) into the
// context's constants, then expanded in `config` and the build copy. The
// internal pointer code without a configuration.
int ExpandDesignTimeConstants(BuildContext &context, BuildReporter &reporter,
                              CBuildConfig *config);
// Fills the context's design-time constants from `config` and the built-in ones.
void FillBuildConstants(BuildContext &context, const CBuildConfig *config);
int ExcludeFilesNotInBuildConfig(BuildContext &context, BuildReporter &reporter);
int ExcludeDependencyModulesNotInBuildConfig(BuildContext &context, BuildReporter &reporter);
int ExcludeGlobalScriptsNotInBuildConfig(BuildContext &context, BuildReporter &reporter);
// The text of every global script file, and the constant definitions of the
// data folder as the first of them.
int IncludeGlobalScriptFiles(BuildContext &context, BuildReporter &reporter);
// Appends to the constant definitions `script` one "name=ID;" line, in the
// control-identifier constants file's scheme, for each control of the
// project's screens that the script leaves without the constant its screen
// names it by (an item beyond those of the file), in screen order.
void AddProjectControlConstants(ProjectContent &project, std::string &script);
// The internal pointer code, told, when the build has no configuration.
int CheckConfiguration(BuildContext &context, BuildReporter &reporter);
// The folder the setup is written to, with the constants of the build's
// input expanded and no separator at its end; empty without a configuration.
std::string ExpandedOutputFolder(const BuildContext &context);

// The programs of the configuration run before and after the build.
int RunBuildProgram(BuildContext &context, BuildReporter &reporter, bool before);
int RunBeforeBuildProgram(BuildContext &context, BuildReporter &reporter);
int RunAfterBuildProgram(BuildContext &context, BuildReporter &reporter);

// The primer files: the files the scrolling-text controls of every screen
// the setup shows load, then the primer files of the configuration, into the
// header-file list (the register of the setup's names) and the writer.
int GatherPrimerFiles(BuildContext &context, BuildReporter &reporter);
// Adds the files that scrolling-text controls load as primer files, with
// `neededByUninstall` for each, and points the screen's messages at the
// setup's launch folder; the name each file takes there is given when the
// primer files are collected.
void AddScrollingTextPrimerFiles(BuildContext &context, BuildReporter &reporter,
                                 CPMRScreenBase *screen, int neededByUninstall);
// The primer files of the configuration into the header-file list, each
// under its name: a name taken ends the build (the setup's name code), but a
// screen's text file takes a name of its own, its message and record
// following it. The part of GatherPrimerFiles that needs no writer.
int CollectPrimerFiles(BuildContext &context, BuildReporter &reporter);

// The action plugins of the configuration and their support files into the
// header-file list.
int IncludeActionPlugins(BuildContext &context, BuildReporter &reporter);
// The support files named in "<plugin>.deps" beside the plugin, each under
// its name in the header-file list.
int AddPluginSupportFiles(BuildReporter &reporter, const HostPath &plugin,
                          SetupNames &headerFiles);

// A runtime module's files and event scripts merged into the build copy.
int MergeRuntimeModules(BuildContext &context, BuildReporter &reporter,
                        const std::string &runtimeModulePath);
// True when the list already holds the entry's file: full names expanded
// with the configuration's constants, letter case ignored.
bool IsFileInList(BuildContext &context, const CSetupFileDataList &list,
                  const CSetupFileData &entry);

// Preparing the archive

// The writer's paths and lists for the build's temporary folder.
int InitializeArchive(BuildContext &context, BuildReporter &reporter);
// The file on this machine an entry of the build copy's archive list
// (`archive`) or external list stands for.
HostPath EntryFile(const BuildContext &context, const CSetupFileData &entry, bool archive);
// Refreshes an entry from its file with the reader of the build's input
// (size and times only without one); false when the file does not exist.
// `noLink`, when given, tells whether the look found no link on the file's
// way; `looked`, when given, gets how the look at the file went.
bool ReadFileVersionInfo(const BuildContext &context, CSetupFileData &entry,
                         const HostPath &file, bool *noLink = nullptr,
                         Status *looked = nullptr);
// Every file of the list read from the disk; each missing one is told and
// the missing-file code ends the build once all were checked.
int VerifyFiles(BuildContext &context, BuildReporter &reporter, CSetupFileDataList &list,
                bool archive);
int VerifyArchiveFiles(BuildContext &context, BuildReporter &reporter);
int VerifyExternalFiles(BuildContext &context, BuildReporter &reporter);
// The list in install order; equal orders keep their list order.
int OrderFileList(BuildReporter &reporter, CSetupFileDataList &list);
int OrderArchiveFiles(BuildContext &context, BuildReporter &reporter);
int OrderExternalFiles(BuildContext &context, BuildReporter &reporter);
// Puts the entry after the last one whose install order is not greater.
void InsertByInstallOrder(BuildReporter &reporter, CSetupFileDataList &list,
                          std::unique_ptr<CSetupFileData> entry);
// The folder references of both lists expanded; then the files that share
// a destination are told.
int ExpandFolderReferences(BuildContext &context, BuildReporter &reporter);
// Warns of each file of the archive and external lists that installs to a
// target name (as Windows folds it) that an earlier file with the same
// conditions takes, or that the uninstaller's program or configuration file
// or a log takes, and of each shortcut (the file of its name and ".lnk")
// that takes the place of another shortcut of its folder (the uninstall
// shortcut among them) or of a file, naming both; the uninstaller's own
// files at one place too. The same source twice is one file.
void TellSharedDestinations(const BuildContext &context, BuildReporter &reporter);
// Two progress steps for every archive file.
int SetArchiveProgressRange(BuildContext &context, BuildReporter &reporter);
int CalculatePackageSizes(BuildContext &context, BuildReporter &reporter);
int CalculateExternalFileCRCs(BuildContext &context, BuildReporter &reporter);
int ProcessWhileInstallingScreens(BuildContext &context, BuildReporter &reporter);

// The output

// The archive files compressed into the temporary archive with the
// configuration's compression.
int CompressArchiveFiles(BuildContext &context, BuildReporter &reporter);
// Opens the temporary archive; a failure is told.
int CreateArchive(BuildContext &context, BuildReporter &reporter);
// The header part of the temporary archive.
int WriteArchiveHeader(BuildContext &context, BuildReporter &reporter);
// Measures the temporary archive, then writes the setup (see below).
int GenerateSetupExecutable(BuildContext &context, BuildReporter &reporter);
// The output folder and its free space, the segment size (no smaller than
// `minimumSegment`) and the setup's output files.
int WriteSetupExecutable(BuildContext &context, BuildReporter &reporter,
                         std::uint64_t minimumSegment);
// The setup-size field and the signature of the finished setup.
int SignSetup(BuildContext &context, BuildReporter &reporter);
// SignSetup when the configuration signs its setups.
int SignSetupWhenAsked(BuildContext &context, BuildReporter &reporter);
// Ends the build when a step wrote an error line but answered 0: its setup
// never replaces the earlier one.
int StopAfterErrorLines(BuildContext &context, BuildReporter &reporter);
// Puts the setup files in place once the build succeeded; then deletes the
// old segments.
int CommitSetupFiles(BuildContext &context, BuildReporter &reporter);
// Bytes per output file for a segment choice (0: one file); a custom size
// beyond 64 bits stops at the largest value.
std::uint64_t SegmentSizeBytes(std::int32_t mode, std::uint64_t customSize,
                               std::int32_t customUnit);

// The checks, images, fonts and languages of the setup

// The output settings of the configuration, the build programs, the
// languages, the Lua syntax of every event and dependency script and the
// keys of CheckSetupKeys.
int PreBuildChecks(BuildContext &context, BuildReporter &reporter);
// The keys the setup's runtime finds items by, as it reads them (in
// Windows-1252): package IDs, session variables' names, the screens' names
// of each list and the message IDs of each screen's and package's message
// tables. Two items with different keys that are one key there
// are an error naming both; the code of that error once every such pair was
// told, else 0.
int CheckSetupKeys(BuildContext &context, BuildReporter &reporter);
// The same for the names of the collected images (of one kind, case ignored).
int CheckImageKeys(BuildContext &context, BuildReporter &reporter);
// The event scripts of every screen of the list, located by `label` and the
// screen's name.
int CheckScreenListScripts(BuildReporter &reporter, const CPMRScreenList &screens,
                           std::string_view label);
int CheckEventScripts(BuildReporter &reporter, const CBWEventList &events,
                      std::string_view location);
// One script through the Lua compiler; a syntax error is written with its
// line and answered with the script error code.
int CheckScriptSyntax(BuildReporter &reporter, std::string_view script,
                      std::string_view chunkName);
// Reads the library's compile error: the line number that follows the
// chunk's "]" (the last "]" before ":<digits>:", so a name holding "]"
// still gives its line), the detail after it, and that line of the script
// without its leading blanks.
void ParseLuaError(std::string_view message, std::string_view script, int &line,
                   std::string &detail, std::string &sourceLine);

// The images of the screens and background windows, converted into the
// build's temporary folder.
int BuildImageFiles(BuildContext &context, BuildReporter &reporter);
// The images of one screen list into the image list; raises the largest
// width and height to the largest screen met. The internal pointer code for
// a null list.
int CollectImages(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens,
                  std::string_view label, int &largestWidth, int &largestHeight);

// Tells each name the build copy would have the setup create that Windows
// cannot make (error 3011): a file's own name, the folders a folder
// reference adds to its destination, the names a destination holds after its
// last variable, a shortcut's name and folder, the uninstaller's program,
// folder, configuration file, shortcut and log, the install log, a
// dependency module's runtime folder and a plugin's support file; and a file
// and a folder made on one machine that one Windows folder cannot hold side
// by side. A typed name is taken as Windows makes it. A value of a session
// variable that makes such a name, and a path longer than Windows opens, are
// warned of (7505). False when an error was told.
bool TellNamesWindowsCannotCreate(const BuildContext &context, BuildReporter &reporter);

// The setup configuration file (bwsetup.dat) at `path`: the build copy, the
// images, fonts and message tables the steps made, and the build time.
int CreateSetupConfigFile(BuildContext &context, BuildReporter &reporter, const std::string &path);
// CreateSetupConfigFile where the archive writer takes it.
int WriteSetupConfigFile(BuildContext &context, BuildReporter &reporter);

// The setup's fonts, in the order the runtime reads them: those of the
// background window, then those of the screens with their own fonts.
int CollectFonts(BuildContext &context, BuildReporter &reporter);
// The fonts of the screens of one list with their own fonts.
int CollectScreenFonts(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens);
// The setup's message tables, the default language first.
int ProcessLanguageModules(BuildContext &context, BuildReporter &reporter);

} // namespace pm
