#pragma once

#include <QTableWidget>

// A report list whose rows the author reorders by dragging them with the
// mouse; the list tells its owner where a row went, so that the owner can
// put its own list in the new order.
class CDragAndDropListCtrl : public QTableWidget
{
    Q_OBJECT

public:
    explicit CDragAndDropListCtrl(QWidget *parent = nullptr);

    // Moves the row `dragRow` as a drop on the row `hitRow` (-1: below the
    // last row) does; the moved row ends up selected.
    void DropRow(int dragRow, int hitRow);

signals:
    // After a drop: the row was copied to `insertedAt`, then the dragged row
    // was removed from `removedFrom`.
    void rowMoved(int insertedAt, int removedFrom);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
