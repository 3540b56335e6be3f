/*
 * Lets the author pick a local folder for several entries and works out the destination and
 * runtime folder that go with it. The pick starts from the pending source folder or the list's
 * base folder and is turned down if it is a refused link. Folder references then get values
 * computed from the folder alone. Files are first tested for duplicate paths, then the add-files
 * memory is asked, and the author's preference decides whether the other folders follow. Only the
 * result is written; changing the holders is left to the caller.
 */
#include "desktop/files/multiple/MultiPropBrowse.h"

#include "document/CDesignDoc.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/core/CAddFilesToProjectManager.h"
#include "desktop/files/multiple/CMultiPropPage.h"
#include "platform/HostFile.h"

#include <sys/stat.h>

namespace pm {

namespace {

// The add-files memory's questions answered by the document.
class DocumentAddFiles final : public AddFilesProject
{
public:
    explicit DocumentAddFiles(CDesignDoc &doc) : m_doc(doc) {}
    void RefillDesignTimeConstants() override { m_doc.FillDesignTimeConstants(); }
    std::string ExpandDesignTimeConstants(std::string_view text) const override
    {
        return m_doc.m_Constants.ExpandVariables(std::string(text));
    }
    std::string GetBaseFolder(bool external) const override
    {
        // The document's code for the list: 1 for external, 0 for archive.
        return m_doc.GetBaseFolder(external ? 1 : 0);
    }
    bool IsInWindowsOrSystemFolder(std::string_view folder) const override
    {
        return m_doc.IsInWindowsOrSystemFolder(folder);
    }
    std::string MapToFolderVariable(std::string_view folder) const override
    {
        return m_doc.MapToFolderVariable(folder);
    }

private:
    CDesignDoc &m_doc;
};

std::string destinationOf(CDesignDoc &doc, const std::string &folder, bool external)
{
    // Tested first, because a Windows or system folder gets its own variable instead of being
    // expressed through the list's base folder.
    if (doc.IsInWindowsOrSystemFolder(folder))
        return toTargetSeparators(doc.MapToFolderVariable(folder));
    return toTargetSeparators(ReplaceFolderWithVariable(
        pm::HostPath::fromNative(folder), pm::HostPath::fromNative(doc.GetBaseFolder(external ? 1 : 0)),
        "%AppFolder%"));
}

std::string runtimeFolderOf(CDesignDoc &doc, const std::string &folder)
{
    // Uses the external list's base folder outright, as the callers ask for a runtime folder only
    // on that list.
    return toTargetSeparators(
        ReplaceFolderWithVariable(pm::HostPath::fromNative(folder),
                                  pm::HostPath::fromNative(doc.GetBaseFolder(1)), "%SourceDrive%"));
}

} // namespace

bool BrowseLocalFolder(QWidget *page, const MultiPropContext &context,
                       MultiPropBrowseResult &result)
{
    CDesignDoc *doc = context.doc;
    if (!doc || !context.holders)
        return false;
    const MultiPropHolders &holders = *context.holders;
    // A source folder already set for all entries, though not yet applied, is where the picker
    // opens. In any other mode there is no single folder to show, so the list's base folder is
    // used.
    const std::string start = holders.m_Source.m_nMode == CMultiPropString::ChangeAll
                                  ? holders.m_Source.m_strText
                                  : doc->GetBaseFolder(context.external ? 1 : 0);
    CShellFolderDialog picker(QStringLiteral("Select Folder"), toQString(start), page);
    if (picker.DoModal() != 1)
        return false;
    const std::string chosen = withoutTrailingSlashes(toUtf8(picker.m_szPath));
    // A folder behind another user's link is not the author's to take the
    // files from: the choice is not taken, and the author is told whose
    // link it is.
    struct stat info {};
    if (const Status looked = lookAtFile(HostPath::fromNative(chosen), info);
        isRefusedLink(looked)) {
        showMessageBox(page, toQString(looked.message()), QStringLiteral("Error"),
                       MessageIcon::Warning);
        return false;
    }
    // Cleared only here, so the earlier failures leave the caller's result untouched. The
    // duplicate case below returns false with the folder already filled in, so the result counts
    // only when true is returned.
    result = {};
    result.folder = chosen;
    const CSetupFileDataList &list =
        context.external ? doc->m_Content.m_ExternalFiles : doc->m_Content.m_ArchiveFiles;

    // Folder references are done here: no duplicate test, no add-files memory and no question, so
    // followed is always true for them.
    if (context.folderReferences) {
        result.followed = true;
        if (context.external)
            result.runtimeFolder = runtimeFolderOf(*doc, result.folder);
        result.destination = destinationOf(*doc, result.folder, context.external);
        return true;
    }

    // The duplicate search expands variables in paths, so the constants are refilled before it.
    doc->FillDesignTimeConstants();
    const std::string duplicate = FindDuplicatePath(
        result.folder, holders.m_FileName, context.entries, list,
        [doc](std::string_view path) { return doc->m_Constants.ExpandVariables(std::string(path)); });
    if (!duplicate.empty()) {
        showMessageBox(page,
                       toQString("A file already exists in the project with the same path:\r\n"
                                 + duplicate),
                       QStringLiteral("Notice"), MessageIcon::Error);
        return false;
    }

    // One file name stands for the whole selection when the memory is asked; with no originals the
    // query path ends in a slash.
    const std::string name =
        holders.m_FileName.m_Originals.empty() ? std::string() : holders.m_FileName.m_Originals[0];
    // Declared before the memory that works through it, so it is destroyed after it.
    DocumentAddFiles project(*doc);
    CAddFilesToProjectManager memory(project, !context.external);
    memory.Initialize(&list);
    std::string destination;
    std::string runtime;
    memory.QueryAddFile(result.folder + "/" + name, destination, runtime);
    // Declining still returns true: the new folder is taken, but followed stays false and the
    // destination and runtime folder stay empty.
    if (!doc->Workspace().m_Preferences.ConfirmDestinationUpdate({}))
        return true;
    result.followed = true;
    // The memory's answer is preferred; an empty one falls back to the value computed from the
    // folder, as for folder references.
    if (context.external)
        result.runtimeFolder = runtime.empty() ? runtimeFolderOf(*doc, result.folder) : runtime;
    result.destination =
        destination.empty() ? destinationOf(*doc, result.folder, context.external) : destination;
    return true;
}

} // namespace pm
