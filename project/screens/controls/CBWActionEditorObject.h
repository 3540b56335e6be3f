#pragma once

#include <string>

// One constant offered to a screen's scripts in the action editor: its kind
// ("Button", "PackageCategory", ...) and its name.
class CBWActionEditorObject
{
public:
    CBWActionEditorObject() = default;
    CBWActionEditorObject(std::string kind, std::string name)
        : m_kind(std::move(kind)), m_name(std::move(name))
    {
    }

    std::string m_kind;
    std::string m_name;
};
