#pragma once

#include "project/screens/drawing/CStyleData.h"
#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>
#include <string_view>

class CXmlDocument;

namespace pm {
class Archive;
}

// A screen theme: a named screen style kept as one XML file ("PMR7ThemeData")
// in a folder of its own together with the images the style names.
class CPMRThemeData : public pm::ArchiveObject
{
public:
    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Record version 1, IsDefault, Name, File, Folder, then the style.
    void Serialize(pm::Archive &ar) override;

    // "Name", "IsDefault" and "StyleData" as children of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads a theme file: the root "PMR7ThemeData" with "Name" and a readable
    // style. With `readDefault` the "IsDefault" child is read as well.
    bool ReadFile(std::string_view path, bool readDefault);

    std::int32_t m_isDefault = 0;
    std::string m_name;   // compared exactly
    std::string m_file;   // the theme's XML file
    std::string m_folder; // the folder holding it and its images, no trailing separator
    CStyleData m_style;
};
