#pragma once

#include "desktop/common/core/CommandLists.h"

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

class CXmlDocument;
class QMenu;

namespace pm {
class CommandListModel;
}

// A report list that carries the common list commands as pairs of virtual
// operations, an enable test and an action each: Add, Edit, Cut, Copy,
// Paste, Delete, Move Up and Move Down. They reach it from its context menu
// and its keys; the dialog that holds it asks the enable tests for its own
// buttons whenever the list says something changed (commandListNotify).
// Header clicks sort each column in its own alternating direction (when
// sorting is enabled), the cell texts are asked of the subclass whenever a
// cell is shown, column widths stay in the profile under "%d" keys, copied
// rows travel through the clipboard as XML text under the list's own root,
// and (when dragging is enabled) a row is moved by dragging it.
//
// Each row holds a pointer of the subclass's choosing (its item data); the
// list never owns it. A subclass calls InitList once, at the end of its
// constructor, for its columns and their stored widths.
class CManagerListCtrlBase : public QTableView
{
    Q_OBJECT

public:
    explicit CManagerListCtrlBase(QWidget *parent = nullptr);
    // Keeps the column widths in the profile.
    ~CManagerListCtrlBase() override;

    void EnableSorting(bool enable) { m_bSortEnabled = enable; }
    void EnableReordering(bool enable) { m_bReorderEnabled = enable; }
    void EnableDrag(bool enable);
    void SetWidthProfileSection(std::string section) { m_WidthSection = std::move(section); }
    bool IsSortingEnabled() const { return m_bSortEnabled; }
    bool IsReorderingEnabled() const { return m_bReorderEnabled; }
    const std::string &GetClipboardRoot() const { return m_ClipboardRoot; }

    // InitColumns, then the stored widths.
    void InitList();

    void SelectNone();
    void SelectAll();
    // Selects the row and makes it the current one; `alone` clears the others.
    void SelectRow(int row, bool alone = true);
    void SortAscending(int column);
    void SortDescending(int column);
    void RestoreColumnWidths();
    void SaveColumnWidths();

    // A column at `index` (-1: after the last) with its heading and width.
    void InsertColumn(int index, const std::string &heading, int width);
    int GetColumnCount() const;
    // A row for `data` at `index` (-1: after the last); its index. The
    // image index is kept for subclasses that draw one (-1: none).
    virtual int InsertListItem(void *data, int index, int image = -1);
    int GetItemCount() const;
    void *GetItemData(int row) const;
    void DeleteAllItems();
    // The rows selected, in row order.
    std::vector<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    // The first row that is both selected and the current one; -1 when none.
    int GetFirstSelectedFocused() const;
    // The text a cell shows (cut as the list cuts it).
    std::string GetDisplayText(int row, int column) const;
    // Draws the row's cells again.
    void RedrawRow(int row);
    // Moves the row's item data to `to` in the view (the subclass has moved
    // its own object the same way).
    void MoveRow(int from, int to);

    // The command's enable test, and the command itself (which tests its own
    // condition where it does work).
    bool IsCommandEnabled(pm::ListCommand command);
    bool RunCommand(pm::ListCommand command);
    // The context menu as it would show now: its actions run the commands.
    std::unique_ptr<QMenu> CreateContextMenu();

    virtual bool CanEdit();
    virtual bool EditItem();
    virtual bool CanDelete();
    virtual bool DeleteItems();
    virtual bool AddItem();
    virtual bool DeleteListItem(int row);
    virtual void NotifyParent(int code);
    virtual int CompareAscending(int column, void *data1, void *data2);
    virtual int CompareDescending(int column, void *data1, void *data2);
    virtual bool CanMoveUp();
    virtual bool MoveItemUp();
    virtual bool CanMoveDown();
    virtual bool MoveItemDown();
    virtual bool CanCut();
    virtual bool CutItems();
    virtual bool CanCopy();
    virtual bool CopyItems();
    virtual bool CanPaste();
    virtual bool PasteItems();
    // The copied rows under the root the document stands on.
    virtual bool WriteSelectionToXml(CXmlDocument &doc);
    // The pasted rows of the document standing on the root.
    virtual bool ReadFromXml(CXmlDocument &doc);
    // The subclass's columns (InsertColumn).
    virtual void InitColumns() = 0;
    virtual std::string GetItemText(int column, void *data);
    virtual std::string GetRowItemText(int row, int column, void *data);
    virtual void RefillList() = 0;
    // A dragged row was dropped: it now stands at `newRow`, its copy having
    // been inserted there before the row left `oldRow`.
    virtual void OnItemMoved(int newRow, int oldRow);

    // Moves the dragged row as a drop on `dropRow` (-1 or past the end:
    // after the last row) does.
    void DropRow(int dragRow, int dropRow);

signals:
    // After every click, key and double click: the owner updates its buttons.
    void commandListNotify(int code);
    // A double click edited a row.
    void commandListEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Cell texts come from GetRowItemText rather than GetItemText.
    bool m_bTextByRow = false;
    // The root element of the clipboard XML; empty: no Cut, Copy or Paste.
    std::string m_ClipboardRoot;

private:
    void headerClicked(int column);
    void sortRows(int column, bool ascending);

    pm::CommandListModel *m_model;
    bool m_bSortEnabled = false;
    bool m_bDragEnabled = false;
    bool m_bReorderEnabled = false;
    pm::ColumnSortDirections m_SortAscending;
    std::string m_WidthSection;
    bool m_bInitialized = false;
};
