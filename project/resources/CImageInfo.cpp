#include "project/resources/CImageInfo.h"

#include "platform/Archive.h"

const pm::ArchiveClass &CImageInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CImageInfo", 0, false,
                                      pm::ArchiveClass::factoryOf<CImageInfo>);
    return cls;
}

static const bool registeredCImageInfo = (CImageInfo::archiveClass(), true);

void CImageInfo::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Image \"" + m_source + "\"");
        // Source is the name the screens know the image by, found as they
        // find it; Target the converted file, whose name is its header file's.
        ar << pm::RuntimePathField(pm::StoredPath(m_source))
           << pm::RuntimePathField(pm::HostPath::fromNative(m_target), pm::RuntimeUse::FileName)
           << m_kind;
    } else {
        ar >> m_source >> m_target >> m_kind;
    }
}

std::string CImageInfo::GetTargetFileName() const
{
    // Target is the converted file's host path in the build, its Windows form
    // in the setup: the name follows the last separator of either.
    const std::size_t separator = m_target.find_last_of("\\/");
    return separator == std::string::npos ? m_target : m_target.substr(separator + 1);
}
