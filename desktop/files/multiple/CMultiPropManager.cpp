/*
 * Runs the property sheet for several selected entries and applies its outcome. Run checks that
 * the selection belongs to the document, settles whether files or folder references are meant, and
 * hands over to edit, which does the work for both kinds. There the holders are filled from the
 * entries, the pages change only the holders, and a confirmed sheet has them written back to the
 * entries. The holders therefore have to outlive the sheet, and a cancelled sheet leaves the
 * entries as they were.
 */
#include "desktop/files/multiple/CMultiPropManager.h"

#include "document/CDesignDoc.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/core/multiple/MultiPropHolders.h"
#include "desktop/files/multiple/CMultiFilePropAdvanced.h"
#include "desktop/files/multiple/CMultiFilePropInfo.h"
#include "desktop/files/multiple/CMultiFilePropShortcuts.h"
#include "desktop/files/multiple/CMultiFolderPropAdvanced.h"
#include "desktop/files/multiple/CMultiFolderPropInfo.h"
#include "desktop/files/multiple/CMultiPropConditions.h"
#include "desktop/files/properties/CFileListDlg.h"
#include "desktop/files/properties/CFileOrFolderPropsDlg.h"
#include "desktop/files/properties/CFilePropPackages.h"

#include <algorithm>
#include <optional>

namespace {

// Compares addresses, so an equal copy of an entry does not count as listed.
bool holds(const CSetupFileDataList &list, const CSetupFileData *entry)
{
    return std::any_of(list.begin(), list.end(),
                       [entry](const auto &item) { return item.get() == entry; });
}

void showLostRegistrations(QWidget *parent, const char *caption, const char *message,
                           const std::vector<std::string> &files)
{
    // With nothing lost no dialog appears, so callers can pass their lists without testing them.
    if (files.empty())
        return;
    CFileListDlg dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_strMessage = message;
    dialog.m_FileLines = files;
    dialog.exec();
}

// The Packages page in its mode for several entries, over the holder.
CFilePropPackages *packagesPage(CDesignDoc &doc, CMultiPropPackages &holder, bool references)
{
    auto *page = new CFilePropPackages;
    // The page gets pointers into the document and the holder, not copies, so both must stay alive
    // as long as the page uses them.
    page->m_pPackages = &doc.m_Content.m_Packages;
    page->m_pAllIds = &holder.m_InAll;
    page->m_pSomeIds = &holder.m_InSome;
    page->m_bSeveral = true;
    page->m_bFolderReference = references;
    return page;
}

} // namespace

CMultiPropManager::CMultiPropManager(QWidget *parent, CDesignDoc &doc,
                                     std::vector<CSetupFileData *> entries)
    : m_parent(parent), m_doc(doc), m_entries(std::move(entries))
{
    // The first non-null entry decides for the whole selection, which is expected to come from one
    // list. If there is none, or the external list does not hold it, m_external stays false and
    // the archive list is assumed.
    for (const CSetupFileData *entry : m_entries) {
        if (entry) {
            m_external = holds(doc.m_Content.m_ExternalFiles, entry);
            break;
        }
    }
}

int CMultiPropManager::ClassifySelection() const
{
    return pm::ClassifySelection(m_entries);
}

bool CMultiPropManager::Run()
{
    // One listed entry is enough; null entries are passed over.
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [this](auto *entry) {
        return entry
               && (holds(m_doc.m_Content.m_ArchiveFiles, entry)
                   || holds(m_doc.m_Content.m_ExternalFiles, entry));
    });
    if (!listed)
        return false;
    // The editors' results are dropped here, since Run reports only whether the selection could be
    // edited. Changed() tells whether a sheet was confirmed.
    switch (ClassifySelection()) {
    case 0:
        EditFiles();
        break;
    case 1:
        EditFolderReferences();
        break;
    default: {
        CFileOrFolderPropsDlg choice(m_parent);
        // Cancelling this question still ends in true, because false is kept for a selection that
        // no document list holds.
        if (choice.exec() != QDialog::Accepted)
            break;
        if (choice.m_nChoice == 1)
            EditFolderReferences();
        else
            EditFiles();
        break;
    }
    }
    return true;
}

bool CMultiPropManager::EditFiles()
{
    return edit(false);
}

bool CMultiPropManager::EditFolderReferences()
{
    return edit(true);
}

bool CMultiPropManager::edit(bool folderReferences)
{
    // Declared before the sheet so that it is destroyed after it: the pages refer to these holders
    // instead of copying them.
    pm::MultiPropHolders holders;
    // Must be set before the pages are built, as the Conditions page passes this manager to its
    // tree in its constructor.
    holders.m_BuildConfigs.m_pManager = &m_doc.m_Content.m_BuildConfigs;
    MultiPropContext context;
    context.holders = &holders;
    context.doc = &m_doc;
    context.external = m_external;
    context.folderReferences = folderReferences;
    context.entries = m_entries;

    // Optional so that the wait cursor can be ended before the sheet opens, not only when the
    // function returns.
    std::optional<pm::WaitCursor> wait(std::in_place);
    CBWResizePropSheet sheet(folderReferences ? QStringLiteral("Multiple Folder Reference Properties")
                                              : QStringLiteral("Multiple File Properties"),
                             m_parent);
    sheet.setObjectName(folderReferences ? QStringLiteral("MultipleFolderReferenceProperties")
                                         : QStringLiteral("MultipleFileProperties"));
    // Runs before any page exists, so the pages find filled holders when they load their controls.
    pm::FillHolders(holders, m_entries, folderReferences);
    if (folderReferences) {
        sheet.AddPage(new CMultiFolderPropInfo(context), QStringLiteral("General"),
                      "MULT_FOLDER_REF_PROP_GENERAL");
        sheet.AddPage(new CMultiFolderPropAdvanced(context), QStringLiteral("Advanced"),
                      "MULT_FOLDER_REF_PROP_ADVANCED");
        sheet.AddPage(new CMultiPropConditions(context), QStringLiteral("Conditions"),
                      "MULT_FOLDER_REF_PROP_CONDITIONS");
        sheet.AddPage(packagesPage(m_doc, holders.m_Packages, true), QStringLiteral("Packages"),
                      "MULT_FOLDER_REF_PROP_PACKAGES");
    } else {
        sheet.AddPage(new CMultiFilePropInfo(context), QStringLiteral("General"),
                      "MULT_FILE_PROP_GENERAL");
        sheet.AddPage(new CMultiFilePropShortcuts(context), QStringLiteral("Shortcut"),
                      "MULT_FILE_PROP_SHORTCUTS");
        sheet.AddPage(new CMultiFilePropAdvanced(context), QStringLiteral("Advanced"),
                      "MULT_FILE_PROP_ADVANCED");
        sheet.AddPage(new CMultiPropConditions(context), QStringLiteral("Conditions"),
                      "MULT_FILE_PROP_CONDITIONS");
        sheet.AddPage(packagesPage(m_doc, holders.m_Packages, false), QStringLiteral("Packages"),
                      "MULT_FILE_PROP_PACKAGES");
    }
    wait.reset();
    // Cancelling discards the holders; no entry has been touched and m_changed is not set.
    if (sheet.exec() != QDialog::Accepted)
        return false;

    pm::MultiPropLostRegistrations lost;
    {
        // The enclosing block ends this cursor before the dialogs about lost registrations can
        // open.
        pm::WaitCursor applying;
        m_doc.FillDesignTimeConstants();
        // The checks need to find files on disk, so the function given here turns a project path
        // into the host's native path.
        pm::DiskMultiPropChecks checks(m_doc.Workspace().m_Preferences, [this](std::string_view path) {
            return m_doc.HostPathOf(path).native();
        });
        pm::ApplyHolders(holders, m_entries, folderReferences, checks, lost);
    }
    // Folder references skip both lists, whose messages speak of single files.
    if (!folderReferences) {
        showLostRegistrations(m_parent, "Invalid Font Files",
                              "The Register as TrueType Font setting has been disabled for the "
                              "following files, which are not valid TrueType font files:",
                              lost.fonts);
        showLostRegistrations(m_parent, "DLL Self Register",
                              "The Register COM Interfaces setting has been disabled for the "
                              "following files, which do not support DLLRegisterServer:",
                              lost.com);
    }
    // Set ahead of the early return, so Changed() is also right for a caller that records the
    // change itself.
    m_changed = true;
    if (!m_bRecordChange)
        return true;
    m_doc.Project().recordChange(m_external ? pm::ExternalFilesChanged : pm::ArchiveFilesChanged,
                                 "File Properties");
    return true;
}
