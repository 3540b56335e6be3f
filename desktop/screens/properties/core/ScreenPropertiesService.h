#pragma once

#include "platform/Replaceable.h"

#include <string>
#include <vector>

class CPMRScreenBase;
class CPMRThemeData;

namespace pm {

// How the pages that list screens (and the theme page) open the Screen
// Properties and Theme Properties sheets without knowing their windows. The
// designer installs the sheets for the run; without windows nothing is shown
// and both answer false (as a Cancel).
class ScreenPropertiesService
{
public:
    virtual ~ScreenPropertiesService() = default;
    // Edits the screen in place; `screenNames` holds the IDs of the screens of
    // its phase, its own among them (empty: no duplicate check). True after
    // OK (the project's theme re-applied); false after Cancel, the screen then
    // as it was. Records no checkpoint and marks nothing: that is the caller's.
    virtual bool DisplayProperties(CPMRScreenBase *screen,
                                   const std::vector<std::string> &screenNames)
    {
        (void)screen;
        (void)screenNames;
        return false;
    }
    // Edits the theme's style, previewed on `sample`, and saves the theme file
    // on OK (true). After Cancel the style is as it was.
    virtual bool DisplayThemeProperties(CPMRThemeData *theme, CPMRScreenBase *sample)
    {
        (void)theme;
        (void)sample;
        return false;
    }
};

template <>
ScreenPropertiesService &defaultService<ScreenPropertiesService>();

// The sheets in use.
ScreenPropertiesService &screenProperties();

using ScopedScreenPropertiesService = ScopedOverride<ScreenPropertiesService>;

} // namespace pm
