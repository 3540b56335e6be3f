/*
 * Stores one message id with its text, moves the pair through an archive, and supplies the two
 * rules the message tables apply before storing. The constructor checks neither rule, so code that
 * takes ids or texts from elsewhere calls CheckId and TextUntilNul first.
 */
#include "project/screens/languages/CPMRMessageID.h"

#include "foundation/xml/XmlDocument.h"

#include "platform/Archive.h"

CPMRMessageID::CPMRMessageID(std::string id, std::string text)
    : m_id(std::move(id)), m_text(std::move(text))
{
}

const pm::ArchiveClass &CPMRMessageID::archiveClass()
{
    // Built on the first call, so it is ready even when another static initialiser asks for it
    // earlier.
    static const pm::ArchiveClass cls("CPMRMessageID", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRMessageID>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRMessageID = (CPMRMessageID::archiveClass(), true);

void CPMRMessageID::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring())
        ar << m_id << m_text;
    else
        ar >> m_id >> m_text;
}

pm::Status CPMRMessageID::CheckId(std::string_view id)
{
    if (CXmlDocument::IsXmlName(id))
        return pm::Status::success();
    return pm::Status::failure("The message id \"" + std::string(TextUntilNul(id)) +
                               "\" is not valid: an id starts with a letter or \"_\" and holds "
                               "only letters, digits, \"_\", \"-\" and \".\".");
}

std::string_view CPMRMessageID::TextUntilNul(std::string_view text)
{
    // Without a NUL, find gives npos and substr returns the whole text. The result is a view into
    // the caller's characters, not a copy.
    return text.substr(0, text.find('\0'));
}
