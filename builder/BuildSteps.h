#pragma once

#include "builder/BuildCodes.h"
#include "builder/BuildContext.h"
#include "builder/BuildReporter.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A step of a build works on the build's context and reports through the
// build's reporter: 0 lets the build go on, any other code ends it.
using BuildStepFunction = int (*)(BuildContext &context, BuildReporter &reporter);

// One step with the name it is known by (what FailedStep gives).
struct BuildStep
{
    const char *name;
    BuildStepFunction run;
};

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

// The output settings of the configuration, the build programs, the
// languages and the Lua syntax of every event and dependency script.
int PreBuildChecks(BuildContext &context, BuildReporter &reporter);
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

// The images of the screens and background windows, converted into
// `tempFolder`.
int BuildImageFiles(BuildContext &context, BuildReporter &reporter, const std::string &tempFolder);
// The images of one screen list into the image list; raises the largest
// width and height to the largest screen met. The internal pointer code for
// a null list.
int CollectImages(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens,
                  std::string_view label, int &largestWidth, int &largestHeight);

// The setup configuration file (bwsetup.dat) at `path`: the build copy, the
// images, fonts and message tables the steps made, and the build time.
int CreateSetupConfigFile(BuildContext &context, BuildReporter &reporter, const std::string &path);

// The setup's fonts, in the order the runtime reads them: those of the
// background window, then those of the screens with their own fonts.
int CollectFonts(BuildContext &context, BuildReporter &reporter);
// The fonts of the screens of one list with their own fonts.
int CollectScreenFonts(BuildContext &context, BuildReporter &reporter, CPMRScreenList *screens);
// The setup's message tables, the default language first.
int ProcessLanguageModules(BuildContext &context, BuildReporter &reporter);

} // namespace pm
