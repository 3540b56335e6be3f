#pragma once

#include "document/DocumentChanges.h"
#include "project/files/CSetupFileData.h"
#include "desktop/files/FileIconImages.h"
#include "desktop/files/core/CAddFilesToProjectManager.h"
#include "desktop/files/core/CDesignViewColumnsManager.h"
#include "desktop/files/core/CSysListInfoList.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CDirectoryManager;
class CWorkingWithCancelDlg;
class QAction;
class QMenu;
class QMimeData;
class QTableView;

namespace pm {
class FileListModel;
}

// One of the two file lists of the main window: the "Archive" list (external
// flag 0) or the "External" list (1). A row stands for an entry of the
// document's list that passes the current filter; its cells come from the
// column table, a missing file's row is red, a header click sorts.
class CDesignView : public QWidget, private AddFilesProject
{
    Q_OBJECT

public:
    explicit CDesignView(int externalFlag, QWidget *parent = nullptr);
    // Saves the shown columns, their widths and sort directions.
    ~CDesignView() override;

    // Shows the document's list, following its change notification: the
    // first time the columns are loaded, then the rows are filled and every
    // file read again. The column files are those `folders` names.
    void SetDocument(CDesignDoc *doc, const CDirectoryManager &folders);
    // The same with the document's own folders.
    void SetDocument(CDesignDoc *doc);
    CDesignDoc *GetDocument() const { return m_doc; }

    // Removes every row (before the entries they show go).
    void DeleteAllRows();

    // The document's external list with the external flag, else its archive
    // list; null without a document.
    CSetupFileDataList *GetFileList() const;
    std::string GetBaseFolder() const;
    void SetBaseFolder(const std::string &folder);

    // Appends a row for the entry: its index, or -1 when the entry does not
    // pass the filter.
    int InsertFileRow(CSetupFileData *entry, bool refresh, bool select);
    // Reads the row's file again (its missing flag), and with `newIcon` its icon.
    void RefreshRow(int index, bool redraw, bool newIcon);
    void RefreshSelectedRows();
    // Rebuilds every row from the list; with `refresh` reads every file again.
    void FillList(bool refresh);
    // Reads every row's file again under the working dialog, whose Cancel
    // stops it; nothing in an unattended run.
    void RefreshFileInfo();
    // The project's totals to the status bar (projectStatusTextChanged).
    void UpdateProjectStatusText();
    // The number of selected rows and the sum of their sizes.
    void GetSelectionSize(double &count, double &bytes) const;
    // Hint 1 fills the rows without reading the files; any other reads them too.
    void OnUpdate(int hint);
    // Sorts by the shown column `section`; the next click sorts the other way.
    void SortByColumn(int section);

    CDesignViewColumnsManager &GetColumnsManager() { return m_columns; }
    // Loads the definitions again from the column files and shows them.
    void LoadColumns();
    // Shows the columns the definitions say, in their order and widths.
    void ApplyToList();
    // Records which definitions are shown and their widths.
    void ReadFromList();

    int GetRowCount() const;
    CSetupFileData *GetRowEntry(int row) const;
    QString GetProjectStatusText() const { return m_projectStatusText; }
    // The selection pane: "%1.0Lf Selected (%s)".
    QString GetSelectionStatusText() const;
    // The row count pane: "%u Items", with " (Filtered)" while a filter is on.
    QString GetItemsStatusText() const;
    QTableView *GetListControl() const { return m_list; }
    pm::FileListModel *GetModel() const { return m_model; }

    // --- The list's commands (the main window routes them to the active list)
    void OnEditAddFiles();
    void OnEditAddFolderReference();
    void OnEditDelete();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnEditInvertSelection();
    void OnOpenFile();
    void OnCalculateCRC();
    // File Properties (also a double click): the sheet of the one selected
    // entry, or of several. OK changes the entry, refreshes its row and
    // takes one undo checkpoint; Cancel leaves everything as it was.
    void OnEditProperties();
    // The sheets of one file and of one folder reference: 1 when the author
    // confirmed (the entry changed), 2 otherwise.
    int EditFileProperties(CSetupFileData *entry);
    int EditFolderReferenceProperties(CSetupFileData *entry);
    // The sheet of the two or more selected rows; true when they changed.
    bool EditMultipleProperties();
    // What a drop of these host paths onto the list does.
    void DropPaths(const QStringList &paths);

    // The selected rows, in row order.
    std::vector<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    void SelectRow(int row);
    void DeselectAllListItems();

    // --- Adding files
    // 1 when the list holds the file already; else 0 with the destination and
    // runtime folder a new file there gets (recorded as added now).
    int QueryAddFile(const std::string &path, std::string &destination, std::string &runtime);
    // The new entry, selected in its row; null when the list holds the file
    // already or there is no such file.
    CSetupFileData *AddFileToList(const std::string &path);
    // A file added from another window (the edit fields' insert-file-reference
    // dialog): as AddFileToList, and an added file ends as every change of the
    // list does (checkpoint, modified, the other windows told).
    CSetupFileData *AddFileFromOtherWindow(const std::string &path);
    // Every file of the folder (not its sub-folders), in name order.
    void AddFilesInFolder(const std::string &folder, bool redrawOff, bool rebuild);
    // Every file in the folders below `top`, folder by folder in name order;
    // folders whose name starts with "." are passed over, and a folder
    // reached again through a link is not walked twice.
    void AddFolderTree(const std::string &top, bool rebuild, bool redrawOff);
    // Appends the folder reference; false when it was not added (a folder
    // behind another user's link is told, the link and its owner named).
    bool AddFolderReferenceToList(std::unique_ptr<CSetupFileData> entry);
    // Lets the user choose the referenced folder: 1 when one was chosen.
    int SelectReferencedFolder(CSetupFileData &entry);
    CAddFilesToProjectManager &GetAddFilesMemory() { return m_addFiles; }
    // The destination a file from this host folder gets when the add-files
    // memory knows none: the Windows or System folder's variable form, else
    // the list's base folder replaced by "%AppFolder%".
    std::string DestinationOfFolder(const std::string &folder) const;
    // The run-time folder of an external file from this host folder: the
    // external base folder replaced by "%SourceDrive%".
    std::string RunTimeFolderOf(const std::string &folder) const;
    void ShowWorkingDialog(bool show);
    CWorkingWithCancelDlg *GetWorkingDialog() const;

    // The context menu (menu 135) is built from these actions (null: a separator).
    void SetContextMenuActions(QList<QAction *> actions) { m_menuActions = std::move(actions); }
    QMenu *CreateContextMenu();
    // Opens a dropped project file as the project; false when it was not opened.
    void SetProjectOpener(std::function<bool(const std::string &)> opener)
    {
        m_openProject = std::move(opener);
    }

signals:
    void projectStatusTextChanged(const QString &text);
    // The rows or the selection changed: the frame's item and selection panes.
    void rowsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // AddFilesProject
    void RefillDesignTimeConstants() override;
    std::string ExpandDesignTimeConstants(std::string_view text) const override;
    std::string GetBaseFolder(bool external) const override;
    bool IsInWindowsOrSystemFolder(std::string_view folder) const override;
    std::string MapToFolderVariable(std::string_view folder) const override;

    // The end of every change: the status text, the modified flag, one undo
    // checkpoint and the other windows told.
    void FinishChange();
    void DeleteSelectedRows();
    void MakePastedNameUnique(CSetupFileData &entry);
    void AddDroppedFolder(const std::string &folder, const std::string &parent, bool asReference);
    void AddFolderFiles(const std::string &folder, const std::string &parent);
    void AddFileRecords(const std::vector<std::string> &paths);
    static bool HasDroppableUrls(const QMimeData *data);

    void OnInitialUpdate();
    // The document's change notification: a changed list refills the rows;
    // another filter or replaced contents (new project, open, undo step) fill
    // them again and read the files.
    void OnDocumentChanged(unsigned changes);
    void SetWorkingMessage(const QString &text);
    // Selects the rows added under the working dialog, in one change of the
    // selection, and tells the panes once.
    void SelectPendingRows();
    int IconIndexOf(const CSetupFileData &entry);

    int m_external;
    CDesignDoc *m_doc = nullptr;
    int m_initialised = 0;
    pm::FileIconImages m_images;
    CSysListInfoList m_iconCache;
    int m_cancel = 0;
    // The working dialog while the files are read again, else null.
    QPointer<CWorkingWithCancelDlg> m_workingDialog;
    CDesignViewColumnsManager m_columns;
    QTableView *m_list = nullptr;
    pm::FileListModel *m_model = nullptr;
    QString m_projectStatusText;
    // Set when the document took the rows away; the next fill clears it.
    bool m_rowsDropped = false;
    bool m_filling = false;
    // Set while this view tells the others of its own change.
    bool m_notifying = false;
    CAddFilesToProjectManager m_addFiles;
    // The entries added while the working dialog shows, to be selected when
    // it closes: a row selected at a time would make a long add slow.
    std::vector<const CSetupFileData *> m_pendingSelection;
    QList<QAction *> m_menuActions;
    std::function<bool(const std::string &)> m_openProject;
    pm::DocumentSubscription m_subscription;
};
