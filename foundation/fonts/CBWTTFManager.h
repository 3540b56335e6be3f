#pragma once

#include "foundation/fonts/CBWTTFInfo.h"
#include "platform/Paths.h"
#include "platform/Status.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {
class Archive;
class ArchiveStream;
struct ArchiveTextWarning;
}

// Collects the TrueType and OpenType fonts a setup must carry: for each font
// description a screen uses, the complete font file is taken from the
// installed fonts once. Only a font whose family is the face name asked for
// is taken (the font configuration's substitutes never are), and a font whose
// licence forbids embedding is refused with a message.
class CBWTTFManager
{
public:
    CBWTTFManager() = default;
    virtual ~CBWTTFManager() = default;
    CBWTTFManager(const CBWTTFManager &) = delete;
    CBWTTFManager &operator=(const CBWTTFManager &) = delete;

    // Collects the font for `description` (its font data is not read). False
    // when it is already collected, skipped, not embeddable, not installed or
    // unreadable.
    bool AddFont(const CBWTTFInfo &description);
    // Forgets every collected font and empties the skip list.
    void RemoveAllFonts();

    // Archive form of the collection, part of the setup configuration file:
    // the object list of the fonts (count, then each font with its class).
    void Serialize(pm::Archive &ar);
    // Writes the archive form to `file`.
    [[nodiscard]] pm::Status WriteToFile(pm::ArchiveStream &file);
    // Writes the archive form to a file of its own, in the setup's character
    // set; face names it cannot hold go to `warnings` when given.
    [[nodiscard]] pm::Status SaveToFile(const pm::HostPath &path,
                                        std::vector<pm::ArchiveTextWarning> *warnings = nullptr);

    // Face names never collected (compared without regard to case).
    void AddSkippedFace(std::string_view faceName) { m_skipList.emplace_back(faceName); }
    const std::vector<std::unique_ptr<CBWTTFInfo>> &GetFonts() const { return m_fonts; }

private:
    std::vector<std::string> m_skipList;
    std::vector<std::unique_ptr<CBWTTFInfo>> m_fonts;
};
