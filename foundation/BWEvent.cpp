#include "foundation/BWEvent.h"

#include "foundation/CaseFold.h"
#include "foundation/CrtNumbers.h"
#include "foundation/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

CBWEvent::CBWEvent(std::string name, std::string script, std::string arguments)
    : m_arguments(std::move(arguments)), m_name(std::move(name)), m_script(std::move(script))
{
}

const pm::ArchiveClass &CBWEvent::archiveClass()
{
    static const pm::ArchiveClass cls("CBWEvent", 1, true, pm::ArchiveClass::factoryOf<CBWEvent>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registered = (CBWEvent::archiveClass(), true);

void CBWEvent::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_arguments << m_name << m_script;
    else
        ar >> m_arguments >> m_name >> m_script;
}

CBWEvent *FindEvent(const CBWEventList &events, std::string_view name)
{
    for (const auto &event : events) {
        if (event && pm::equalsNoCase(event->m_name, name))
            return event.get();
    }
    return nullptr;
}

bool CBWEvent::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Event", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    doc.AddElementEx("Name", m_name, CXmlDocument::AddAsChild);
    doc.AddElementEx("Args", m_arguments, CXmlDocument::AddAsChild);
    doc.AddElementEx("Script", m_script, CXmlDocument::AddAsChild);
    std::string bytes;
    bytes.reserve(m_bookmarks.size() * 4);
    for (std::int32_t value : m_bookmarks) {
        const auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
    const std::string text = CXmlDocument::BytesToBase64(
        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    doc.AddElementEx("BookMarks", text, CXmlDocument::AddAsChild);
    doc.SetAttributeIntAt(doc.GetChildPosition(), "count",
                          static_cast<int>(m_bookmarks.size()));
    doc.LeaveElement();
    return true;
}

bool CBWEvent::ReadXml(CXmlDocument &doc)
{
    bool entered = false;
    if (doc.GetChildElementName() == "Event") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (doc.GetElementNameAt(doc.GetCurrentPosition()) != "Event") {
        return false;
    }
    auto fail = [&]() {
        if (entered)
            doc.LeaveElement();
        return false;
    };
    if (!ReadXmlString(doc, "Name", m_name))
        return fail();
    ReadXmlString(doc, "Args", m_arguments);
    if (!ReadXmlString(doc, "Script", m_script))
        return fail();
    doc.RewindChildren();
    if (doc.FindNextChildElement("BookMarks")) {
        // The count is trusted only as far as the stored bytes reach.
        std::int32_t count = pm::crtAtoi(doc.GetChildAttribute("count"));
        if (count < 0)
            count = 0;
        const std::string text = doc.GetChildText();
        std::vector<unsigned char> bytes;
        std::size_t decoded = 0;
        if (count > 0 && !text.empty()) {
            const std::size_t room = CXmlDocument::Base64ToBytes(text, nullptr, 0);
            bytes.assign(room + 4, 0);
            decoded = CXmlDocument::Base64ToBytes(text, bytes.data(), bytes.size());
        }
        const std::size_t held = (decoded + 3) / 4;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), held);
        m_bookmarks.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t u = 0;
            for (int b = 0; b < 4; ++b)
                u |= static_cast<std::uint32_t>(bytes[i * 4 + b]) << (8 * b);
            m_bookmarks[i] = static_cast<std::int32_t>(u);
        }
    }
    if (entered)
        doc.LeaveElement();
    return true;
}

bool WriteEventsSection(CXmlDocument &doc, const CBWEventList &events)
{
    return pm::writeXmlSection(doc, "Events", events,
                               [](CXmlDocument &d, const CBWEvent &e) { return e.WriteXml(d); });
}

bool ReadEventsSection(CXmlDocument &doc, CBWEventList &events)
{
    return pm::readXmlSection(doc, "Events", "Event", events,
                              [](CXmlDocument &d, CBWEvent &e) { return e.ReadXml(d); });
}
