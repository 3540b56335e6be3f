#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// One event of the installer with the Lua script that runs when it fires
// ("On Startup", "On Pre Install", ...): the argument list the script
// receives, the script and the bookmarks the author set in the script editor.
// Screens, the project and the uninstaller own lists of these.
class CBWEvent : public pm::ArchiveObject
{
public:
    CBWEvent() = default;
    CBWEvent(std::string name, std::string script, std::string arguments);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // XML form: an "Event" element with "Name", "Args", "Script" and
    // "BookMarks" (the Base64 of the bookmarks, 4 bytes each, least significant
    // first, with their number in "count"), added as a child of the current
    // element.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the current child when it is an "Event" element, else the current
    // element when it is one; "Name" and "Script" must be there. The cursor is
    // left where it was.
    bool ReadXml(CXmlDocument &doc);

    // Archive form: record version 1, arguments, name, script; the caret
    // stays out of it, and the bookmarks are only in a designer snapshot.
    void Serialize(pm::Archive &ar) override;

    // e.g. "number e_ErrorCode, string e_ErrorMsgID"
    std::string m_arguments;
    std::string m_name;
    std::string m_script;
    // Zero-based script lines the author marked in the script editor.
    std::vector<std::int32_t> m_bookmarks;
    // Where the script editor left its caret; kept only while the program runs.
    std::int32_t m_caretLine = 0;
    std::int32_t m_caretColumn = 0;
};

// Owners keep their events in list order and own them.
using CBWEventList = std::vector<std::unique_ptr<CBWEvent>>;

// An "Events" element with one "Event" per event, in list order.
bool WriteEventsSection(CXmlDocument &doc, const CBWEventList &events);
// Replaces the list with the events of the "Events" child of the current
// element (none when it is missing). Every "Event" element gives one event,
// also after a failed read; the result is false when any read failed.
bool ReadEventsSection(CXmlDocument &doc, CBWEventList &events);

// The first event whose name equals `name` without regard to case; null when
// there is none.
CBWEvent *FindEvent(const CBWEventList &events, std::string_view name);
