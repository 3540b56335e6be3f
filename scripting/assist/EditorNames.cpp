#include "scripting/assist/EditorNames.h"

#include "scripting/assist/CodeAssistant.h"
#include "screens/model/controls/ControlConstants.h"

namespace pm {

namespace {

void addConstants(CodeAssistant &assistant, const ControlConstants *table)
{
    if (!table)
        return;
    for (const ControlConstants::Constant &constant : table->Entries()) {
        std::string entry = constant.name;
        if (constant.value)
            entry += "=" + constant.valueText;
        assistant.AddConstant(constant.name, std::move(entry));
    }
}

} // namespace

void AddEditorNames(CodeAssistant &assistant, const EditorNames &names)
{
    addConstants(assistant, names.constants);
    addConstants(assistant, names.controlIds);
    for (const std::string &name : names.globalVariables)
        assistant.AddGlobalVariable(name, name);
}

} // namespace pm
