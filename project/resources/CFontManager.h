#pragma once

#include "project/resources/CFontManagerInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The fonts a setup carries besides the project's files, with the pattern of
// their names inside the setup. Font files are looked up as Windows finds
// them: through the registry's font list and the fonts folder of the Windows
// system the program looks at.
class CFontManager : public pm::ArchiveObject
{
public:
    CFontManager() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // The font list as an object list.
    void Serialize(pm::Archive &ar) override;

    void SetFileNamePattern(std::string_view pattern) { m_namePattern = pattern; }
    // Deletes every font; the next one is number 1 again.
    void RemoveAll();
    bool FindFont(std::string_view face) const;
    int GetCount() const { return static_cast<int>(m_fonts.size()); }

    // Adds the font of that face unless it is one every Windows has or is
    // listed already. True means that no file was found for it (nothing added).
    bool AddFont(std::string_view face);
    // The file the registry names for "<face> (TrueType)", or "Error".
    std::string GetFontFileByFace(std::string_view face) const;
    // As above with "<face> <style> (TrueType)" first.
    std::string GetFontFileByFaceAndStyle(std::string_view face, std::string_view style) const;
    // The first "*.ttf" of the fonts folder whose family name is `face`
    // (ignoring case), or "Error".
    std::string FindFontFileByName(std::string_view face) const;
    // The family name of a TrueType file, or "Unknown".
    static std::string GetTrueTypeFamilyName(std::string_view file);

    std::vector<std::unique_ptr<CFontManagerInfo>> m_fonts;
    std::int32_t m_nextNumber = 1;
    // The Windows family the program reports: always the NT family.
    std::int32_t m_platform = 2;
    std::string m_namePattern = "font%d.dat";

private:
    std::string fontsFolder() const;
    std::string registryFontFile(const std::string &valueName) const;
};
