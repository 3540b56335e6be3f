#include "project/settings/CDependencyFile.h"

#include "platform/Archive.h"

const pm::ArchiveClass &CDependencyFile::archiveClass()
{
    static const pm::ArchiveClass cls("CDependencyFile", 1, true,
                                      pm::ArchiveClass::factoryOf<CDependencyFile>);
    return cls;
}

static const bool registeredCDependencyFile = (CDependencyFile::archiveClass(), true);

void CDependencyFile::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        // Named as the build read it: the host path its constants gave.
        pm::Archive::ItemScope item(
            ar, "Dependency file \"" +
                    (m_DataPath.empty() ? m_File : pm::shownHostPath(m_DataPath)) + "\"");
        // The setup extracts the support file under its name, the module's
        // path's last; the file it was read from is recorded.
        ar << pm::RuntimePathField(pm::StoredPath(m_File), pm::RuntimeUse::FileName) << m_FileSize
           << m_ArchiveSize << pm::RuntimePathField(pm::HostPath::fromNative(m_DataPath));
    } else {
        ar >> m_File >> m_FileSize >> m_ArchiveSize >> m_DataPath;
    }
}
