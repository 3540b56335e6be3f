#pragma once

#include "platform/Paths.h"
#include "platform/Replaceable.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the self-registration test needs from the open project and the designer
// preferences, given by the layers above the foundation.
class SelfRegistrationSettings
{
public:
    virtual ~SelfRegistrationSettings() = default;
    // The host file a path of the project names, its design-time constants
    // expanded ("%SystemFolder%\x.ocx" names a real file afterwards).
    virtual pm::HostPath expandDesignTimeConstants(std::string_view path) = 0;
    // The designer preferences' list of libraries never taken as servers ("IgnoreDLLs").
    virtual std::vector<std::string> ignoredLibraries() = 0;
};

// The default, until a scope installs the project's (ScopedOverride): nothing is
// expanded (the path is taken as stored text) and no library is ignored.
template <>
SelfRegistrationSettings &defaultService<SelfRegistrationSettings>();

// Error codes the test stores, in the numbers Windows gives them.
enum SelfRegistrationError : unsigned {
    SelfRegistrationFileNotFound = 2,
    SelfRegistrationAccessDenied = 5,
    SelfRegistrationNoExport = 127,
    SelfRegistrationNotExecutable = 193,
};

} // namespace pm

// True when the file is a ".dll" or ".ocx" library that exports
// "DllRegisterServer" and is not on the ignored list. The library is read as
// data and never loaded; `errorCode` is set only when reading it fails or the
// export is missing (pm::SelfRegistrationError).
bool IsSelfRegisteringFile(std::string_view path, unsigned &errorCode);
