/*
 * Lets the rows of one table be reordered with the mouse, accepting drags that start in the table
 * itself. The drag handlers decide whether a drop may happen, the drop handler turns the mouse
 * position into a pair of rows, and DropRow rebuilds the row at its new place. The owner hears of
 * the move by signal once the table is in its final order.
 */
#include "desktop/files/CDragAndDropListCtrl.h"

#include "desktop/files/core/RowDrop.h"

#include <QDropEvent>

#include <vector>

CDragAndDropListCtrl::CDragAndDropListCtrl(QWidget *parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    setAutoScroll(true);
}

void CDragAndDropListCtrl::DropRow(int dragRow, int hitRow)
{
    if (dragRow < 0 || dragRow >= rowCount())
        return;
    const pm::RowDrop drop = pm::dropRow(dragRow, hitRow, rowCount());
    // The copy takes every cell of the dragged row, then the row goes.
    std::vector<QTableWidgetItem *> cells;
    // takeItem hands over ownership and must run before insertRow, which can shift the dragged
    // row's index.
    for (int column = 0; column < columnCount(); ++column)
        cells.push_back(takeItem(dragRow, column));
    insertRow(drop.insertedAt);
    for (int column = 0; column < columnCount(); ++column)
        setItem(drop.insertedAt, column, cells[static_cast<std::size_t>(column)]);
    // This index already counts the inserted row: with insertedAt 1, a row dragged from 3 is
    // removed from 4.
    removeRow(drop.removedFrom);
    selectRow(drop.finalRow);
    emit rowMoved(drop.insertedAt, drop.removedFrom);
}

void CDragAndDropListCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CDragAndDropListCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    // The view's own handling scrolls the list near its edges.
    QTableWidget::dragMoveEvent(event);
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CDragAndDropListCtrl::dropEvent(QDropEvent *event)
{
    // Only rows of this list move; anything else dropped here is refused.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int dragRow = currentRow();
    const int hitRow = rowAt(event->position().toPoint().y());
    // Reporting a move would make Qt's drag code delete the selected row itself, after DropRow has
    // already placed it.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    DropRow(dragRow, hitRow);
}
