/*
 * Rebuilds the constants a project sees at design time in a collection the caller owns. The
 * collection is emptied first, then takes the variables of one build configuration, then the
 * built-in names, all stored with the same type number. Folder values come from the machine
 * answerer, dates and times from the clock, and the project folder from the project's path. Where
 * the machine cannot name a folder, the registry is asked and then a fixed fallback is used, so
 * the two program-files constants are set in every case.
 */
#include "project/variables/DesignTimeConstants.h"

#include "foundation/system/WinePrefix.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/TextCodec.h"
#include "platform/Paths.h"
#include "project/build/CBuildConfigManager.h"
#include "project/variables/CSessionVariableManager.h"


namespace pm {

namespace {

// Read below the local machine root, and shared by both folder fallbacks further down.
constexpr std::string_view kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr int kConstantType = 10;

// The character of a "#ASC..." constant: the Windows-1252 character of the low
// 8 bits of its number, as UTF-8; 0 gives an empty text.
std::string asciiConstant(std::string_view value)
{
    // "65" gives "A", and so does "321", since 321 & 0xFF is 65. "256" leaves 0 and ends as an
    // empty text.
    const auto code = static_cast<unsigned char>(crtAtoi(value) & 0xFF);
    std::string text;
    if (code != 0)
        appendUtf8(text, windows1252ToCodePoint(code));
    return text;
}

// The result still belongs to the configuration manager, so it must not be deleted or kept beyond
// the manager's own copy. Null means there is no configuration to take constants from.
const CBuildConfig *chosenConfig(const DesignTimeSources &sources)
{
    // The emptiness test also guards the front() call at the end.
    if (!sources.configurations || sources.configurations->GetConfigs().empty())
        return nullptr;
    // A name that matches no configuration is no error: it falls through to the first one.
    if (!sources.currentConfigName.empty()) {
        if (const CBuildConfig *named = sources.configurations->FindConfig(sources.currentConfigName))
            return named;
    }
    return sources.configurations->GetConfigs().front().get();
}

} // namespace

// A configuration passed in wins over the one the sources name. Null pointers in the sources are
// allowed, as each one is tested before use.
void FillDesignTimeConstants(CSessionVariableManager &constants, const CBuildConfig *config,
                             const DesignTimeSources &sources)
{
    const DesignMachine &machine = sources.machine ? *sources.machine : designMachine();
    const Clock &clock = sources.clock ? *sources.clock : systemClock();
    // One reading of the clock for every date and time but the Julian day.
    const LocalTime now = toLocalTime(clock.now());

    // Cleared before a configuration is looked for, so that with none found only the built-in
    // constants remain.
    constants.DeleteAll();
    if (!config)
        config = chosenConfig(sources);
    if (config) {
        for (const auto &var : config->m_Vars) {
            // The prefix is matched ignoring case, so "#asc1" is converted too. Other values go in
            // unchanged.
            const bool ascii = startsWithNoCase(var->m_Name, "#ASC");
            constants.SetVariable(var->m_Name, ascii ? asciiConstant(var->m_Value) : var->m_Value,
                                  kConstantType);
        }
    }

    auto set = [&](std::string_view name, std::string_view value) {
        constants.SetVariable(name, value, kConstantType);
    };
    set("#WINDIR#", machine.specialFolder(csidl::Windows));
    set("#SYSDIR#", machine.specialFolder(csidl::System));
    set("#PMRDIR#", sources.programFolder.empty()
                        ? HostPath::fromNative(machine.programPath()).folder().native()
                        : sources.programFolder);

    // The registry is asked only when the shell folder is empty, and the fixed path is taken only
    // when the key does not open either.
    std::string value = machine.specialFolder(csidl::ProgramFiles);
    if (value.empty()
        && !machine.registryValue(RegistryRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir",
                                  value))
        value = "C:\\Program Files";
    set("#PROGRAMFILESDIR#", value);
    // The variable is assigned afresh, so the test below concerns this folder and not the last
    // one. Without session variables the last resort stays as the unexpanded text.
    value = machine.specialFolder(csidl::ProgramFilesCommon);
    if (value.empty()
        && !machine.registryValue(RegistryRoot::LocalMachine, kCurrentVersion, "CommonFilesDir",
                                  value))
        value = sources.sessionVariables ? sources.sessionVariables->ExpandVariables("%WindowsFolder%")
                                         : std::string("%WindowsFolder%");
    set("#COMMONFILESDIR#", value);

    // A project never saved has no folder of its own.
    const HostPath project = HostPath::fromNative(sources.projectPath);
    set("#PROJECTFILEDIR#", project.native().find('/') == std::string::npos
                                ? std::string("C:\\")
                                : project.folder().native());

    const LocalTime today = toLocalTime(clock.now());
    set("#JULIANDATE#", formatUInt(julianDayNumber(today.year, today.month, today.day)));
    set("#DATE#", formatEnglishTime(now, "%m/%d/%y"));
    set("#CURRENTMONTH#", formatInt(now.month));
    set("#CURRENTMONTH2#", formatEnglishTime(now, "%m"));
    set("#CURRENTDAY#", formatInt(now.day));
    set("#CURRENTYEAR#", formatInt(now.year));
    set("#CURRENTHOUR#", formatInt(now.hour));
    set("#CURRENTHOUR2#", formatEnglishTime(now, "%H"));
    set("#CURRENTMINUTE#", formatEnglishTime(now, "%M"));
    set("#CURRENTSECOND#", formatEnglishTime(now, "%S"));
    set("#ISODATE#", formatEnglishTime(now, "%Y-%m-%d"));
    set("#EUROPEANDATE#", formatEnglishTime(now, "%d/%m/%y"));
}

} // namespace pm
