#pragma once

#include <cstdint>
#include <string>

class CXmlDocument;

// A named piece of Lua text the script editor inserts on request: a plain
// template inserts its top text; a wrap template puts its top before and its
// bottom after the selected lines.
class CCodeTemplate
{
public:
    // Reads the "Template" element that is the current child (or the current
    // element); "Name" and "Top" are required. Afterwards the element is the
    // current child again.
    bool LoadXml(CXmlDocument &doc);

    std::string m_name;
    // "Type" exactly "wrap".
    bool m_wrap = false;
    std::string m_top;
    std::string m_bottom;
    // The attribute PropertyTable="yes"; kept, not consulted.
    bool m_propertyTable = false;
    // Given by the menu that shows the templates.
    std::int32_t m_commandNumber = 0;
};
