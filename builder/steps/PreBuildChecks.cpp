// What is checked before anything is compressed: the output settings of the
// configuration, the build programs, the languages and the Lua syntax of
// every event script.

#include "builder/pipeline/CSetupBuilderBase.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/text/CaseFold.h"
#include "scripting/scripts/LuaSyntaxCheck.h"

#include <cctype>
#include <charconv>
#include <unistd.h>

namespace {

bool accessible(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::string eventChunkName(std::string_view location, std::string_view event)
{
    return "[Location=\"" + std::string(location) + "\", Event \"" + std::string(event) + "\"";
}

} // namespace

int CSetupBuilderBase::PreBuildChecks()
{
    AddLine("Performing pre-build checks...");
    const CBuildConfig *config = Config();
    const auto fail = [this](const std::string &text, int code) {
        Error(text, code);
        return code;
    };
    if (config != nullptr) {
        if (config->m_OutputFolder.empty())
            return fail("Output folder cannot be empty.", 1024);
        if (!accessible(config->m_OutputFolder) && !CreateDriveFolderPath(config->m_OutputFolder))
            return fail("Output folder does not exist and cannot be created.", 1024);
        const std::string &name = config->m_Filename;
        if (name.empty())
            return fail("Setup file name cannot be empty.", 1025);
        if (name.size() < 5)
            return fail("Setup file name must be at least 5 characters.", 1025);
        if (pm::toUpperCase(name.substr(name.size() - 4)) != ".EXE")
            return fail("Setup file name must have the .exe file extension.", 1025);
        if (!IsValidFileName(name))
            return fail("The setup filename '" + name +
                            "' contains one or more of the following invalid characters: \\, /, "
                            ":, *, ?, \", <, >, |",
                        1025);
        if (!config->m_PreBuildProg.empty() && !accessible(config->m_PreBuildProg))
            return fail("Run before build program \"" + config->m_PreBuildProg +
                            "\" does not exist.",
                        2001);
        if (!config->m_PostBuildProg.empty() && !accessible(config->m_PostBuildProg))
            return fail("Run after build program \"" + config->m_PostBuildProg +
                            "\" does not exist.",
                        2002);
    }
    if (m_Context.project.m_Languages.empty())
        return fail("There are no language files included in the project.", 2040);

    int result = CheckEventScripts(m_Context.project.m_ProjectData.m_Events, "Project Events");
    if (result == 0)
        result = CheckEventScripts(m_Context.project.m_UninstallData.m_Events, "Uninstall Events");
    if (result != 0)
        return result;
    const std::pair<const CPMRScreenList *, const char *> lists[] = {
        {&m_Context.project.m_BeforeScreens, "Before Installing Screens"},
        {&m_Context.project.m_DuringInstScreenData.m_Screens, "While Installing Screens"},
        {&m_Context.project.m_AfterScreens, "After Installing Screens"},
        {&m_Context.project.m_UninstallData.m_BeforeScreens, "Before Uninstalling Screens"},
        {&m_Context.project.m_UninstallData.m_DuringInstScreenData.m_Screens,
         "While Uninstalling Screens"},
        {&m_Context.project.m_UninstallData.m_AfterScreens, "After Uninstalling Screens"},
    };
    for (const auto &[screens, label] : lists) {
        if ((result = CheckScreenListScripts(*screens, label)) != 0)
            return result;
    }
    const COSConditionManager conditions;
    if (conditions.IsNone(m_Context.project.m_ProjectData.m_SetupRequirements.m_OSCond))
        Warning("This setup has no operating systems selected on the Requirements tab of Project "
                "Settings.",
                7600);
    for (const auto &module : m_Context.project.m_ProjectData.m_DependencyModules) {
        if (result != 0)
            break;
        if (IsInConfig(module->m_BuildConfigs)) {
            const std::string prefix = "[Location = \"Dependency: " + module->m_Name;
            result = CheckScriptSyntax(module->m_DetectScript,
                                       prefix + "\", Event \"Detection Script\"");
            if (result == 0)
                result = CheckScriptSyntax(module->m_InstallScript,
                                           prefix + "\", Event \"Installation Script\"");
        }
        CancelCheck(result);
    }
    return result;
}

int CSetupBuilderBase::CheckScreenListScripts(const CPMRScreenList &screens, std::string_view label)
{
    int result = 0;
    for (const auto &screen : screens) {
        if (result != 0)
            break;
        result = CheckEventScripts(screen->m_Events, std::string(label) + ": " + screen->m_Name);
        CancelCheck(result);
    }
    return result;
}

int CSetupBuilderBase::CheckEventScripts(const CBWEventList &events, std::string_view location)
{
    int result = 0;
    for (const auto &event : events) {
        if (result != 0)
            break;
        result = CheckScriptSyntax(event->m_script, eventChunkName(location, event->m_name));
        CancelCheck(result);
    }
    return result;
}

int CSetupBuilderBase::CheckScriptSyntax(std::string_view script, std::string_view chunkName)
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
    Error("Script Error: " + std::string(chunkName) + ", Line=" + std::to_string(line) +
              "] Error Detail: [" + detail + "] in [" + sourceLine + "]",
          3100);
    return 3100;
}

void CSetupBuilderBase::ParseLuaError(std::string_view message, std::string_view script, int &line,
                                      std::string &detail, std::string &sourceLine)
{
    line = 0;
    detail.clear();
    sourceLine.clear();
    // The chunk's identification ends at a "]" followed by ":<line>:", the
    // line a number the library can count to; a "]" inside the name is not
    // followed by that (a name may hold "]:99999999999:", which is no line).
    std::size_t close = std::string_view::npos;
    int found = 0;
    for (std::size_t at = message.find(']'); at != std::string_view::npos;
         at = message.find(']', at + 1)) {
        if (at + 2 >= message.size() || message[at + 1] != ':')
            continue;
        const char *first = message.data() + at + 2;
        const char *last = message.data() + message.size();
        int number = 0;
        const auto [stop, error] = std::from_chars(first, last, number);
        if (error == std::errc() && stop != first && stop < last && *stop == ':' &&
            std::isdigit(static_cast<unsigned char>(*first))) {
            close = at;
            found = number;
            break;
        }
    }
    if (close == std::string_view::npos)
        close = message.find(']');
    if (close == std::string_view::npos)
        return;
    const std::string_view rest = message.substr(std::min(message.size(), close + 2));
    if (rest.empty())
        return;
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return;
    line = found;
    std::size_t start = colon;
    while (start < rest.size() && (rest[start] == ':' || rest[start] == ' '))
        ++start;
    detail = std::string(rest.substr(start));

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
