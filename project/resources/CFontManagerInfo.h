#pragma once

#include "platform/ArchiveClass.h"

#include <string>

namespace pm {
class Archive;
}

// One font a setup carries: its face name, its file here and its name inside
// the setup.
class CFontManagerInfo : public pm::ArchiveObject
{
public:
    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override;

    std::string m_faceName;
    std::string m_fontFile;
    std::string m_setupName;
};
