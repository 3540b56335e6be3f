// The constants that name the project's own controls for the setup's scripts,
// beyond those of the control-identifier constants file.

#include "builder/BuildSteps.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace {

constexpr int kScreenCustom = 170;
constexpr int kScreenCustomProgress = 175;
constexpr int kControlButton = 1;

} // namespace

namespace pm {

void AddProjectControlConstants(ProjectContent &project, std::string &script)
{
    // The names the script already defines, one "name=value;" a line, and
    // the values it gives them.
    std::unordered_set<std::string> defined;
    std::unordered_set<std::string> values;
    for (std::size_t start = 0; start < script.size();) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string_view line(script.data() + start, end - start);
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            defined.emplace(line.substr(0, equals));
            std::string_view value = line.substr(equals + 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == ';'))
                value.remove_suffix(1);
            values.emplace(value);
        }
        start = end + 1;
    }
    // The constants file names the first items of each type; an ID has no
    // upper bound. A control is known to the scripts by the constant its
    // screen names it by: a freely placed control of a Custom screen by its
    // own (its type's name and item number), any other by a constant of
    // its ID, which the file may lack. Each missing one is defined here, in
    // the file's scheme.
    project.ForEachScreen([&](CPMRScreenBase &screen) {
        const bool custom = screen.m_Type == kScreenCustom || screen.m_Type == kScreenCustomProgress;
        for (const auto &control : screen.GetControlList()) {
            if (control == nullptr)
                continue;
            const std::string id = std::to_string(control->GetID());
            const bool ownName = custom && control->GetType() != kControlButton;
            if (!ownName && values.count(id) != 0)
                continue;
            std::string name = control->GetScriptConstantName();
            if (name.empty() || !defined.insert(name).second)
                continue;
            values.insert(id);
            script += name + "=" + id + ";\r\n";
        }
    });
}

} // namespace pm
