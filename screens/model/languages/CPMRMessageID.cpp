/*
 * Stores and loads one message as record version, id and text, in that order, and makes its
 * archive class known during static initialisation.
 */
#include "screens/model/languages/CPMRMessageID.h"

#include "platform/Archive.h"

CPMRMessageID::CPMRMessageID(std::string id, std::string text)
    : m_id(std::move(id)), m_text(std::move(text))
{
}

const pm::ArchiveClass &CPMRMessageID::archiveClass()
{
    // Local to the function, so it exists whenever it is first asked for, whatever the
    // initialisation order.
    static const pm::ArchiveClass cls("CPMRMessageID", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRMessageID>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registered = (CPMRMessageID::archiveClass(), true);

void CPMRMessageID::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_id << m_text;
    else
        ar >> m_id >> m_text;
}
