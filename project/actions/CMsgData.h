#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>

namespace pm {
class Archive;
}

// One message of a message table in the INI form of language files: its
// identifier (the key), the section that holds it and its text.
class CMsgData : public pm::ArchiveObject
{
public:
    CMsgData() = default;
    CMsgData(std::int32_t kind, std::string msgID, std::string section, std::string text);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form, with no record version: kind, identifier, section, text.
    void Serialize(pm::Archive &ar) override;

    // 1 for a message read from a file.
    std::int32_t m_kind = 0;
    std::string m_msgID;
    std::string m_section = "Notice";
    std::string m_text;
};
