/*
 * Stores one font record as three strings and sets up its archive class during static
 * initialisation.
 */
#include "project/resources/CFontManagerInfo.h"

#include "platform/Archive.h"

const pm::ArchiveClass &CFontManagerInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CFontManagerInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CFontManagerInfo>);
    return cls;
}

static const bool registeredCFontManagerInfo = (CFontManagerInfo::archiveClass(), true);

void CFontManagerInfo::Serialize(pm::Archive &ar)
{
    // Both branches keep one field order; changing only one would load strings into the wrong
    // members.
    if (ar.isStoring())
        ar << m_faceName << m_fontFile << m_setupName;
    else
        ar >> m_faceName >> m_fontFile >> m_setupName;
}
