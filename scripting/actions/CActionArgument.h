#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CXmlDocument;

// One argument of an action definition: how the prototype shows it, and how
// the action wizard and the settings grid fill and check it ("EasyMode").
class CActionArgument
{
public:
    // Reads the "Arg" element that is the current child. "Name" is required;
    // inside "EasyMode", "Default", "DataType" and "Constraints" are read only
    // in this order. False (the cursor where it was) without a "Name".
    bool LoadXml(CXmlDocument &doc);

    // True when the value passes the check of its data type: "string" and
    // "multiline" check the length, "number" the range, others pass.
    bool ValidateValue(std::string_view value, std::string &message) const;
    // Constraints "min,max" on the number of characters; "*" leaves a bound open.
    bool CheckLength(std::string_view value, std::string &message) const;
    // Constraints "min,max" on a number written as digits; both bounds
    // inclusive and read with their fractions. A value that is no plain number
    // (a variable, an expression) passes.
    bool CheckRange(std::string_view value, std::string &message) const;

    std::string m_Name = "arg";
    std::string m_Description;
    std::string m_Type = "string";
    // Lua text shown in the prototype.
    std::string m_Default;
    // Kept with the definition; nothing consults it.
    std::int32_t m_Required = 1;
    // The argument's value in a new action made from the definition.
    std::string m_EasyModeDefault;
    std::string m_EasyModeDataType = "string";
    std::string m_EasyModeConstraints = "none";
};

// True when the text may receive an action's result: empty, or a letter or "_"
// followed by letters, digits, ".", "_", "[" and "]" (letters and digits by
// Windows-1252's classes). The message names the first character in error by
// its position, counted in characters from 1.
bool ValidateVariableName(std::string_view name, std::string &message);
