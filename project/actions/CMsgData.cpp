/*
 * Stores one message as four plain values and registers its class under the name that archives
 * use.
 */
#include "project/actions/CMsgData.h"

#include "platform/Archive.h"

CMsgData::CMsgData(std::int32_t kind, std::string msgID, std::string section, std::string text)
    : m_kind(kind), m_msgID(std::move(msgID)), m_section(std::move(section)),
      m_text(std::move(text))
{
}

const pm::ArchiveClass &CMsgData::archiveClass()
{
    static const pm::ArchiveClass cls("CMsgData", 0, false, pm::ArchiveClass::factoryOf<CMsgData>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCMsgData = (CMsgData::archiveClass(), true);

void CMsgData::Serialize(pm::Archive &ar)
{
    // Both branches must name the four members in the same order, since no record version is
    // stored that could tell a changed layout apart.
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Message \"" + m_msgID + "\"");
        ar << m_kind << m_msgID << m_section << m_text;
    } else {
        ar >> m_kind >> m_msgID >> m_section >> m_text;
    }
}
