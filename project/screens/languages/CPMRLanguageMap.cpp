/*
 * Holds the data of one language and moves it to and from the archive and XML, and compares and
 * copies such records. Two languages are the same for LanguageMapsMatch when their primary ids are
 * equal and the secondary ids of the first all occur in the second; name and the other fields play
 * no part. The primary id and the name are what an XML record must have to be read.
 */
#include "project/screens/languages/CPMRLanguageMap.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

const pm::ArchiveClass &CPMRLanguageMap::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRLanguageMap", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRLanguageMap>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRLanguageMap = (CPMRLanguageMap::archiveClass(), true);

void CPMRLanguageMap::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // Loading must take the fields in this same order, as the archive code here puts no names
        // beside them.
        ar << m_name << m_msgFile << m_rtl << m_default << m_primary;
        ar.writeCount(m_secondary.size());
        if (!m_secondary.empty())
            ar.writeBytes(m_secondary.data(), m_secondary.size());
    } else {
        ar >> m_name >> m_msgFile >> m_rtl >> m_default >> m_primary;
        m_secondary.clear();
        const std::uint64_t count = ar.readCount(1);
        m_secondary.resize(static_cast<std::size_t>(count));
        // A short read empties the list, so no partly filled ids remain. The count is tested first
        // because an empty list has no bytes to fetch.
        if (count != 0 && !ar.readBytes(m_secondary.data(), m_secondary.size()))
            m_secondary.clear();
    }
}

bool CPMRLanguageMap::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Language", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlString(doc, "Name", m_name);
    // "RTL" is written only when set; "Default" and "Primary" are written even when zero.
    if (m_rtl != 0)
        WriteXmlInt(doc, "RTL", m_rtl);
    WriteXmlInt(doc, "Default", m_default);
    WriteXmlInt(doc, "Primary", m_primary);
    if (doc.AddElementEx("Secondary", {}, CXmlDocument::AddAsChild) && doc.EnterElement()) {
        for (std::uint8_t id : m_secondary)
            WriteXmlInt(doc, "ID", id);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

bool CPMRLanguageMap::ReadXml(CXmlDocument &doc)
{
    // Kept for fail(), which must undo the step into "Language" when a required value is missing.
    const int parent = doc.GetParentPosition();
    const int current = doc.GetCurrentPosition();
    const int child = doc.GetChildPosition();
    bool entered = false;
    if (child != 0 && doc.GetChildElementName() == "Language") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (current == 0 || doc.GetElementNameAt(current) != "Language") {
        return false;
    }

    // A caller walking a list of languages goes on with the next one.
    auto fail = [&] {
        doc.SetCursor(parent, current, child);
        return false;
    };
    if (!ReadXmlString(doc, "Name", m_name))
        return fail();
    ReadXmlString(doc, "MsgFile", m_msgFile);
    ReadXmlInt(doc, "RTL", m_rtl);
    ReadXmlInt(doc, "Default", m_default);
    if (!ReadXmlInt(doc, "Primary", m_primary))
        return fail();

    // The old ids are dropped only after "Name" and "Primary" were found, so a refused record
    // keeps them. A record without "Secondary" ends with no ids.
    m_secondary.clear();
    doc.RewindChildren();
    if (doc.FindNextChildElement("Secondary") && doc.EnterElement()) {
        // Ids are single bytes, so a text of 258 is kept as 2.
        while (doc.FindNextChildElement("ID"))
            m_secondary.push_back(static_cast<std::uint8_t>(pm::crtAtoi(doc.GetChildText())));
        doc.LeaveElement();
    }
    if (entered)
        doc.LeaveElement();
    return true;
}

// Order and repeats do not matter: held 1, 2, 3 contains wanted 3, 1 but not wanted 4. An empty
// wanted list is contained in every list.
bool ContainsSecondaryIds(const CSecondaryIds &held, const CSecondaryIds &wanted)
{
    return std::all_of(wanted.begin(), wanted.end(), [&](std::uint8_t id) {
        return std::find(held.begin(), held.end(), id) != held.end();
    });
}

// The test is one-sided. With equal primaries, a with id 1 matches b with ids 1 and 2, but
// swapping the arguments gives false because 2 is not held. A null on either side never matches,
// not even another null.
bool LanguageMapsMatch(const CPMRLanguageMap *a, const CPMRLanguageMap *b)
{
    if (!a || !b || a->m_primary != b->m_primary)
        return false;
    return ContainsSecondaryIds(b->m_secondary, a->m_secondary);
}

void CopyLanguageMap(const CPMRLanguageMap *source, CPMRLanguageMap *target)
{
    // A null on either side, or copying a record onto itself, leaves the target as it was.
    if (!source || !target || source == target)
        return;
    target->m_name = source->m_name;
    target->m_primary = source->m_primary;
    target->m_rtl = source->m_rtl;
    target->m_msgFile = source->m_msgFile;
    target->m_default = source->m_default;
    target->m_secondary = source->m_secondary;
}
