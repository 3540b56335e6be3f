/*
 * Moves script events between memory, project XML and archives, and finds them by name. The
 * section functions walk the list and hand each event to WriteXml or ReadXml, while Serialize is a
 * separate binary route. The XML form always carries the bookmarks, the archive form only in a
 * designer snapshot. The XML methods share the document's cursor, so whatever they enter they must
 * leave before they return.
 */
#include "foundation/records/BWEvent.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

CBWEvent::CBWEvent(std::string name, std::string script, std::string arguments)
    : m_arguments(std::move(arguments)), m_name(std::move(name)), m_script(std::move(script))
{
}

const pm::ArchiveClass &CBWEvent::archiveClass()
{
    // A function-local static is built on the first call, so the class object is ready even when
    // start-up code in another source file asks for it.
    static const pm::ArchiveClass cls("CBWEvent", 1, true, pm::ArchiveClass::factoryOf<CBWEvent>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCBWEvent = (CBWEvent::archiveClass(), true);

bool CBWEvent::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Event", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(m_bookmarks.size() * 4);
    for (std::int32_t value : m_bookmarks) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
    // The chain stops at the first failure, but the element is still left below, so the caller's
    // cursor is restored either way.
    const bool ok = WriteXmlString(doc, "Name", m_name) && WriteXmlString(doc, "Args", m_arguments)
        && WriteXmlString(doc, "Script", m_script)
        && doc.AddElementEx("BookMarks", CXmlDocument::BytesToBase64(bytes.data(), bytes.size()),
                            CXmlDocument::AddAsChild)
        && doc.SetAttributeIntAt(doc.GetChildPosition(), "count",
                                 static_cast<int>(m_bookmarks.size()));
    doc.LeaveElement();
    return ok;
}

// The bookmarks of a "BookMarks" element. Its "count" says how many values the
// author had; the array never grows past what the Base64 text really holds, so
// a damaged or hostile count costs nothing. A count below 0 is 0.
static std::vector<std::int32_t> readBookmarks(std::string_view countText, std::string_view text)
{
    std::vector<std::int32_t> values;
    const std::int32_t count = std::max(pm::crtAtoi(countText), 0);
    if (count == 0 || text.empty())
        return values;
    // The first call has no buffer and only measures; its result sizes the buffer that the second
    // call fills.
    std::vector<unsigned char> bytes(CXmlDocument::Base64ToBytes(text, nullptr, 0));
    const std::size_t decoded = CXmlDocument::Base64ToBytes(text, bytes.data(), bytes.size());
    // A value partly held keeps the bytes there are; the rest of it is 0.
    const std::size_t held = (decoded + 3) / 4;
    // The smaller number wins. A count of 5 with 6 decoded bytes gives (6 + 3) / 4 = 2 values, the
    // second built from two bytes; a count of 1 with 8 bytes gives one value, and the loop stops
    // at the fifth byte.
    values.assign(std::min(static_cast<std::size_t>(count), held), 0);
    for (std::size_t i = 0; i < decoded && i / 4 < values.size(); ++i) {
        auto &value = values[i / 4];
        // The bytes are joined as unsigned numbers, so a set top bit gives a negative value
        // without a signed shift.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value)
                                          | std::uint32_t(bytes[i]) << (8 * (i % 4)));
    }
    return values;
}

bool CBWEvent::ReadXml(CXmlDocument &doc)
{
    // Remembers whether this call moved the cursor down. Only then may finish() move it up again;
    // an element the caller had already entered stays entered.
    bool entered = false;
    if (doc.GetChildElementName() == "Event") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (doc.GetElementNameAt(doc.GetCurrentPosition()) != "Event") {
        return false;
    }
    auto finish = [&](bool result) {
        if (entered)
            doc.LeaveElement();
        return result;
    };
    if (!ReadXmlString(doc, "Name", m_name))
        return finish(false);
    // The result is ignored because an event may have no arguments. A failure at "Script" below
    // leaves the fields read so far changed.
    ReadXmlString(doc, "Args", m_arguments);
    if (!ReadXmlString(doc, "Script", m_script))
        return finish(false);
    // The search starts again from the first child, so it does not depend on where the reads above
    // left the cursor. Without a "BookMarks" element the present bookmarks stay.
    doc.RewindChildren();
    if (doc.FindNextChildElement("BookMarks"))
        m_bookmarks = readBookmarks(doc.GetChildAttribute("count"), doc.GetChildText());
    return finish(true);
}

void CBWEvent::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    // Arguments come before the name here, unlike in the XML form. Both branches must keep the
    // same order, since the archive holds no field names.
    if (ar.isStoring())
        ar << m_arguments << m_name << m_script;
    else
        ar >> m_arguments >> m_name >> m_script;
    if (!ar.isDesignerSnapshot())
        return;
    // An undo step or a sheet's Cancel gives the author's bookmarks back.
    if (ar.isStoring()) {
        // The count goes first because the reading branch sizes its list from it before it takes
        // the values.
        ar.writeCount(m_bookmarks.size());
        for (std::int32_t line : m_bookmarks)
            ar << line;
        return;
    }
    m_bookmarks.assign(ar.readCount(4), 0);
    for (std::int32_t &line : m_bookmarks)
        ar >> line;
}

bool WriteEventsSection(CXmlDocument &doc, const CBWEventList &events)
{
    return pm::writeXmlSection(doc, "Events", events, [](CXmlDocument &d, const CBWEvent &event) {
        return event.WriteXml(d);
    });
}

bool ReadEventsSection(CXmlDocument &doc, CBWEventList &events)
{
    return pm::readXmlSection(doc, "Events", "Event", events,
                              [](CXmlDocument &d, CBWEvent &event) { return event.ReadXml(d); });
}

CBWEvent *FindEvent(const CBWEventList &events, std::string_view name)
{
    // Empty slots in the list are skipped. The pointer returned is borrowed: the list still owns
    // the event.
    for (const auto &event : events) {
        if (event && pm::equalsNoCase(event->m_name, name))
            return event.get();
    }
    return nullptr;
}
