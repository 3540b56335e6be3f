/*
 * Turns the constant tables and the global variable names into name-and-entry pairs for the script
 * editor; nothing is sorted or merged, so a name that occurs twice stays twice.
 */
#include "scripting/assist/EditorNames.h"

#include "project/screens/controls/ControlConstants.h"

namespace pm {

namespace {

void addConstants(std::vector<EditorNameEntry> &entries, const ControlConstants *table)
{
    // Either table pointer of EditorNames may be null; such a table adds no entries.
    if (!table)
        return;
    for (const ControlConstants::Constant &constant : table->Entries()) {
        std::string entry = constant.name;
        if (constant.value)
            entry += "=" + constant.valueText;
        entries.emplace_back(constant.name, std::move(entry));
    }
}

} // namespace

std::vector<EditorNameEntry> ConstantEntries(const EditorNames &names)
{
    std::vector<EditorNameEntry> entries;
    addConstants(entries, names.constants);
    addConstants(entries, names.controlIds);
    return entries;
}

std::vector<EditorNameEntry> GlobalVariableEntries(const EditorNames &names)
{
    std::vector<EditorNameEntry> entries;
    for (const std::string &name : names.globalVariables)
        entries.emplace_back(name, name);
    return entries;
}

} // namespace pm
