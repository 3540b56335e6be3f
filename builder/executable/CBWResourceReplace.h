#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Rewrites the version and icon resources of an executable, and reads its
// version information. Resources are rebuilt by the program's own PE writer,
// so rewriting is supported on every build system.
class CBWResourceReplace
{
public:
    // The texts of a version record, in the record's order.
    enum TextField {
        Comments,
        InternalName,
        ProductName,
        CompanyName,
        LegalCopyright,
        FileDescription,
        LegalTrademarks,
        PrivateBuild,
        OriginalFilename,
        SpecialBuild,
        TextFieldCount
    };

    // A version record: the four version words and the ten texts (UTF-8; an
    // empty text is left out of the string table).
    struct VersionRecord
    {
        std::uint32_t fileVersionMS = 0;
        std::uint32_t fileVersionLS = 0;
        std::uint32_t productVersionMS = 0;
        std::uint32_t productVersionLS = 0;
        std::array<std::string, TextFieldCount> texts;
    };

    // The string names of the texts ("Comments", "InternalName", ...).
    static std::string_view TextFieldName(int field);

    // 1: the resources of executables can always be rewritten.
    static int IsReplaceSupported(std::string_view libraryFolder);
    // 0 when the target's version resource now carries the record's values;
    // otherwise 1 and a text in `error`.
    static int ReplaceVersionResources(std::string_view libraryFolder, std::string_view target,
                                       const VersionRecord &record, std::string &error);
    // 0 when the target's icon group `iconId` now comes from the icon file;
    // otherwise 1 and a text in `error`.
    static int ReplaceIcon(std::string_view libraryFolder, std::string_view target,
                           std::string_view iconFile, int iconId, std::string &error);
    // Fills the record from the file's own version resource; a file without one
    // leaves it empty.
    static void ReadVersionInfo(std::string_view path, VersionRecord &record);

    // The version words of a text such as "2.1.0.7": parts split at "." (a
    // missing or non-numeric part reads as 0), most significant word = part 0
    // × 65536 + (part 1 AND 0xFFFF), least = part 2 × 65536 + (part 3 AND 0xFFFF).
    static void ParseVersionWords(std::string_view text, std::uint32_t &ms, std::uint32_t &ls);
};
