#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

#include <memory>
#include <string_view>
#include <vector>

class CXmlDocument;

using CPMRScreenList = std::vector<std::unique_ptr<CPMRScreenBase>>;

namespace pm {

// The six screen lists of a project, in the order the setup shows them: the
// setup's before, while and after installing, then its uninstaller's.
enum class ScreenPhase {
    BeforeInstalling,
    WhileInstalling,
    AfterInstalling,
    BeforeUninstalling,
    WhileUninstalling,
    AfterUninstalling,
};
inline constexpr ScreenPhase kScreenPhases[] = {
    ScreenPhase::BeforeInstalling,   ScreenPhase::WhileInstalling,
    ScreenPhase::AfterInstalling,    ScreenPhase::BeforeUninstalling,
    ScreenPhase::WhileUninstalling,  ScreenPhase::AfterUninstalling,
};

} // namespace pm

// Writes the screens of a list inside a container element added as a child of
// the current element, each with its languages. Always true.
bool WriteXmlObjectList(CXmlDocument &doc, std::string_view container,
                        const CPMRScreenList &screens);

// Empties the list, then reads every "Screen" of the container: the project
// makes a screen of its "Type" (with `extra` as the flag) and the screen reads
// itself with its languages; screens without a type, of an unknown type or
// that fail to read are left out. A missing container is an empty list.
// Returns true.
bool ReadXmlScreenList(CXmlDocument &doc, CPMRScreenList &screens, std::string_view container,
                       int extra);
