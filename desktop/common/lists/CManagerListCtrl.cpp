/*
 * Shows an object list as table rows and keeps two records of the selection in step: the one in
 * m_core and the one in Qt's selection model. Changes made by code go to m_core first, then
 * rowsRebuilt resets the table model and pushSelection copies the selection to the view. Changes
 * made by the user travel the other way, from the selection model's signals through pullSelection.
 * The flag m_pushing keeps the first path from setting off the second. SetColumns has to come
 * before InitColumns, which builds the columns once.
 */
#include "desktop/common/lists/CManagerListCtrl.h"

#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/lists/ObjectListTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

CManagerListCtrl::CManagerListCtrl(QWidget *parent)
    : QTableView(parent), m_core(*this), m_model(new pm::ObjectListTableModel(m_core, this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Headings can be dragged into another order but do not sort.
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // Connected after setModel, because setModel gives the view a new selection model. Both
    // signals are needed: the current row can move while the selection stays the same.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { pullSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { pullSelection(); });
}

CManagerListCtrl::~CManagerListCtrl()
{
    // Columns that were never built have no widths worth keeping, so the profile is left
    // untouched.
    if (!m_core.ColumnsInitialized())
        return;
    std::vector<int> widths;
    // sectionSize takes the logical column, so headings dragged into another order still save each
    // width under its own column.
    for (int i = 0; i < m_core.GetColumnCount(); ++i)
        widths.push_back(horizontalHeader()->sectionSize(i));
    m_core.SaveColumnWidths(pm::windowProfile(), widths);
}

void CManagerListCtrl::SetColumns(std::vector<std::string> headings, std::vector<int> widths,
                                  std::string widthSection)
{
    m_core.m_ColumnNames = std::move(headings);
    m_core.m_ColumnWidths = std::move(widths);
    m_core.m_WidthSection = std::move(widthSection);
}

bool CManagerListCtrl::InitColumns()
{
    if (m_core.ColumnsInitialized())
        return true;
    const bool made = m_core.InitColumns(pm::windowProfile());
    // The reset lets the header learn of the new columns; only then are there sections to resize.
    rowsRebuilt();
    for (int i = 0; i < m_core.GetColumnCount(); ++i)
        horizontalHeader()->resizeSection(i, m_core.m_ColumnWidths[static_cast<std::size_t>(i)]);
    return made;
}

void CManagerListCtrl::DetachObjectList()
{
    // The core lets go of the list access before m_access destroys it, and the rows are emptied
    // because they point at the list's records.
    m_core.SetObjectList(nullptr);
    m_access.reset();
    m_core.Rows().clear();
    rowsRebuilt();
}

void CManagerListCtrl::FillList()
{
    m_core.FillList();
    rowsRebuilt();
}

void CManagerListCtrl::InsertObject(pm::ArchiveObject *object, int index)
{
    m_core.InsertObject(object, index);
    rowsRebuilt();
}

int CManagerListCtrl::DeleteSelected()
{
    const int deleted = m_core.DeleteSelected();
    rowsRebuilt();
    return deleted;
}

void CManagerListCtrl::DeleteObject(pm::ArchiveObject *object)
{
    m_core.DeleteObject(object);
    rowsRebuilt();
}

bool CManagerListCtrl::MoveSelectedUp()
{
    if (!m_core.MoveSelectedUp())
        return false;
    rowsRebuilt();
    // Keeps the moved row in sight. With no focused row the index is invalid and the view does not
    // scroll.
    scrollTo(m_model->index(m_core.Rows().focusedRow(), 0));
    return true;
}

bool CManagerListCtrl::MoveSelectedDown()
{
    if (!m_core.MoveSelectedDown())
        return false;
    rowsRebuilt();
    scrollTo(m_model->index(m_core.Rows().focusedRow(), 0));
    return true;
}

void CManagerListCtrl::SelectNone()
{
    // The rows stay the same here, so the selection is pushed without resetting the model.
    m_core.SelectNone();
    pushSelection();
}

void CManagerListCtrl::SelectAll()
{
    m_core.SelectAll();
    pushSelection();
}

void CManagerListCtrl::SelectRow(int row)
{
    m_core.SelectNone();
    m_core.Rows().setSelected(row, true);
    m_core.Rows().setFocused(row);
    pushSelection();
}

void CManagerListCtrl::RedrawRow(int row)
{
    m_model->RefreshRow(row);
    viewport()->update();
}

bool CManagerListCtrl::Undo()
{
    // The rows are rebuilt whether or not there was a step to undo.
    const bool undone = m_core.Undo();
    rowsRebuilt();
    return undone;
}

bool CManagerListCtrl::Redo()
{
    const bool redone = m_core.Redo();
    rowsRebuilt();
    return redone;
}

void CManagerListCtrl::StartHistory()
{
    // The fill comes first and the checkpoint last, so the oldest state Undo can reach is the list
    // as it was just filled.
    FillList();
    m_core.ClearUndoList();
    m_core.ClearRedoList();
    m_core.RecordChange();
}

std::string CManagerListCtrl::GetCellText(const pm::ArchiveObject *, int, const std::string &) const
{
    return {};
}

void CManagerListCtrl::NotifyItemEdit(int, pm::ArchiveObject *) {}

void CManagerListCtrl::mousePressEvent(QMouseEvent *event)
{
    // The base class moves the selection first, and its signals update the core, so the handlers
    // called afterwards see the new selection.
    QTableView::mousePressEvent(event);
    notifyHandled();
}

void CManagerListCtrl::notifyHandled()
{
    NotifySelectionChange();
    // A row chosen with the mouse or the keys changes what the page's
    // buttons may do.
    emit objectListChanged();
}

void CManagerListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Uses the selection left by the first click of the pair, before the base class handles the
    // second.
    if (event->button() == Qt::LeftButton && m_core.Rows().selectedCount() == 1) {
        const int row = m_core.Rows().firstSelected();
        if (pm::ArchiveObject *object = m_core.Rows().data(row))
            NotifyItemEdit(row, object);
    }
    QTableView::mouseDoubleClickEvent(event);
    notifyHandled();
}

void CManagerListCtrl::keyPressEvent(QKeyEvent *event)
{
    QTableView::keyPressEvent(event);
    notifyHandled();
}

void CManagerListCtrl::rowsRebuilt()
{
    // The reset empties the view's selection; the flag keeps that from being copied back over the
    // core's, which pushSelection then restores.
    m_pushing = true;
    m_model->ResetRows();
    m_pushing = false;
    pushSelection();
}

void CManagerListCtrl::pushSelection()
{
    m_pushing = true;
    QItemSelection selection;
    // Each selected row becomes a range over all columns: with 3 columns, row 4 gives (4,0) to
    // (4,2). Without columns there is no last cell to name, so nothing is selected.
    for (int row : m_model->columnCount() > 0 ? m_core.Rows().selectedRows() : std::vector<int>{})
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const int focused = m_core.Rows().focusedRow();
    // NoUpdate moves only the current index and leaves the selection just made as it is.
    selectionModel()->setCurrentIndex(focused >= 0 ? m_model->index(focused, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    m_pushing = false;
}

void CManagerListCtrl::pullSelection()
{
    if (m_pushing)
        return;
    pm::ListRows &rows = m_core.Rows();
    // Reads every row again instead of the signal's differences, so one function serves both
    // signals.
    for (int row = 0; row < rows.count(); ++row)
        rows.setSelected(row, selectionModel()->isRowSelected(row, QModelIndex()));
    rows.setFocused(currentIndex().isValid() ? currentIndex().row() : -1);
}
