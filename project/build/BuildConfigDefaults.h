#pragma once

#include "platform/Replaceable.h"

#include <string>

class CPreferences;

// Where a new build configuration takes its defaults: the designer's
// preferences (output folder, code signing) and the program's version. The
// document is the source; without one a configuration takes "1.0.0.0" and the
// user's output folder.
class BuildConfigDefaults
{
public:
    virtual ~BuildConfigDefaults() = default;
    // Null when there are no preferences.
    virtual const CPreferences *preferences() const = 0;
    // "%d.%d.%d.%d" of the program's own version.
    virtual std::string programVersion() const = 0;
};

namespace pm {
// The source every configuration made without one uses (the archive makes
// configurations that way): the document installs itself for as long as it
// is open (ScopedOverride); the default has no preferences and "1.0.0.0".
template <>
BuildConfigDefaults &defaultService<BuildConfigDefaults>();
} // namespace pm
