#pragma once

#include "platform/ArchiveClass.h"

#include <memory>
#include <string>
#include <vector>

// One message of a language table: a message id ("IDS_HEADER_TEXT", ...) and
// its text in that language. Ids compare exactly, case included.
class CPMRMessageID : public pm::ArchiveObject
{
public:
    CPMRMessageID() = default;
    CPMRMessageID(std::string id, std::string text);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, id, text.
    void Serialize(pm::Archive &ar) override;

    std::string m_id;
    std::string m_text;
};

// A table's messages, in table order; the table owns them.
using CPMRMessageIDList = std::vector<std::unique_ptr<CPMRMessageID>>;
