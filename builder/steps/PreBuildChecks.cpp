// What is checked before anything is compressed: the output settings of the
// configuration, the build programs, the languages, the Lua syntax of every
// event script and the keys the setup's runtime finds items by.

#include "builder/BuildSteps.h"

#include "foundation/files/PathFunctions.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "foundation/text/CaseFold.h"
#include "platform/Paths.h"
#include "scripting/scripts/LuaSyntaxCheck.h"

#include <cctype>
#include <charconv>
#include <sys/stat.h>

namespace codes = pm::build_codes;

namespace {

// What stands at the path, links followed: a failure says why nothing can
// be looked at there (another user's link on the way, named).
pm::Status lookAt(const std::string &path)
{
    struct stat info {};
    return pm::lookAtFile(pm::HostPath::fromNative(path), info);
}

std::string eventChunkName(std::string_view location, std::string_view event)
{
    return "[Location=\"" + std::string(location) + "\", Event \"" + std::string(event) + "\"";
}

} // namespace

namespace pm {

int PreBuildChecks(BuildContext &context, BuildReporter &reporter)
{
    reporter.AddLine("Performing pre-build checks...");
    const CBuildConfig *config = context.config;
    const auto fail = [&reporter](const std::string &text, int code) {
        reporter.Error(text, code);
        return code;
    };
    if (config != nullptr) {
        if (config->m_OutputFolder.empty())
            return fail("Output folder cannot be empty.", codes::kOutputFolderInvalid);
        // The output folder is a host path since the constants were expanded.
        // A full one is made through the folders above it, walked from its
        // first name: never through another user's link (the reason is told);
        // one on a Windows drive or network share is nowhere here, and any
        // other is never made relative to the working folder.
        const std::string &output = config->m_OutputFolder;
        // One reached through another user's link is there: making the
        // output folder refuses it, telling why.
        if (const pm::Status looked = lookAt(output);
            !looked.ok() && !pm::isRefusedLink(looked)) {
            if (pm::isUnreachableHostPath(output) || output.starts_with("\\\\") ||
                output.starts_with("//") || !output.starts_with("/"))
                return fail("Output folder does not exist and cannot be created.",
                            codes::kOutputFolderInvalid);
            if (const pm::Status made = pm::makeFolders(pm::HostPath::fromNative(output));
                !made.ok())
                return fail("Output folder does not exist and cannot be created. (" +
                                made.message() + ")",
                            codes::kOutputFolderInvalid);
        }
        const std::string &name = config->m_Filename;
        if (name.empty())
            return fail("Setup file name cannot be empty.", codes::kSetupFileNameInvalid);
        if (name.size() < 5)
            return fail("Setup file name must be at least 5 characters.",
                        codes::kSetupFileNameInvalid);
        if (pm::toUpperCase(name.substr(name.size() - 4)) != ".EXE")
            return fail("Setup file name must have the .exe file extension.",
                        codes::kSetupFileNameInvalid);
        if (!IsValidFileName(name))
            return fail("The setup filename '" + name +
                            "' contains one or more of the following invalid characters: \\, /, "
                            ":, *, ?, \", <, >, |",
                        codes::kSetupFileNameInvalid);
        // A program on a Windows drive is missing wherever the run started;
        // the message names it as the project does.
        if (const pm::Status looked = lookAt(config->m_PreBuildProg);
            !config->m_PreBuildProg.empty() && !looked.ok())
            return fail("Run before build program \"" +
                            pm::shownHostPath(config->m_PreBuildProg) + "\" does not exist." +
                            pm::refusedLinkNote(looked),
                        codes::kBeforeBuildProgramFailed);
        if (const pm::Status looked = lookAt(config->m_PostBuildProg);
            !config->m_PostBuildProg.empty() && !looked.ok())
            return fail("Run after build program \"" +
                            pm::shownHostPath(config->m_PostBuildProg) + "\" does not exist." +
                            pm::refusedLinkNote(looked),
                        codes::kAfterBuildProgramFailed);
    }
    if (context.project.m_Languages.empty())
        return fail("There are no language files included in the project.",
                    codes::kNoLanguageFiles);

    int result = CheckEventScripts(reporter, context.project.m_ProjectData.m_Events, "Project Events");
    if (result == 0)
        result = CheckEventScripts(reporter, context.project.m_UninstallData.m_Events, "Uninstall Events");
    if (result != 0)
        return result;
    const std::pair<const CPMRScreenList *, const char *> lists[] = {
        {&context.project.m_BeforeScreens, "Before Installing Screens"},
        {&context.project.m_DuringInstScreenData.m_Screens, "While Installing Screens"},
        {&context.project.m_AfterScreens, "After Installing Screens"},
        {&context.project.m_UninstallData.m_BeforeScreens, "Before Uninstalling Screens"},
        {&context.project.m_UninstallData.m_DuringInstScreenData.m_Screens,
         "While Uninstalling Screens"},
        {&context.project.m_UninstallData.m_AfterScreens, "After Uninstalling Screens"},
    };
    for (const auto &[screens, label] : lists) {
        if ((result = CheckScreenListScripts(reporter, *screens, label)) != 0)
            return result;
    }
    const COSConditionManager conditions;
    if (conditions.IsNone(context.project.m_ProjectData.m_SetupRequirements.m_OSCond))
        reporter.Warning("This setup has no operating systems selected on the Requirements tab of Project "
                "Settings.",
                codes::kNoOperatingSystems);
    for (const auto &module : context.project.m_ProjectData.m_DependencyModules) {
        if (result != 0)
            break;
        if (IsInConfiguration(context, module->m_BuildConfigs)) {
            const std::string prefix = "[Location = \"Dependency: " + module->m_Name;
            result = CheckScriptSyntax(reporter, module->m_DetectScript,
                                       prefix + "\", Event \"Detection Script\"");
            if (result == 0)
                result = CheckScriptSyntax(reporter, module->m_InstallScript,
                                           prefix + "\", Event \"Installation Script\"");
        }
        CancelCheck(reporter, result);
    }
    if (result == 0)
        result = CheckSetupKeys(context, reporter);
    return result;
}

int CheckScreenListScripts(BuildReporter &reporter, const CPMRScreenList &screens,
                           std::string_view label)
{
    int result = 0;
    for (const auto &screen : screens) {
        if (result != 0)
            break;
        result = CheckEventScripts(reporter, screen->m_Events, std::string(label) + ": " + screen->m_Name);
        CancelCheck(reporter, result);
    }
    return result;
}

int CheckEventScripts(BuildReporter &reporter, const CBWEventList &events, std::string_view location)
{
    int result = 0;
    for (const auto &event : events) {
        if (result != 0)
            break;
        result = CheckScriptSyntax(reporter, event->m_script, eventChunkName(location, event->m_name));
        CancelCheck(reporter, result);
    }
    return result;
}

int CheckScriptSyntax(BuildReporter &reporter, std::string_view script, std::string_view chunkName)
{
    const pm::LuaSyntaxResult check = pm::checkLuaSyntax(script, std::string(chunkName));
    if (check.passed())
        return 0;
    int line = 0;
    std::string detail;
    std::string sourceLine;
    if (!check.libraryText.empty()) {
        ParseLuaError(check.libraryText, script, line, detail, sourceLine);
    } else {
        // Refused before the library saw it (precompiled code), or the
        // library could not start.
        line = check.line;
        detail = check.message;
        std::string ignored;
        ParseLuaError("]:" + std::to_string(line) + ":", script, line, ignored, sourceLine);
    }
    reporter.Error("Script Error: " + std::string(chunkName) + ", Line=" + std::to_string(line) +
              "] Error Detail: [" + detail + "] in [" + sourceLine + "]",
          codes::kScriptError);
    return codes::kScriptError;
}

void ParseLuaError(std::string_view message, std::string_view script, int &line, std::string &detail,
                   std::string &sourceLine)
{
    line = 0;
    detail.clear();
    sourceLine.clear();
    if (!ParseSyntaxError(message, line, detail))
        return;

    // Lines end with CR LF or LF alone, as the library counts them.
    int number = 1;
    std::size_t begin = 0;
    while (number < line && begin <= script.size()) {
        const std::size_t end = script.find('\n', begin);
        if (end == std::string_view::npos) {
            begin = script.size() + 1;
            break;
        }
        begin = end + 1;
        ++number;
    }
    if (line < 1 || begin > script.size())
        return;
    std::size_t end = script.find('\n', begin);
    std::string_view text = script.substr(begin, end == std::string_view::npos ? end : end - begin);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    sourceLine = std::string(text.substr(first));
}

} // namespace pm
