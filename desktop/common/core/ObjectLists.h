#pragma once

#include "platform/Archive.h"
#include "platform/ArchiveClass.h"
#include "platform/Status.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace pm {

// One of the document's object lists as the list windows see it: records in
// order, owned by the list. The windows never copy the records; each row
// points at the record it shows.
class ObjectListAccess
{
public:
    virtual ~ObjectListAccess() = default;

    virtual std::size_t size() const = 0;
    virtual ArchiveObject *at(std::size_t index) const = 0;
    // Takes the record into the list at `index` (the end when beyond it);
    // false, leaving it with the caller, when it is not of the list's kind.
    virtual bool insert(std::size_t index, std::unique_ptr<ArchiveObject> &object) = 0;
    // Removes the entry and hands its record over.
    virtual std::unique_ptr<ArchiveObject> take(std::size_t index) = 0;
    virtual void swap(std::size_t a, std::size_t b) = 0;
    // The list's archive form (the count, then each record with its class);
    // loading appends to what the list holds.
    virtual void serialize(Archive &ar) = 0;

    // The first entry that holds `object`; size() when none does.
    std::size_t find(const ArchiveObject *object, std::size_t from = 0) const;
};

// A list kept as std::vector<std::unique_ptr<T>>, the form of the document's lists.
template <class T>
class ObjectListOf final : public ObjectListAccess
{
public:
    explicit ObjectListOf(std::vector<std::unique_ptr<T>> &list) : m_list(list) {}

    std::size_t size() const override { return m_list.size(); }
    ArchiveObject *at(std::size_t index) const override
    {
        return index < m_list.size() ? m_list[index].get() : nullptr;
    }
    bool insert(std::size_t index, std::unique_ptr<ArchiveObject> &object) override
    {
        auto *typed = dynamic_cast<T *>(object.get());
        if (typed == nullptr)
            return false;
        object.release();
        index = std::min(index, m_list.size());
        m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(index),
                      std::unique_ptr<T>(typed));
        return true;
    }
    std::unique_ptr<ArchiveObject> take(std::size_t index) override
    {
        if (index >= m_list.size())
            return nullptr;
        std::unique_ptr<ArchiveObject> object = std::move(m_list[index]);
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
        return object;
    }
    void swap(std::size_t a, std::size_t b) override
    {
        if (a < m_list.size() && b < m_list.size())
            std::swap(m_list[a], m_list[b]);
    }
    void serialize(Archive &ar) override
    {
        if (ar.isStoring())
            ar.writeObjectList(m_list);
        else
            ar.readObjectList(m_list);
    }

private:
    std::vector<std::unique_ptr<T>> &m_list;
};

// The rows of a list window: each row points at the record it shows and has
// a selected and a focused state (at most one row is focused). The windows
// keep no texts: a row's cells are asked for when they are drawn.
class ListRows
{
public:
    struct Row
    {
        ArchiveObject *data = nullptr;
        bool selected = false;
        bool focused = false;
    };

    int count() const { return static_cast<int>(m_rows.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
    ArchiveObject *data(int row) const { return valid(row) ? m_rows[row].data : nullptr; }
    void setData(int row, ArchiveObject *object);
    bool isSelected(int row) const { return valid(row) && m_rows[row].selected; }
    bool isFocused(int row) const { return valid(row) && m_rows[row].focused; }
    void setSelected(int row, bool selected);
    // Focuses the row (no row for -1), taking the focus from any other.
    void setFocused(int row);
    int focusedRow() const;

    void insert(int index, ArchiveObject *object);
    void erase(int row);
    void clear() { m_rows.clear(); }

    int selectedCount() const;
    // -1 when no row is selected.
    int firstSelected() const;
    std::vector<int> selectedRows() const;

private:
    std::vector<Row> m_rows;
};

// Helpers that keep a list window's rows and the record list they show in
// step. A record held by two entries of a list is deleted once.

// Empties the list, deleting every record.
void DeleteListObjects(ObjectListAccess &list);
// Removes every entry that holds `object` and deletes it; false when none did.
bool RemoveListObject(ObjectListAccess &list, const ArchiveObject *object);
// A row for `object` at `index` (clamped to the rows).
void InsertCallbackListItem(ListRows &rows, ArchiveObject *object, int index);
// Rebuilds the rows from the list, in its order; the number of rows.
int FillListFromObjects(ListRows &rows, const ObjectListAccess &list);
// Swaps the one selected row with the row above (below) it, in the rows and
// in the list, and leaves the moved row selected and focused; false (nothing
// changed) unless exactly one row is selected and it can move that way.
bool MoveSelectedListItemUp(ListRows &rows, ObjectListAccess &list);
bool MoveSelectedListItemDown(ListRows &rows, ObjectListAccess &list);
// Deletes the selected rows with their records (and any other row that showed
// a deleted record), then selects and focuses the row at the first deleted
// row's place (the last row when that is past the end; the first when none
// was selected). The number of rows deleted.
int DeleteSelectedListItems(ListRows &rows, ObjectListAccess &list);
void DeselectAllListItems(ListRows &rows);
// Selects every row that shows `object`; the first of them, or -1.
int SelectListItemByData(ListRows &rows, const ArchiveObject *object);
// Makes `destination` a deep copy of `source` through their archive form.
// Nothing happens when either is missing; a failure is returned with the
// destination holding what could be read.
Status CopyObjectListBySerialization(ObjectListAccess *source, ObjectListAccess *destination);

} // namespace pm
