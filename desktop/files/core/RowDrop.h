#pragma once

namespace pm {

// Where a row dragged within a list ends up. The list inserts a copy of the
// dragged row at `insertedAt` and then removes the dragged row, which is then
// at `removedFrom`; the moved row is at `finalRow` afterwards.
struct RowDrop
{
    int insertedAt = 0;
    int removedFrom = 0;
    int finalRow = 0;
};

// The row `dragRow` dropped on the row `hitRow` (-1: below the last row) of
// a list of `rowCount` rows. A drop on the row just below moves the row below
// that neighbour; a drop on itself leaves the order as it was.
RowDrop dropRow(int dragRow, int hitRow, int rowCount);

} // namespace pm
