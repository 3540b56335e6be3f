#pragma once

#include "platform/ArchiveClass.h"

#include <string>
#include <string_view>

namespace pm {
class Archive;
}

// The description of one runtime module, a package of files an author can
// add to a setup, read from its XML file ("PMR70RTMODULE").
class CPMR7RTMData : public pm::ArchiveObject
{
public:
    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // The record keeps nothing in an archive.
    void Serialize(pm::Archive &ar) override;

    // False when the file is missing, is no XML or has no "PMR70RTMODULE"
    // element; a missing child leaves its field empty.
    bool ReadFile(std::string_view path);
    void Copy(const CPMR7RTMData &other);

    std::string m_descriptionFile; // the XML file it was read from
    std::string m_name;            // looked up ignoring case
    std::string m_description;
    std::string m_size;            // display text
    std::string m_filename;
    std::string m_infoFile;
};
