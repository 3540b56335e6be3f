#pragma once

#include "platform/Clock.h"
#include "project/variables/DesignMachine.h"

#include <string_view>

class CBuildConfig;
class CBuildConfigManager;
class CSessionVariableManager;

namespace pm {

// What the design-time constants are made of besides the configuration.
struct DesignTimeSources
{
    // The project's configurations and the current one's name; used when no
    // configuration is given (the named one, else the first).
    const CBuildConfigManager *configurations = nullptr;
    std::string_view currentConfigName;
    // The project file's host path; "" for a project never saved.
    std::string_view projectPath;
    // The project's session variables ("%WindowsFolder%" is expanded with them).
    const CSessionVariableManager *sessionVariables = nullptr;
    const DesignMachine *machine = &designMachine();
    const Clock *clock = &systemClock();
    // The folder "#PMRDIR#" names: where the program's own files lie (its
    // data folder). Empty: the folder of the program file.
    std::string_view programFolder;
};

// Empties `constants` and fills it with the constants of `config` (or of the
// configuration the sources name) and then the built-in constants, each of
// type 10: "#WINDIR#", "#SYSDIR#", "#PMRDIR#", "#PROGRAMFILESDIR#",
// "#COMMONFILESDIR#", "#PROJECTFILEDIR#", "#JULIANDATE#", "#DATE#",
// "#CURRENTMONTH#" ... "#EUROPEANDATE#". A configuration constant whose name
// begins with "#ASC" stands for the Windows-1252 character of its number.
void FillDesignTimeConstants(CSessionVariableManager &constants, const CBuildConfig *config,
                             const DesignTimeSources &sources);

} // namespace pm
