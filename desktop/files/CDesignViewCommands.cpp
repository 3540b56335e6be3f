// The file list's commands: adding files and folder references, delete,
// the clipboard, selection, Open File, the CRC dialog and drops.
#include "desktop/files/CDesignView.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CBWTextFile.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/files/FileSystemInfo.h"
#include "foundation/files/PathFunctions.h"
#include "foundation/process/ProgramHelpers.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/ClipboardText.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/common/dialogs/CBWConfirmQuestionDlg.h"
#include "desktop/common/dialogs/CCRCCalculateDialog.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/files/CAddTreeFileDialog.h"
#include "desktop/files/FileListModel.h"
#include "desktop/files/core/AddFilesRules.h"
#include "desktop/files/core/FileListClipboard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <sys/stat.h>
#include <unordered_map>

namespace {

constexpr int kWorkingPathLength = 50;
// The shell's code for a file that is not there.
constexpr int kShellFileNotFound = 2;

// Cuts at the last slash, so "/a/b.txt" gives "/a", "/b.txt" gives "/" and a bare "b.txt" gives an
// empty string. A path that still ends in a slash yields itself without it ("/a/b/" gives "/a/b"),
// so callers that want the parent of a folder strip the trailing slash first.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// What stands at a path the author chose or dropped, reached as every read
// reaches a file: behind another user's link nothing is there.
bool isFolder(const std::string &path)
{
    return pm::isFolder(path);
}

// True for whatever can be reached and is not a directory. A missing path and a refused link both
// make the look fail and so count as no file.
bool isFile(const std::string &path)
{
    struct stat info {};
    return pm::lookAtFile(pm::HostPath::fromNative(path), info).ok() && !S_ISDIR(info.st_mode);
}

} // namespace

// --- What the add-files memory asks of the project

void CDesignView::RefillDesignTimeConstants()
{
    if (m_doc)
        m_doc->FillDesignTimeConstants();
}

// Expands with the constants as they were last filled and does not fill them itself. A caller that
// needs current values runs FillDesignTimeConstants or RefillDesignTimeConstants first, as Open
// File, the CRC dialog, Add Files and paste do. Without a document the text comes back unchanged.
std::string CDesignView::ExpandDesignTimeConstants(std::string_view text) const
{
    return m_doc ? m_doc->m_Constants.ExpandVariables(std::string(text)) : std::string(text);
}

// The flag names the list whose base folder is wanted, which need not be this view's own: paste
// asks for the external one in either list.
std::string CDesignView::GetBaseFolder(bool external) const
{
    return m_doc ? m_doc->GetBaseFolder(external ? 1 : 0) : std::string();
}

// False without a document, which sends DestinationOfFolder on to the base folder replacement.
bool CDesignView::IsInWindowsOrSystemFolder(std::string_view folder) const
{
    return m_doc && m_doc->IsInWindowsOrSystemFolder(folder);
}

std::string CDesignView::MapToFolderVariable(std::string_view folder) const
{
    return m_doc ? m_doc->MapToFolderVariable(folder) : std::string(folder);
}

// The QPointer turns null by itself when the dialog is destroyed, so the result has to be tested
// at each use and not kept.
CWorkingWithCancelDlg *CDesignView::GetWorkingDialog() const
{
    return m_workingDialog.data();
}

// --- Selection

std::vector<int> CDesignView::GetSelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &row : m_list->selectionModel()->selectedRows())
        rows.push_back(row.row());
    // The selection model promises no row order. DeleteSelectedRows takes rows.back() as the
    // highest row, and Copy writes its entries in this order, so the sort must stay.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CDesignView::GetSelectedCount() const
{
    return static_cast<int>(m_list->selectionModel()->selectedRows().size());
}

// Adds the row to the selection and leaves the other selected rows alone; callers that want a
// single row clear the selection first. An index outside the model, such as -1, is ignored.
void CDesignView::SelectRow(int row)
{
    const QModelIndex cell = m_model->index(row, 0);
    if (!cell.isValid())
        return;
    m_list->selectionModel()->select(cell, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell without touching the selection made on the line above, so
    // keyboard movement continues from this row.
    m_list->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

void CDesignView::DeselectAllListItems()
{
    m_list->selectionModel()->clearSelection();
}

void CDesignView::OnEditSelectAll()
{
    m_list->setFocus();
    m_list->selectAll();
}

void CDesignView::OnEditInvertSelection()
{
    m_list->setUpdatesEnabled(false);
    // For an empty list the second corner would be row -1 and the range is not valid, so it is
    // used only after the row and column counts are tested. Toggling the full range once turns
    // selected rows off and the others on.
    QItemSelection all(m_model->index(0, 0),
                       m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1));
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
        m_list->selectionModel()->select(all, QItemSelectionModel::Toggle
                                                  | QItemSelectionModel::Rows);
    m_list->setUpdatesEnabled(true);
}

// --- The end of a change

void CDesignView::FinishChange()
{
    if (!m_doc)
        return;
    UpdateProjectStatusText();
    // The flag surrounds recordChange alone, so that a notification arriving during that call can
    // be recognised as this view's own change.
    m_notifying = true;
    m_doc->Project().recordChange(m_external ? pm::ExternalFilesChanged : pm::ArchiveFilesChanged,
                                  m_external ? "External Files" : "Archive Files");
    m_notifying = false;
    emit rowsChanged();
}

CSetupFileData *CDesignView::AddFileFromOtherWindow(const std::string &path)
{
    CSetupFileData *entry = AddFileToList(path);
    // A file that was already listed or could not be added gives null and takes no undo
    // checkpoint.
    if (entry)
        FinishChange();
    return entry;
}

// --- Delete, Cut, Copy, Paste

void CDesignView::DeleteSelectedRows()
{
    // The entries are looked up through the model, so both the row numbers and the entry pointers
    // are collected before anything is removed. After DeleteEntries those pointers must not be
    // used again.
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !m_doc)
        return;
    m_list->setUpdatesEnabled(false);
    CSetupFileDataList &list = *GetFileList();
    std::vector<const CSetupFileData *> entries;
    entries.reserve(rows.size());
    for (int row : rows) {
        if (const CSetupFileData *entry = m_model->GetEntry(row))
            entries.push_back(entry);
    }
    // The rows go first, then their entries, each in one pass: a selection
    // of every row of a long list goes as fast as a few rows.
    DeselectAllListItems();
    m_model->DeleteRows(rows);
    pm::DeleteEntries(list, entries);
    // The row of the last deleted entry, counted after the deletion.
    int last = rows.back() - static_cast<int>(rows.size() - 1);
    // With rows 2, 5 and 7 deleted from ten, last is 7 - 2 = 5, where the former row 8 now stands,
    // so the selection moves on to the next file. With rows 8 and 9 deleted it is 8, past the
    // eight remaining rows, and becomes 7. An emptied list gives -1 and nothing is selected.
    if (last >= m_model->rowCount())
        last = m_model->rowCount() - 1;
    if (last >= 0)
        SelectRow(last);
    m_list->setUpdatesEnabled(true);
    // The add-files memory is built again from the remaining entries; otherwise a file just
    // deleted could still be taken as present and be refused when added again.
    m_addFiles.Initialize(&list);
    // An empty list gives up its base folder. The next add or drop finds it empty and takes the
    // folder of the new files instead.
    if (list.empty())
        SetBaseFolder({});
}

void CDesignView::OnEditDelete()
{
    // The same test stands in DeleteSelectedRows, but it is needed here too: without it an empty
    // selection would still reach FinishChange and take an undo checkpoint.
    if (GetSelectedRows().empty() || !m_doc)
        return;
    DeleteSelectedRows();
    FinishChange();
}

void CDesignView::OnEditCopy()
{
    if (!m_doc)
        return;
    std::vector<const CSetupFileData *> entries;
    for (int row : GetSelectedRows()) {
        if (const CSetupFileData *entry = m_model->GetEntry(row))
            entries.push_back(entry);
    }
    const std::string text =
        WriteClipboardFiles(entries, CSetupFileData::OptionsFrom(m_doc->Workspace().m_Preferences));
    // When no text was produced, the clipboard keeps what it held.
    if (!text.empty())
        SetClipboardText(text);
}

void CDesignView::OnEditCut()
{
    // The copy has to come first because deleting destroys the entries it reads. The whole cut
    // ends in the single checkpoint that OnEditDelete takes.
    OnEditCopy();
    if (!GetSelectedRows().empty())
        OnEditDelete();
}

// Tries the pasted name first, then numbered copies of it, until the add-files memory reports the
// path as new. Expects a document and a memory already initialised from the list, which
// OnEditPaste sees to.
void CDesignView::MakePastedNameUnique(CSetupFileData &entry)
{
    const std::string pasted = entry.m_FileName;
    std::string name = pasted;
    RefillDesignTimeConstants();
    // A source folder written on Windows ("big\files") leaves no "\" in the
    // host path the entry keeps; the project's own folder stays as it stands.
    const pm::StoredPathResolver paths = m_doc->PathResolver();
    const pm::StoredPath folder(withoutTrailingSlashes(ExpandDesignTimeConstants(entry.m_Source)));
    pm::HostPath candidate;
    std::string destination;
    std::string runtime;
    // The answer 0 also records the path as added, so a second entry of the same name in one paste
    // finds the first one taken and gets a copy name. The destination and runtime folder that
    // QueryAddFile hands back are not used here; the entry keeps its own.
    for (int n = 1;; ++n) {
        candidate = paths.resolve(folder / ExpandDesignTimeConstants(name));
        if (m_addFiles.QueryAddFile(candidate.native(), destination, runtime) == 0)
            break;
        // Each try starts from the name as pasted, not from the previous try, so copy markings do
        // not pile up on one another.
        name = PastedCopyName(pasted, n);
    }
    entry.m_FileName = name;
    // One on a Windows drive keeps the form it was written in.
    entry.m_FullName = pm::storeHostPath(candidate).text();
}

void CDesignView::OnEditPaste()
{
    if (!m_doc || !IsClipboardXmlOf(kClipboardFilesRoot))
        return;
    // Text from the clipboard comes from anywhere: all of it is read before
    // anything changes, and damaged text changes nothing.
    CSetupFileDataList pasted;
    const pm::Status read = ReadClipboardFiles(GetClipboardText(), pasted);
    if (!read.ok()) {
        pm::userInteraction().showMessage(read.message(), "Error", pm::MessageIcon::Error);
        return;
    }
    // The memory must match the list before the loop, since MakePastedNameUnique judges names by
    // it alone. From there on it keeps itself current through its own queries.
    m_addFiles.Initialize(GetFileList());
    pm::WaitCursor wait;
    m_list->setUpdatesEnabled(false);
    const std::string externalBase = GetBaseFolder(true);
    for (auto &entry : pasted) {
        // Clearing before each insertion means the last pasted entry ends up selected, not the
        // whole group.
        DeselectAllListItems();
        MakePastedNameUnique(*entry);
        ConvertPastedEntry(*entry, m_external != 0, externalBase);
        // The plain pointer is taken before the move, because entry is null afterwards. The list
        // owns the object from then on and the row only refers to it.
        CSetupFileData *added = entry.get();
        GetFileList()->push_back(std::move(entry));
        InsertFileRow(added, true, true);
    }
    m_list->setUpdatesEnabled(true);
    // One call after the loop makes the whole paste a single undo step.
    FinishChange();
}

// --- Open File and the CRC dialog

void CDesignView::OnOpenFile()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() != 1 || !m_doc)
        return;
    const CSetupFileData *entry = m_model->GetEntry(rows.front());
    if (!entry)
        return;
    m_doc->FillDesignTimeConstants();
    // A folder reference's m_FullName is its source folder with m_FileName appended, so the folder
    // itself is opened through m_Source.
    const std::string path =
        ExpandDesignTimeConstants(entry->m_FldRef ? entry->m_Source : entry->m_FullName);
    const pm::HostPath target = m_doc->PathResolver().resolve(pm::StoredPath(path));
    // The desktop's program opens the path as it stands, and may write it:
    // it is handed only what the walk reaches, as a read would reach it. A
    // file behind another user's link is not the author's to show.
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(target, info);
    // Zero counts as success. When the look at the target fails, no program is started and the
    // not-found code takes the place of the program's result, so both kinds of failure end in the
    // same message below.
    const int code = looked.ok() ? pm::userInteraction().openDocumentWithCode(target)
                                 : kShellFileNotFound;
    if (code != 0)
        pm::userInteraction().showMessage("Failed to open \"" + target.shown() + "\":\n\n" +
                                              GetShellExecuteErrorText(code) +
                                              pm::refusedLinkNote(looked),
                                          "Open Failed", pm::MessageIcon::Warning);
}

void CDesignView::OnCalculateCRC()
{
    // The dialog opens in any case. Its initial path is filled only for exactly one selected row
    // that is not a folder reference; with none, several or a reference selected it starts blank.
    QString path;
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() == 1 && m_doc) {
        const CSetupFileData *entry = m_model->GetEntry(rows.front());
        if (entry && !entry->m_FldRef) {
            m_doc->FillDesignTimeConstants();
            const pm::StoredPath stored(ExpandDesignTimeConstants(entry->m_FullName));
            path = pm::toQString(m_doc->PathResolver().resolve(stored).native());
        }
    }
    CCRCCalculateDialog dialog(window());
    dialog.m_strInitialPath = path;
    dialog.DoModal();
}

// --- Adding files

int CDesignView::QueryAddFile(const std::string &path, std::string &destination,
                              std::string &runtime)
{
    destination.clear();
    return m_addFiles.QueryAddFile(path, destination, runtime);
}

// Adds one file and leaves the checkpoint to the caller, so that a batch of files becomes one undo
// step; only the modified flag is set here. The add-files memory must already reflect the list,
// because it alone decides whether the path is a duplicate.
CSetupFileData *CDesignView::AddFileToList(const std::string &path)
{
    if (!m_doc)
        return nullptr;
    std::string destination;
    std::string runtime;
    if (QueryAddFile(path, destination, runtime) == 1)
        return nullptr;
    // A file behind another user's link is not the author's to add: they
    // are told, the link and its owner named.
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(path), info);
    if (pm::isRefusedLink(looked))
        pm::userInteraction().showMessage("Failed to add file: " + path +
                                              pm::refusedLinkNote(looked),
                                          "Error", pm::MessageIcon::Warning);
    // A missing file or a directory is passed over without a message; only the refused link above
    // is reported.
    if (!looked.ok() || S_ISDIR(info.st_mode))
        return nullptr;
    if (m_workingDialog)
        SetWorkingMessage(pm::toQString(
            "Adding file to project...\n"
            + CompactPath(pm::HostPath::fromNative(path), kWorkingPathLength)));
    auto entry = std::make_unique<CSetupFileData>();
    // The path, name and extension are filled before ReadFileVersionInfo, which is given the entry
    // and nothing else to find the file by. The lower-case extension is also what the shortcut
    // test below goes by.
    entry->m_FullName = path;
    entry->m_Source = withoutTrailingSlashes(folderOf(path));
    entry->m_FileName = std::string(pm::HostPath::fromNative(path).fileName());
    entry->m_Ext = GetLowerCaseExtension(entry->m_FileName);
    m_doc->ReadFileVersionInfo(*entry);
    entry->m_Dest = destination;
    entry->m_RTSource = runtime;
    NewFileFacts facts;
    facts.shortcutExtension = m_doc->IsShortcutExtension(entry->m_Ext);
    ApplyNewFileDefaults(*entry, m_external != 0, m_doc->Workspace().m_Preferences, facts);
    CSetupFileData *added = entry.get();
    GetFileList()->push_back(std::move(entry));
    InsertFileRow(added, false, true);
    m_doc->SetModifiedFlag(true);
    return added;
}

void CDesignView::AddFileRecords(const std::vector<std::string> &paths)
{
    // Cancel is looked at between files, so a file is either added completely or not at all, and
    // those already added stay.
    for (const std::string &path : paths) {
        if (m_cancel)
            break;
        AddFileToList(path);
    }
}

// A caller that has already paused redrawing passes false for redrawOff, since this method would
// switch redrawing on again at its end and cut the caller's pause short. In the same way, rebuild
// is false when the caller has initialised the memory for the whole batch.
void CDesignView::AddFilesInFolder(const std::string &folder, bool redrawOff, bool rebuild)
{
    if (rebuild)
        m_addFiles.Initialize(GetFileList());
    if (redrawOff)
        m_list->setUpdatesEnabled(false);
    CFileInfoArray found;
    found.AddDir(pm::HostPath::fromNative(folder), "*", false, CFileInfoArray::SortNone, false);
    found.TellUnreadFolders();
    std::vector<std::string> paths;
    for (const CFileInfo &file : found)
        paths.push_back(file.GetFilePath());
    AddFileRecords(paths);
    if (redrawOff)
        m_list->setUpdatesEnabled(true);
}

void CDesignView::AddFolderTree(const std::string &top, bool rebuild, bool redrawOff)
{
    if (rebuild)
        m_addFiles.Initialize(GetFileList());
    if (redrawOff)
        m_list->setUpdatesEnabled(false);
    // One walk of the whole tree, in name order; each folder's record comes
    // before its contents, and a link back into a folder being walked is not
    // followed. Its files are then added folder by folder.
    CFileInfoArray found;
    // The folder is one this machine gave (a dialog, a drop): a "\" in it is part of a name.
    found.AddDir(pm::HostPath::fromNative(withoutTrailingSlashes(top)), "*", true,
                 CFileInfoArray::SortNone, true);
    found.TellUnreadFolders();
    std::vector<std::string> folders;
    // Each folder's files, in the walk's order, gathered in the same pass.
    std::unordered_map<std::string, std::vector<std::string>> filesOf;
    std::string passedOver;
    for (const CFileInfo &record : found) {
        // Files are gathered under their folder's path even below a folder that is passed over.
        // They drop out later, because only the paths in folders are looked up.
        if (!record.IsDirectory()) {
            filesOf[folderOf(record.GetFilePath())].push_back(record.GetFilePath());
            continue;
        }
        // The slash is stripped so that the path equals the key folderOf produced for the files in
        // it; with a trailing slash the lookup below would find nothing.
        const std::string path = withoutTrailingSlashes(record.GetFilePath());
        // A folder such as "/p/.cache/img" has no dot in its own name and would be taken if only
        // names were tested. One remembered path is enough: a folder's record comes before its
        // contents, and the walk finishes one folder's contents before it goes on to the next.
        if (!passedOver.empty() && path.starts_with(passedOver + "/"))
            continue;
        if (record.GetFileName().starts_with('.')) {
            passedOver = path;
            continue;
        }
        folders.push_back(path);
    }
    for (const std::string &folder : folders) {
        // The break inside AddFileRecords leaves only the current folder's files, so Cancel is
        // tested again here to end the whole walk.
        if (m_cancel)
            break;
        if (const auto files = filesOf.find(folder); files != filesOf.end())
            AddFileRecords(files->second);
        // Handling pending messages after each folder, even one without files, lets a click on
        // Cancel be noticed during a long walk.
        if (m_workingDialog)
            m_workingDialog->PumpMessages();
    }
    if (redrawOff)
        m_list->setUpdatesEnabled(true);
}

// The Windows or System test comes first and wins even when the folder also lies in the base
// folder. Otherwise, with the base folder "/src/app", the folder "/src/app/img" becomes
// "%AppFolder%" followed by "img", written with the target's separators.
std::string CDesignView::DestinationOfFolder(const std::string &folder) const
{
    if (IsInWindowsOrSystemFolder(folder))
        return toTargetSeparators(MapToFolderVariable(folder));
    return toTargetSeparators(ReplaceFolderWithVariable(
        pm::HostPath::fromNative(folder), pm::HostPath::fromNative(GetBaseFolder(m_external != 0)),
        "%AppFolder%"));
}

// Takes ownership in every case: when the result is false the entry is destroyed on return. As
// with AddFileToList, the caller takes the checkpoint.
bool CDesignView::AddFolderReferenceToList(std::unique_ptr<CSetupFileData> entry)
{
    if (!entry || !m_doc) {
        pm::userInteraction().showMessage("Error accessing item data.", "AddFolderReferenceToList",
                                          pm::MessageIcon::Warning);
        return false;
    }
    // A folder behind another user's link is not the author's to add, as a
    // file there is not: they are told, the link and its owner named.
    const std::string folder = withoutTrailingSlashes(entry->m_Source);
    struct stat info {};
    // Only a refused link stops the add. Any other outcome of the look lets the reference go in.
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(folder), info);
        pm::isRefusedLink(looked)) {
        pm::userInteraction().showMessage("Failed to add folder: " + folder +
                                              pm::refusedLinkNote(looked),
                                          "Error", pm::MessageIcon::Warning);
        return false;
    }
    if (m_workingDialog)
        SetWorkingMessage(pm::toQString(
            "Adding file to project...\n"
            + CompactPath(pm::HostPath::fromNative(entry->m_FullName), kWorkingPathLength)));
    entry->m_Ext = GetLowerCaseExtension(entry->m_FileName);
    entry->m_Source = withoutTrailingSlashes(entry->m_Source);
    m_doc->ReadFileVersionInfo(*entry);
    // The first folder reference of a list without a base folder provides it.
    if (GetBaseFolder(m_external != 0).empty())
        SetBaseFolder(entry->m_Source);
    CSetupFileData *added = entry.get();
    GetFileList()->push_back(std::move(entry));
    InsertFileRow(added, true, true);
    m_doc->SetModifiedFlag(true);
    UpdateProjectStatusText();
    return true;
}

// The entry is changed only when a folder was chosen. Its m_FileName must be set beforehand,
// because m_FullName is put together from it; OnEditAddFolderReference applies the folder
// reference defaults first for that reason.
int CDesignView::SelectReferencedFolder(CSetupFileData &entry)
{
    CShellFolderDialog picker(QStringLiteral("Select Folder"), pm::toQString(entry.m_Source),
                              this);
    const int result = picker.DoModal();
    if (result != 1)
        return result;
    entry.m_Source = withoutTrailingSlashes(pm::toUtf8(picker.m_szPath));
    entry.m_FullName = entry.m_Source + "/" + entry.m_FileName;
    // With the external base folder "/media/disc", the folder "/media/disc/docs" becomes
    // "%SourceDrive%" followed by "docs". An entry of the archive list gets the fixed word
    // "Archive" instead.
    entry.m_RTSource = m_external ? toTargetSeparators(ReplaceFolderWithVariable(
                                        pm::HostPath::fromNative(entry.m_Source),
                                        pm::HostPath::fromNative(GetBaseFolder(true)), "%SourceDrive%"))
                                  : std::string("Archive");
    entry.m_Dest = DestinationOfFolder(entry.m_Source);
    return result;
}

void CDesignView::OnEditAddFolderReference()
{
    if (!m_doc)
        return;
    auto entry = std::make_unique<CSetupFileData>();
    SetFolderReferenceDefaults(*entry);
    if (SelectReferencedFolder(*entry) != 1)
        return;
    DeselectAllListItems();
    if (AddFolderReferenceToList(std::move(entry)))
        FinishChange();
}

void CDesignView::OnEditAddFiles()
{
    if (!m_doc)
        return;
    m_doc->FillDesignTimeConstants();
    const std::string filter = LoadAddFilesFilter(
        pm::HostPath::fromNative(m_doc->ProgramFolder()) / "Data/_add_files_filters.txt");
    CAddTreeFileDialog dialog(pm::toQString(filter), window());
    dialog.setWindowTitle(QStringLiteral("Add Files to Project"));
    pm::SettingsProfile &profile = pm::windowProfile();
    // The project's source folder first, then the folder files were last
    // added from, then the home folder. The project's folder in a stored
    // path stays as it stands, whatever characters its name holds.
    const pm::StoredPathResolver paths = m_doc->PathResolver();
    const auto sourceFolder = [this, &paths](bool external) {
        const std::string stored = GetBaseFolder(external);
        return stored.empty() ? stored
                              : paths.resolve(pm::StoredPath(ExpandDesignTimeConstants(stored))).native();
    };
    // Each candidate is used only if it is not empty and is a folder now, so a moved project or a
    // deleted folder falls through to the next one. The external list tries its own base folder
    // and then the archive list's; the home folder is the last resort and is not tested.
    std::string start = sourceFolder(m_external != 0);
    if (start.empty() || !isFolder(start))
        start = sourceFolder(false);
    if (start.empty() || !isFolder(start))
        start = profile.GetProfileString("Preferences", "LastFileAddDir");
    if (start.empty() || !isFolder(start))
        start = pm::toUtf8(QDir::homePath());
    dialog.setDirectory(pm::toQString(start));
    if (dialog.DoModal() != QDialog::Accepted || dialog.GetPaths().isEmpty())
        return;

    pm::WaitCursor wait;
    m_list->setUpdatesEnabled(false);
    // Cleared before the work and again after it, so that a Cancel from one operation cannot stop
    // the next one at its first file.
    m_cancel = 0;
    ShowWorkingDialog(true);
    const QStringList chosen = dialog.GetPaths();
    const std::string folder = folderOf(pm::toUtf8(chosen.constLast()));
    profile.WriteProfileString("Preferences", "LastFileAddDir", folder);
    // The base folder is set before any file is queried, because new files get their destination
    // relative to it.
    if (GetBaseFolder(m_external != 0).empty())
        SetBaseFolder(folder);
    DeselectAllListItems();
    m_addFiles.Initialize(GetFileList());
    // The two folder modes use only the folder of the last chosen file and ignore which files were
    // picked; the default adds exactly the chosen ones. The memory was initialised just above,
    // hence the false arguments.
    switch (dialog.m_nAddMode) {
    case CAddTreeFileDialog::FolderFiles:
        AddFilesInFolder(folder + "/", false, false);
        break;
    case CAddTreeFileDialog::FolderTree:
        AddFolderFiles(folder, folder);
        break;
    default:
        for (const QString &path : chosen) {
            if (m_cancel)
                break;
            AddFileToList(pm::toUtf8(path));
        }
        break;
    }
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    // Cancel keeps what was added so far; the change still ends as any other.
    ShowWorkingDialog(false);
    m_cancel = 0;
    FinishChange();
}

void CDesignView::AddFolderFiles(const std::string &folder, const std::string &parent)
{
    // The top folder's own files map by the base folder as it is; below them
    // the folders map from the top folder's parent when the base folder does
    // not hold it.
    AddFilesInFolder(withoutTrailingSlashes(folder) + "/", false, false);
    // If "/other/pics" is dropped while the base folder is "/work/app", its parent "/other" lies
    // outside, so "/other" serves as the base folder during the walk. A file in "/other/pics/a"
    // then maps to "%AppFolder%" followed by "pics" and "a", which keeps the folder structure.
    const std::string saved = GetBaseFolder(m_external != 0);
    bool replaced = false;
    if (!IsPathInFolder(pm::HostPath::fromNative(parent), pm::HostPath::fromNative(saved))) {
        SetBaseFolder(parent);
        replaced = true;
    }
    if (!m_cancel)
        AddFolderTree(folder, false, false);
    // The saved folder goes back only if the temporary one is still in place; a base folder set by
    // something else in the meantime is kept.
    if (replaced && GetBaseFolder(m_external != 0) == parent)
        SetBaseFolder(saved);
}

// --- Drops

void CDesignView::AddDroppedFolder(const std::string &folder, const std::string &parent,
                                   bool asReference)
{
    // As files, the folder is walked now and each file gets its own entry. As a reference, it
    // becomes one entry for the folder, and a refusal is reported by AddFolderReferenceToList
    // itself, so its result is not needed here.
    if (!asReference) {
        AddFolderFiles(folder, parent);
        return;
    }
    auto entry = std::make_unique<CSetupFileData>();
    SetFolderReferenceDefaults(*entry);
    entry->m_Source = withoutTrailingSlashes(folder);
    entry->m_FullName = entry->m_Source + "/" + entry->m_FileName;
    entry->m_RTSource = m_external ? toTargetSeparators(ReplaceFolderWithVariable(
                                         pm::HostPath::fromNative(entry->m_Source),
                                         pm::HostPath::fromNative(GetBaseFolder(true)), "%SourceDrive%"))
                                   : std::string("Archive");
    entry->m_Dest = DestinationOfFolder(entry->m_Source);
    AddFolderReferenceToList(std::move(entry));
}

void CDesignView::DropPaths(const QStringList &paths)
{
    if (!m_doc || paths.isEmpty())
        return;
    // A single project file opens as the project; nothing else happens.
    if (paths.size() == 1) {
        const std::string path = pm::toUtf8(paths.constFirst());
        // The extension is compared in lower case, so "A.PMR" matches too. The return applies even
        // when the opener is not set or fails, so a lone project file is never added to the list
        // as an ordinary file.
        if (isFile(path) && GetLowerCaseExtension(path) == "pmr") {
            if (m_openProject && m_openProject(path))
                RefreshFileInfo();
            return;
        }
    }
    pm::WaitCursor wait;
    m_addFiles.Initialize(GetFileList());
    m_list->setUpdatesEnabled(false);
    m_cancel = 0;
    ShowWorkingDialog(true);
    DeselectAllListItems();
    CPreferences &preferences = m_doc->Workspace().m_Preferences;
    for (const QString &dropped : paths) {
        if (m_cancel)
            break;
        const std::string path = withoutTrailingSlashes(pm::toUtf8(dropped));
        const std::string parent = folderOf(path);
        // Tested for each path, but once the first one has set the base folder, the later ones
        // find it filled and leave it alone.
        if (GetBaseFolder(m_external != 0).empty())
            SetBaseFolder(parent);
        // A path that is not there also takes this branch, and AddFileToList passes over it.
        if (!isFolder(path)) {
            AddFileToList(path);
            continue;
        }
        // Mode 0 adds a reference without asking, 2 asks for each folder, and other values add the
        // files.
        bool asReference = preferences.m_DropFolderMode == 0;
        if (preferences.m_DropFolderMode == 2) {
            CBWConfirmQuestionDlg3But question(window());
            question.m_strQuestion =
                QStringLiteral("Would you like to add this folder as a folder reference?\r\n\r\n%1")
                    .arg(pm::toQString(path + "/"));
            question.DoModal();
            // Cancel leaves the loop before the "don't ask again" box is read, so the preference
            // stays unchanged.
            if (question.m_nResult == CBWConfirmQuestionDlg3But::IdCancel)
                break;
            if (question.m_bDontAskAgain) {
                pm::userInteraction().showMessage(
                    "You can always change this option at any time from Preferences (Edit > "
                    "Preferences)",
                    "Notice", pm::MessageIcon::Information);
                // preferences refers to the document's own settings, so the stored answer already
                // holds for the remaining folders of this drop, which are then added without a
                // question.
                preferences.m_DropFolderMode =
                    question.m_nResult == CBWConfirmQuestionDlg3But::IdYes ? 0 : 1;
            }
            asReference = question.m_nResult == CBWConfirmQuestionDlg3But::IdYes;
        }
        AddDroppedFolder(path + "/", parent, asReference);
    }
    // A drop ended at the folder question keeps what it added before and
    // ends as every other change does.
    ShowWorkingDialog(false);
    m_cancel = 0;
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    FinishChange();
}

// One local file among the URLs is enough to accept the drag; the Drop handler leaves out the
// others when it collects the paths.
bool CDesignView::HasDroppableUrls(const QMimeData *data)
{
    if (data == nullptr || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

// The menu belongs to this view but is not deleted here; the caller arranges that. The actions are
// only shown in it and stay with their owner when the menu goes.
QMenu *CDesignView::CreateContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("OneSelected"));
    for (QAction *action : std::as_const(m_menuActions)) {
        if (action == nullptr)
            menu->addSeparator();
        else
            menu->addAction(action);
    }
    return menu;
}

bool CDesignView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is a kind of drag-move event in Qt, so the one cast serves both
        // cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (HasDroppableUrls(drag->mimeData()) && m_doc && m_doc->IsBuilding() == 0) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The conditions are checked again on release, since a build may have started after the
        // drag was last accepted.
        if (!HasDroppableUrls(drop->mimeData()) || !m_doc || m_doc->IsBuilding() != 0) {
            drop->ignore();
            return true;
        }
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        // Reporting a copy tells the source that its files stay where they are. The drop is
        // accepted before DropPaths runs, which may show dialogs and take long.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        DropPaths(paths);
        return true;
    }
    case QEvent::ContextMenu: {
        auto *request = static_cast<QContextMenuEvent *>(event);
        // Without actions the event is not consumed and goes on to its normal handling.
        if (m_menuActions.isEmpty())
            return false;
        QMenu *menu = CreateContextMenu();
        // popup returns at once while the menu is still open, so the menu deletes itself when it
        // closes; otherwise one would remain with the view after each right click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
        return true;
    }
    default:
        return false;
    }
}
