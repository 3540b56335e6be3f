#pragma once

#include "project/actions/CPMRAction.h"
#include "scripting/actions/CActionArgument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

// One action definition: the Lua function an installer script can call
// ("Dialog.Message"), its description, arguments and return type, as the
// script editor offers it. Built-in definitions come from the data folder's
// "Actions" files, plug-in definitions from the plugins a project references.
class CActionTemplate
{
public:
    enum Kind : std::int32_t { BuiltIn = 0, PlugIn = 2 };

    // Reads the "Action" element that is the current child (or the current
    // element). "Name" is required; arguments without "Name" are skipped.
    // Afterwards the "Action" element is the current child again, so the
    // caller's next search goes on after it.
    bool LoadXml(CXmlDocument &doc);

    // "number Dialog.Message(string Title, string Text = \"\")": return type
    // (a definition that returns nothing begins with "nil "), name, and each
    // argument's type, name and default.
    std::string GetPrototype() const;

    // What an action record takes from the definition.
    pm::ActionSignature GetSignature() const;

    std::string m_Name = "Unknown";
    std::string m_Description;
    std::vector<std::unique_ptr<CActionArgument>> m_Arguments;
    std::string m_ReturnValueType = "nil";
    // The action wizard offers only shown definitions.
    bool m_shown = true;
    std::int32_t m_kind = BuiltIn;
    // RelativePath of the plugin a plug-in definition came from.
    std::string m_plugin;
};
