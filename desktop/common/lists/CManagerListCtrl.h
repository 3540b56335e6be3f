#pragma once

#include "desktop/common/core/ObjectListModel.h"

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

namespace pm {
class ObjectListTableModel;
}

// The object list of the settings pages: one row per record of an object
// list that belongs to the page's data (never a copy), with the cells asked
// of the subclass (GetCellText) when they are drawn, the column widths kept
// in the profile under the page's section, and an undo history of its own
// whose snapshots are the list's archive form.
//
// A page adds the headings and widths, sets the width section, calls
// InitColumns, attaches its list, fills, then clears the history and takes
// the first checkpoint; after each change of the list it takes a checkpoint.
// Undo and Redo fill the rows again themselves.
class CManagerListCtrl : public QTableView
{
    Q_OBJECT

public:
    explicit CManagerListCtrl(QWidget *parent = nullptr);
    // Keeps the column widths in the profile.
    ~CManagerListCtrl() override;

    // Headings (keys of the widths and names of the columns to GetCellText),
    // their widths (0 or less: 100) and the profile section of the widths.
    void SetColumns(std::vector<std::string> headings, std::vector<int> widths,
                    std::string widthSection);
    // Builds the columns once, then fills; false the first time without headings.
    bool InitColumns();

    // Attaches one of the data's lists (not copied); FillList after it.
    template <class T>
    void AttachObjectList(std::vector<std::unique_ptr<T>> &list)
    {
        m_access = std::make_unique<pm::ObjectListOf<T>>(list);
        m_core.SetObjectList(m_access.get());
    }
    void DetachObjectList();

    void FillList();
    // A row for a record the owner put into its list at the same place.
    void InsertObject(pm::ArchiveObject *object, int index);
    int DeleteSelected();
    void DeleteObject(pm::ArchiveObject *object);
    bool MoveSelectedUp();
    bool MoveSelectedDown();
    pm::ArchiveObject *GetSelectedObject() const { return m_core.GetSelectedObject(); }
    int GetInsertIndex() const { return m_core.GetInsertIndex(); }
    void SelectNone();
    void SelectAll();
    // Selects the row alone and makes it the current one.
    void SelectRow(int row);
    // Draws the row's cells again (its record changed).
    void RedrawRow(int row);
    int GetRowCount() const { return m_core.Rows().count(); }
    pm::ArchiveObject *GetRowObject(int row) const { return m_core.Rows().data(row); }
    int GetSelectedCount() const { return m_core.Rows().selectedCount(); }
    std::string GetCellTextAt(int row, int column) const { return m_core.CellText(row, column); }

    // The list's own history.
    void RecordChange() { m_core.RecordChange(); }
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_core.CanUndo(); }
    bool CanRedo() const { return m_core.CanRedo(); }
    void ClearUndoList() { m_core.ClearUndoList(); }
    void ClearRedoList() { m_core.ClearRedoList(); }
    // FillList, an empty history and its first checkpoint: how a page starts.
    void StartHistory();

    const pm::ObjectListModel &Core() const { return m_core; }
    pm::ObjectListTableModel *GetModel() const { return m_model; }

signals:
    // After any click, double click or key on the list: pages update their buttons.
    void objectListChanged();
    // One selected row was double-clicked.
    void editItem(int row, pm::ArchiveObject *object);

protected:
    virtual std::string GetCellText(const pm::ArchiveObject *object, int column,
                                    const std::string &heading) const;
    // Called after every click and key, before objectListChanged is sent;
    // the base does nothing.
    virtual void NotifySelectionChange() {}
    // A single selected row was double-clicked; the base does nothing.
    virtual void NotifyItemEdit(int row, pm::ArchiveObject *object);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class ListCore : public pm::ObjectListModel
    {
    public:
        explicit ListCore(const CManagerListCtrl &owner) : m_owner(owner) {}
        std::string GetCellText(const pm::ArchiveObject *object, int column,
                                const std::string &heading) const override
        {
            return m_owner.GetCellText(object, column, heading);
        }

    private:
        const CManagerListCtrl &m_owner;
    };

    // After a click, double click or key the list handled: the subclass's
    // NotifySelectionChange, then objectListChanged.
    void notifyHandled();
    // The rows were rebuilt: the view shows them and their selection.
    void rowsRebuilt();
    void pushSelection();
    void pullSelection();

    ListCore m_core;
    std::unique_ptr<pm::ObjectListAccess> m_access;
    pm::ObjectListTableModel *m_model;
    bool m_pushing = false;
};
