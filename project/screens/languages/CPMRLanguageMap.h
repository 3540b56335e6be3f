#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

// The secondary (sub-language) identifiers of a language, 0 to 255 each.
using CSecondaryIds = std::vector<std::uint8_t>;

// One language, identified the Windows way: a primary language identifier and
// the secondary identifiers it covers. The installed languages, the project's
// languages and every message table carry one.
class CPMRLanguageMap : public pm::ArchiveObject
{
public:
    CPMRLanguageMap() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, Name, MsgFile, RTL, Default, Primary, then
    // the secondary ids as a byte array (count, bytes).
    void Serialize(pm::Archive &ar) override;

    // Adds "Language" as a child of the current element: "Name", "RTL" (only
    // when set), "Default", "Primary" and "Secondary" with one "ID" per id.
    // The messages file's path is never written.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the current child when it is "Language", else the current element
    // when that is "Language". "Name" and "Primary" are required: without them
    // the result is false, the fields read before stay read, and the cursor is
    // where it was. After a read of the current child it is the current child
    // again.
    bool ReadXml(CXmlDocument &doc);

    std::string m_name;
    std::int32_t m_primary = -1;
    std::int32_t m_rtl = 0;
    CSecondaryIds m_secondary;
    // Full path of this language's messages file; found by the manager of the
    // installed languages.
    std::string m_msgFile;
    std::int32_t m_default = 0;
};

// Languages in list order, owned by the list.
using CPMRLanguageMapList = std::vector<std::unique_ptr<CPMRLanguageMap>>;

// True when both maps exist, have the same primary id, and every secondary id
// of `a` is one of `b` (a map `a` without secondary ids covers every `b`).
bool LanguageMapsMatch(const CPMRLanguageMap *a, const CPMRLanguageMap *b);

// Copies every field of `source` into `target`; nothing when either is missing.
void CopyLanguageMap(const CPMRLanguageMap *source, CPMRLanguageMap *target);

// True when every id of `wanted` is one of `held`.
bool ContainsSecondaryIds(const CSecondaryIds &held, const CSecondaryIds &wanted);
