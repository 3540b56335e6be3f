/*
 * Implements the rows of a list window and the helpers that change rows and record list together.
 * The list owns the records and the rows hold plain pointers to them, so each helper that deletes
 * a record through the rows also drops the rows that showed it. One record may stand in several
 * entries of a list; deletion then lets a single owner destroy it and releases the others. Copying
 * goes through the archive form in memory, which gives the destination records of its own.
 */
#include "desktop/common/core/ObjectLists.h"

#include "platform/MemoryFile.h"

#include <unordered_set>

namespace pm {

// A start at or beyond the end also gives size(), so callers can use the result as a loop bound.
std::size_t ObjectListAccess::find(const ArchiveObject *object, std::size_t from) const
{
    for (std::size_t i = from; i < size(); ++i) {
        if (at(i) == object)
            return i;
    }
    return size();
}

void ListRows::setData(int row, ArchiveObject *object)
{
    if (valid(row))
        m_rows[row].data = object;
}

void ListRows::setSelected(int row, bool selected)
{
    if (valid(row))
        m_rows[row].selected = selected;
}

void ListRows::setFocused(int row)
{
    // Visits every row, which keeps at most one focused; -1 equals no index and so clears the
    // focus.
    for (int i = 0; i < count(); ++i)
        m_rows[i].focused = i == row;
}

int ListRows::focusedRow() const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].focused)
            return i;
    }
    return -1;
}

void ListRows::insert(int index, ArchiveObject *object)
{
    // With three rows, -5 becomes 0 and 99 becomes 3, the end. The new row is neither selected nor
    // focused.
    index = std::clamp(index, 0, count());
    m_rows.insert(m_rows.begin() + index, Row{object, false, false});
}

void ListRows::erase(int row)
{
    if (valid(row))
        m_rows.erase(m_rows.begin() + row);
}

int ListRows::selectedCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const Row &row) { return row.selected; }));
}

int ListRows::firstSelected() const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].selected)
            return i;
    }
    return -1;
}

std::vector<int> ListRows::selectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].selected)
            rows.push_back(i);
    }
    return rows;
}

void DeleteListObjects(ObjectListAccess &list)
{
    // A record held twice is deleted once: the first entry owns it, the
    // others only let go.
    std::unordered_set<const ArchiveObject *> deleted;
    while (list.size() > 0) {
        std::unique_ptr<ArchiveObject> object = list.take(0);
        // insert reports false for an address seen before; its record was deleted in an earlier
        // round, so the pointer is released instead of deleted again.
        if (!deleted.insert(object.get()).second)
            (void)object.release();
    }
}

bool RemoveListObject(ObjectListAccess &list, const ArchiveObject *object)
{
    if (object == nullptr)
        return false;
    std::unique_ptr<ArchiveObject> owned;
    // The search goes on at i, not i + 1, because take moves the next entry into that place. For
    // A, B, A it takes entry 0, then finds the second A at 1 and leaves B.
    for (std::size_t i = list.find(object); i < list.size(); i = list.find(object, i)) {
        std::unique_ptr<ArchiveObject> taken = list.take(i);
        if (owned)
            (void)taken.release();
        else
            owned = std::move(taken);
    }
    // The record lives until `owned` goes out of scope here; after the call the caller's `object`
    // must not be followed.
    return owned != nullptr;
}

void InsertCallbackListItem(ListRows &rows, ArchiveObject *object, int index)
{
    rows.insert(index, object);
}

int FillListFromObjects(ListRows &rows, const ObjectListAccess &list)
{
    // Selection and focus are lost with the old rows; a caller that needs them must set them
    // again.
    rows.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
        InsertCallbackListItem(rows, list.at(i), static_cast<int>(i));
    return rows.count();
}

// Everything is checked before the first change, so a false result leaves rows and list as they
// were. The step is -1 for up and 1 for down.
static bool moveSelected(ListRows &rows, ObjectListAccess &list, int step)
{
    if (rows.selectedCount() != 1)
        return false;
    const int from = rows.firstSelected();
    const int to = from + step;
    if (!rows.valid(to))
        return false;
    ArchiveObject *moved = rows.data(from);
    ArchiveObject *other = rows.data(to);
    const std::size_t a = list.find(moved);
    const std::size_t b = list.find(other);
    // Rows that show records outside the list are a fault of the owner.
    if (a == list.size() || b == list.size())
        return false;
    list.swap(a, b);
    // Only the record pointers change places; selected and focused belong to the position, so they
    // are moved to the new row separately.
    rows.setData(from, other);
    rows.setData(to, moved);
    rows.setSelected(from, false);
    rows.setSelected(to, true);
    rows.setFocused(to);
    return true;
}

bool MoveSelectedListItemUp(ListRows &rows, ObjectListAccess &list)
{
    return moveSelected(rows, list, -1);
}

bool MoveSelectedListItemDown(ListRows &rows, ObjectListAccess &list)
{
    return moveSelected(rows, list, 1);
}

int DeleteSelectedListItems(ListRows &rows, ObjectListAccess &list)
{
    int first = 0;
    int deleted = 0;
    if (rows.selectedCount() > 0) {
        first = rows.firstSelected();
        // Asks for the first selected row again each time, since erasing shifts the rows and may
        // remove further selected ones.
        for (int row = rows.firstSelected(); row >= 0; row = rows.firstSelected()) {
            ArchiveObject *object = rows.data(row);
            RemoveListObject(list, object);
            rows.erase(row);
            ++deleted;
            // Another row that showed the record would point at nothing now.
            for (int other = rows.count() - 1; object != nullptr && other >= 0; --other) {
                if (rows.data(other) == object) {
                    rows.erase(other);
                    ++deleted;
                }
            }
        }
    }
    // With B and C deleted from A, B, C, D, first is 1 and D gets selected. With only the last of
    // two rows deleted, 1 is cut to 0. With no rows left it becomes -1, which is not valid, and
    // nothing is selected.
    first = std::min(first, rows.count() - 1);
    if (rows.valid(first)) {
        rows.setSelected(first, true);
        rows.setFocused(first);
    }
    return deleted;
}

void DeselectAllListItems(ListRows &rows)
{
    for (int i = 0; i < rows.count(); ++i)
        rows.setSelected(i, false);
    rows.setFocused(-1);
}

// Adds to the selection and leaves the focus alone; call DeselectAllListItems first when only this
// record should be selected.
int SelectListItemByData(ListRows &rows, const ArchiveObject *object)
{
    int first = -1;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.data(i) == object) {
            rows.setSelected(i, true);
            if (first < 0)
                first = i;
        }
    }
    return first;
}

Status CopyObjectListBySerialization(ObjectListAccess *source, ObjectListAccess *destination)
{
    // A list copied onto itself must stop here, as the next step would delete the records to be
    // copied.
    if (source == nullptr || destination == nullptr || source == destination)
        return {};
    // Loading appends, so the old records have to go first. If storing then fails, the destination
    // stays empty.
    DeleteListObjects(*destination);
    MemoryFile bytes(32768);
    {
        Archive ar(bytes, Archive::Store);
        source->serialize(ar);
        if (!ar.ok())
            return ar.status();
    }
    // Storing left the position at the end of the bytes; loading has to start from the beginning.
    bytes.seekToBegin();
    Archive ar(bytes, Archive::Load);
    destination->serialize(ar);
    return ar.status();
}

} // namespace pm
