#include "desktop/files/core/RowDrop.h"

namespace pm {

RowDrop dropRow(int dragRow, int hitRow, int rowCount)
{
    RowDrop drop;
    drop.insertedAt = hitRow < 0 || hitRow > rowCount ? rowCount : hitRow;
    // A row never goes further than the end.
    if (drop.insertedAt == dragRow + 1 && drop.insertedAt < rowCount)
        drop.insertedAt += 1;
    drop.removedFrom = drop.insertedAt <= dragRow ? dragRow + 1 : dragRow;
    drop.finalRow = drop.removedFrom < drop.insertedAt ? drop.insertedAt - 1 : drop.insertedAt;
    return drop;
}

} // namespace pm
