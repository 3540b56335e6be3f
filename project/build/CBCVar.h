#pragma once

#include "platform/ArchiveClass.h"

#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

// One design-time constant of a build configuration ("#VERSION#" = "1.2"). Every
// configuration holds constants of the same names in the same order, each with
// its own value.
class CBCVar : public pm::ArchiveObject
{
public:
    CBCVar() = default;
    CBCVar(std::string name, std::string value)
        : m_Name(std::move(name)), m_Value(std::move(value))
    {
    }

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override;

    // "BCVar" with "Name" and "Value", added as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the "BCVar" element that is the current child.
    bool ReadXml(CXmlDocument &doc);

    std::string m_Name;
    std::string m_Value;
};

using CBCVarList = std::vector<std::unique_ptr<CBCVar>>;
