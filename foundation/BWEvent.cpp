/*
 * Keeps a named script with its arguments, moves it to and from an archive, and finds it in a list
 * by name.
 */
#include "foundation/BWEvent.h"

#include "foundation/CaseFold.h"
#include "platform/Archive.h"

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
    // Both branches must list the fields in the same order, as the values are read back by
    // position.
    if (ar.isStoring())
        ar << m_arguments << m_name << m_script;
    else
        ar >> m_arguments >> m_name >> m_script;
}

CBWEvent *FindEvent(const CBWEventList &events, std::string_view name)
{
    // Empty entries are skipped and the first match wins. The list still owns the event that is
    // returned.
    for (const auto &event : events) {
        if (event && pm::equalsNoCase(event->m_name, name))
            return event.get();
    }
    return nullptr;
}
