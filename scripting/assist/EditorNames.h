#pragma once

#include <string>
#include <vector>

namespace pm {

class CodeAssistant;
class ControlConstants;

// The names the script editor offers besides the actions: the constants of
// the scripts ("_constants.xml") and of the screens' controls
// ("_ctrl_IDs.xml"), as pm::ControlConstants reads them, and the global
// variables the document names (CDesignDoc::GetGlobalVariableNames). This is
// the editor's only way to them: it reads none of those files itself.
struct EditorNames
{
    // Each file's table in file order; an entry shows "NAME=value" when the
    // constant has a value, else the bare name.
    const ControlConstants *constants = nullptr;
    const ControlConstants *controlIds = nullptr;
    std::vector<std::string> globalVariables;
};

// Gives the assistant the constants (the scripts' first, then the controls')
// and the global variables; BuildNameLists is the caller's next step.
void AddEditorNames(CodeAssistant &assistant, const EditorNames &names);

} // namespace pm
