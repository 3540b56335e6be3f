#include "project/resources/CImageInfo.h"

#include "platform/Archive.h"
#include "platform/PathNames.h"

const pm::ArchiveClass &CImageInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CImageInfo", 0, false,
                                      pm::ArchiveClass::factoryOf<CImageInfo>);
    return cls;
}

static const bool registered = (CImageInfo::archiveClass(), true);

void CImageInfo::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Image \"" + m_source + "\"");
        ar << m_source << m_target << m_kind;
    } else {
        ar >> m_source >> m_target >> m_kind;
    }
}

std::string CImageInfo::GetTargetFileName() const
{
    return std::string(pm::fileNamePart(m_target, pm::PathStyle::Target));
}
