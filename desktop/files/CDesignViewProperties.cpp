// The file list's Properties command: the sheet of one file or folder
// reference, or the sheet of several entries.
#include "desktop/files/CDesignView.h"

#include "document/CDesignDoc.h"
#include "platform/UserInteraction.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/files/core/AddFilesRules.h"
#include "desktop/files/multiple/MultipleProperties.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/files/properties/EntryPropertySheets.h"

#include <QDialog>

std::string CDesignView::RunTimeFolderOf(const std::string &folder) const
{
    return toTargetSeparators(ReplaceFolderWithVariable(pm::HostPath::fromNative(folder),
                                                        pm::HostPath::fromNative(GetBaseFolder(true)),
                                                        "%SourceDrive%"));
}

int CDesignView::EditFileProperties(CSetupFileData *entry)
{
    if (!entry) {
        pm::userInteraction().showMessage("Error accessing file properties.",
                                          "EditFileProperties", pm::MessageIcon::Warning);
        return 2;
    }
    CFilePropertiesSheet sheet(*entry, this, m_external != 0, this);
    const int result = sheet.exec() == QDialog::Accepted ? 1 : 2;
    if (result == 1)
        sheet.WriteBack(*entry);
    // A moved file (or a cancelled move) leaves the add-files memory to be
    // learnt again from the list: a folder typed on the page is known only so.
    if (sheet.m_pInfo->m_bLocalFolderChanged)
        m_addFiles.Initialize(GetFileList());
    return result;
}

int CDesignView::EditFolderReferenceProperties(CSetupFileData *entry)
{
    if (!entry) {
        pm::userInteraction().showMessage("Error accessing file properties.",
                                          "EditFolderReferenceProperties",
                                          pm::MessageIcon::Warning);
        return 2;
    }
    CFolderReferencePropertiesSheet sheet(*entry, this, m_external != 0, this);
    const int result = sheet.exec() == QDialog::Accepted ? 1 : 2;
    if (result == 1)
        sheet.WriteBack(*entry);
    return result;
}

bool CDesignView::EditMultipleProperties()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() < 2 || !m_doc)
        return false;
    std::vector<CSetupFileData *> entries;
    for (int row : rows) {
        if (CSetupFileData *entry = GetRowEntry(row))
            entries.push_back(entry);
    }
    if (!pm::editMultipleProperties(this, *m_doc, entries))
        return false;
    // Files moved or renamed together are known to the add-files memory only
    // once it learns the list again.
    m_addFiles.Initialize(GetFileList());
    for (int row : rows)
        RefreshRow(row, true, true);
    FinishChange();
    return true;
}

void CDesignView::OnEditProperties()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !m_doc)
        return;
    if (rows.size() >= 2) {
        EditMultipleProperties();
        return;
    }
    CSetupFileData *entry = GetRowEntry(rows.front());
    if (!entry) {
        pm::userInteraction().showMessage("Error accessing item data.", "OnEditProperties",
                                          pm::MessageIcon::Warning);
        return;
    }
    // The sheet writes nothing before OK; the memberships are kept aside all
    // the same, so that nothing a cancelled sheet did to them stays.
    const std::vector<std::string> packages = entry->m_Packages;
    const int result = entry->m_FldRef ? EditFolderReferenceProperties(entry)
                                       : EditFileProperties(entry);
    if (result != 1) {
        entry->m_Packages = packages;
        return;
    }
    RefreshRow(rows.front(), true, true);
    FinishChange();
}
