#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>

class CXmlDocument;

namespace pm {
class Archive;
}

// One session variable: a named text that an author writes into paths, texts
// and settings and that expansion replaces by its value. The name is the whole
// token with its delimiters ("%AppFolder%", "#WINDIR#") and is matched exactly,
// letter case included.
class CSessionVar : public pm::ArchiveObject
{
public:
    // What the variable is; the settings page groups its list by it.
    enum Type : std::int32_t {
        // Set by the program itself; never written to the project file.
        BuiltIn = 0,
        ProductInformation = 1,
        FolderDefault = 2,
        // The author's own; the only kind the author may remove.
        Custom = 10,
    };

    CSessionVar() = default;
    CSessionVar(std::string name, std::string value, std::int32_t type);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, name, value, type.
    void Serialize(pm::Archive &ar) override;

    // Adds a "SessionVar" element (Name, Value, Type) after the current child.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the "SessionVar" element that is the current child; a missing
    // field keeps its value. False when the element cannot be entered.
    bool ReadXml(CXmlDocument &doc);

    std::string m_name;
    std::string m_value;
    std::int32_t m_type = Custom;
};
