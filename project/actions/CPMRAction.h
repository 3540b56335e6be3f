#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;

// What an action record needs to know of an action's definition: its name, its
// parameters in order (their type, "string" for texts, and the default the
// easy mode offers) and the type of its return value ("" when it has none).
// The action definitions fill one of these for the action wizard.
struct ActionSignature
{
    struct Parameter
    {
        std::string type;
        std::string easyModeDefault;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::string returnValueType;
};
} // namespace pm

// One action the author inserts into an event script through the action
// wizard: the action's name, the argument texts and the variables that take
// its results. It gives the one Lua line that calls the action, such as
// "r = Name(x, y)".
class CPMRAction : public pm::ArchiveObject
{
public:
    // The name of a record that has no action chosen.
    static constexpr const char *kNoAction = "-- None --";
    // The action whose first argument is Lua text put in as it stands.
    static constexpr const char *kScriptAction = "Script";

    CPMRAction() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, name, arguments, return variables. The
    // condition and the error mode stay out of it.
    void Serialize(pm::Archive &ar) override;
    // Adds a "PMRAction" element under the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads a "PMRAction" element that is a child of the current element, or
    // the current element itself. False without the element or its "Name".
    bool ReadXml(CXmlDocument &doc);

    // Takes the definition's name and, unless it is "no action", one argument
    // per parameter (its easy-mode default) and the return variable "result"
    // when the action returns something. Nothing without a definition.
    void InitFromTemplate(const pm::ActionSignature *definition);
    void Reset();

    // The Lua line that calls the action; "" when no action is chosen, the
    // first argument as it stands for the "Script" action.
    std::string GetCallText() const;
    // As GetCallText, but with the definition's parameters: an empty text
    // argument becomes "", and arguments beyond the parameters are left out.
    std::string GetScriptText(const pm::ActionSignature *definition) const;
    // "" for an index outside the list.
    std::string GetArgument(int index) const;
    std::string GetReturnVariable(int index) const;

    std::string m_name = kNoAction;
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_returnVariables;
    std::string m_cond;
    std::int32_t m_errMode = 0;

private:
    std::string buildLine(const pm::ActionSignature *definition) const;
};
