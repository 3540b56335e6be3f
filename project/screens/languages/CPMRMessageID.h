#pragma once

#include "platform/ArchiveClass.h"
#include "platform/Status.h"

#include <memory>
#include <string>
#include <string_view>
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

    // An id names an element of the messages file, so it must be an XML name;
    // anything else is refused with a text that says so.
    static pm::Status CheckId(std::string_view id);
    // A text ends at its first NUL, as the strings of the messages file do.
    static std::string_view TextUntilNul(std::string_view text);

    std::string m_id;
    std::string m_text;
};

// A table's messages, in table order; the table owns them.
using CPMRMessageIDList = std::vector<std::unique_ptr<CPMRMessageID>>;
