#pragma once

#include "platform/ArchiveClass.h"

#include <string>

namespace pm {
class Archive;
}

// One named value of a variable table; the name is kept in upper case.
class CVarData : public pm::ArchiveObject
{
public:
    CVarData() = default;
    CVarData(std::string name, std::string value);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The archive form holds nothing: a stored table keeps its records' places
    // only, each with an empty name and value.
    void Serialize(pm::Archive &ar) override;

    std::string m_name;
    std::string m_value;
};
