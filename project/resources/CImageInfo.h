#pragma once

#include "platform/ArchiveClass.h"
#include "platform/Paths.h"

#include <cstdint>
#include <string>

namespace pm {
class Archive;
}

// One image the installer screens use: where it is on this machine, its name
// inside the setup (given by the build) and the category the build gave it.
class CImageInfo : public pm::ArchiveObject
{
public:
    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Source, Target and Kind; the record has no version number of its own.
    void Serialize(pm::Archive &ar) override;

    // The part of Target after its last "\" or "/"; Target itself without one.
    std::string GetTargetFileName() const;

    // The name the screens know the image by: the project's path, or the host
    // path of a theme's image.
    std::string m_source;
    std::string m_target; // the converted file; its name is the name inside the setup
    std::int32_t m_kind = 0;
    // Where the build reads the image on this machine (not in the record).
    pm::HostPath m_file;
};
