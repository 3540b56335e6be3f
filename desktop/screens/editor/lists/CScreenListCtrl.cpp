/*
 * Shows a screen list model as a table of two columns and keeps the selection the same in both.
 * Refill() and PushSelection() carry the model's state to the table; pullSelection() carries the
 * author's selection back and tells the page. The flag m_pushing separates the two directions:
 * while it is set, the table's own signals are ignored and cannot overwrite the model.
 */
#include "desktop/screens/editor/lists/CScreenListCtrl.h"

#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "desktop/common/interaction/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>

CScreenListCtrl::CScreenListCtrl(pm::ScreenListModel &model, QWidget *parent)
    : CDragAndDropListCtrl(parent), m_model(model)
{
    setObjectName(QStringLiteral("ScreenList"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Screen ID"), QStringLiteral("Screen Type")});
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Both signals are needed, since the current cell can move without a change of the selection,
    // as with Ctrl and an arrow key.
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { pullSelection(); });
    connect(this, &QTableWidget::currentCellChanged, this, [this] { pullSelection(); });
}

void CScreenListCtrl::Refill()
{
    // Changing the row count can itself change the selection and the current cell, which must not
    // reach the model.
    m_pushing = true;
    const int rows = m_model.Rows().count();
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString text = pm::toQString(m_model.CellText(row, column));
            // Cells already there are reused; new ones belong to the table.
            if (QTableWidgetItem *cell = item(row, column))
                cell->setText(text);
            else
                setItem(row, column, new QTableWidgetItem(text));
        }
    }
    // Cleared before PushSelection(), which sets and clears the same flag itself.
    m_pushing = false;
    PushSelection();
}

void CScreenListCtrl::PushSelection()
{
    m_pushing = true;
    const pm::ListRows &rows = m_model.Rows();
    const int focused = rows.focusedRow();
    // NoUpdate moves the focus without selecting. A focused row of -1 leaves the current cell
    // alone.
    if (focused >= 0)
        setCurrentCell(focused, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    for (int row = 0; row < rows.count(); ++row) {
        // Select adds to what is selected, so several rows can build up after the clearing above.
        if (rows.isSelected(row))
            selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select
                                                                 | QItemSelectionModel::Rows);
    }
    m_pushing = false;
}

void CScreenListCtrl::ScrollToRow(int row)
{
    // A row of -1, as given for an empty selection, is ignored.
    if (row >= 0 && row < rowCount())
        scrollToItem(item(row, 0));
}

void CScreenListCtrl::pullSelection()
{
    if (m_pushing)
        return;
    pm::ListRows &rows = m_model.Rows();
    // Bounded by both counts, in case the table and the model differ in length for a moment.
    for (int row = 0; row < rows.count() && row < rowCount(); ++row)
        rows.setSelected(row, selectionModel()->isRowSelected(row, QModelIndex()));
    const int current = currentRow();
    // A current row outside the model is stored as -1, meaning no focus.
    rows.setFocused(current >= 0 && current < rows.count() ? current : -1);
    emit selectionTouched();
}

void CScreenListCtrl::keyPressEvent(QKeyEvent *event)
{
    if (m_commandKey && m_commandKey(event->key(), event->modifiers())) {
        event->accept();
        // Sent for a command key too, so the page brings its buttons and preview up to date.
        emit selectionTouched();
        return;
    }
    CDragAndDropListCtrl::keyPressEvent(event);
}
