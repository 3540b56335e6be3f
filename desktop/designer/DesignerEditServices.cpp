/*
 * Looks up what the edit fields ask for in the document at the time of each call, and keeps only a
 * flag of its own for changed spelling settings.
 */
#include "desktop/designer/DesignerEditServices.h"

#include "document/CDesignDoc.h"

namespace pm {

DesignerEditServices::~DesignerEditServices()
{
    // The document is used here, so it must outlive this object. The result of the save is
    // dropped.
    if (m_spellingChanged)
        (void)m_document.Workspace().m_Preferences.Save();
}

void DesignerEditServices::GetVariableNames(std::vector<std::string> &names)
{
    m_document.GetVariableNames(names);
}

CPreferences *DesignerEditServices::Preferences()
{
    return &m_document.Workspace().m_Preferences;
}

SpellingFiles DesignerEditServices::DictionaryFiles()
{
    return spellingFilesOf(m_document.Folders());
}

const CSetupFileDataList &DesignerEditServices::Files(bool archive) const
{
    return archive ? m_document.m_Content.m_ArchiveFiles : m_document.m_Content.m_ExternalFiles;
}

CPrimerFileList &DesignerEditServices::PrimerFiles()
{
    return m_document.m_Content.m_ProjectData.m_PrimerFiles;
}

CSetupFileData *DesignerEditServices::AddFileToList(bool archive, const std::string &path)
{
    // Without a function in m_addFile nothing is added and the caller gets null.
    return m_addFile ? m_addFile(archive, path) : nullptr;
}

} // namespace pm
