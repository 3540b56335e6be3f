#pragma once

#include "document/DocumentChanges.h"
#include "project/files/CSetupFileData.h"
#include "ui/files/FileIconImages.h"
#include "ui/files/core/CDesignViewColumnsManager.h"
#include "ui/files/core/CSysListInfoList.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class CDesignDoc;
class CDirectoryManager;
class CWorkingWithCancelDlg;
class QTableView;

namespace pm {
class FileListModel;
}

// One of the two file lists of the main window: the "Archive" list (external
// flag 0) or the "External" list (1). A row stands for an entry of the
// document's list that passes the current filter; its cells come from the
// column table, a missing file's row is red, a header click sorts.
class CDesignView : public QWidget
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

signals:
    void projectStatusTextChanged(const QString &text);
    // The rows or the selection changed: the frame's item and selection panes.
    void rowsChanged();

private:
    void OnInitialUpdate();
    // The document's change notification: a changed list refills the rows;
    // another filter or replaced contents (new project, open, undo step) fill
    // them again and read the files.
    void OnDocumentChanged(unsigned changes);
    void ShowWorkingDialog(bool show);
    void SetWorkingMessage(const QString &text);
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
    pm::DocumentSubscription m_subscription;
};
