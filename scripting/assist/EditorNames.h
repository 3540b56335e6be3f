#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pm {

class ControlConstants;

// The names the script editor offers besides the actions: the constants of
// the scripts ("_constants.xml") and of the screens' controls
// ("_ctrl_IDs.xml"), as pm::ControlConstants reads them, and the global
// variables the document names (CDesignDoc::GetGlobalVariableNames). This is
// the editor's only way to them: it reads none of those files itself.
struct EditorNames
{
    const ControlConstants *constants = nullptr;
    const ControlConstants *controlIds = nullptr;
    std::vector<std::string> globalVariables;
};

// A name and the entry the code list shows for it.
using EditorNameEntry = std::pair<std::string, std::string>;

// The constants, the scripts' first, then the controls', each table in file
// order; an entry shows "NAME=value" when the constant has a value, else the
// bare name.
std::vector<EditorNameEntry> ConstantEntries(const EditorNames &names);
// The global variables, each shown by its name.
std::vector<EditorNameEntry> GlobalVariableEntries(const EditorNames &names);

// Gives an editor (CBWCodeEditorWnd, pm::CodeAssistant: anything with
// AddConstant and AddGlobalVariable) the names; BuildNameLists is the
// caller's next step.
template <class Editor>
void AddEditorNames(Editor &editor, const EditorNames &names)
{
    for (auto &[name, entry] : ConstantEntries(names))
        editor.AddConstant(std::move(name), std::move(entry));
    for (auto &[name, entry] : GlobalVariableEntries(names))
        editor.AddGlobalVariable(std::move(name), std::move(entry));
}

} // namespace pm
