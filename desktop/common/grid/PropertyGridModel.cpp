/*
 * Presents the tree of rows to Qt as a two-column item model without copying it. Each valid index
 * carries a pointer to its item, and positions are looked up in the parent's child list when
 * needed. The root stands for Qt's invalid index, so its children appear at the top level. The
 * model does not change the tree: the grid does so between the matching begin and end calls here,
 * and reports altered texts through rowChanged.
 */
#include "desktop/common/grid/PropertyGridModel.h"

#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace pm {

PropertyGridModel::PropertyGridModel(PropertyGridItem &root, QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(root)
{
}

PropertyGridItem *PropertyGridModel::itemOf(const QModelIndex &index)
{
    // The pointer is stored in the index as it is, so an index kept past the removal of its row
    // must not be passed here.
    return index.isValid() ? static_cast<PropertyGridItem *>(index.internalPointer()) : nullptr;
}

static int rowOf(const PropertyGridItem &item)
{
    // The item must have a parent, which indexOf checks before calling. The search is linear in
    // the number of siblings.
    const auto &siblings = item.GetParentItem()->GetChildItems();
    for (std::size_t row = 0; row < siblings.size(); ++row)
        if (siblings[row].get() == &item)
            return static_cast<int>(row);
    return -1;
}

QModelIndex PropertyGridModel::indexOf(const PropertyGridItem &item, int column) const
{
    // An invalid index is how Qt names the top level, so the result for the root can be used
    // directly as a parent index.
    if (&item == &m_root || !item.GetParentItem())
        return {};
    const int row = rowOf(item);
    if (row < 0)
        return {};
    // createIndex takes a non-const pointer; the cast lets a const row be looked up.
    return createIndex(row, column, const_cast<PropertyGridItem *>(&item));
}

QModelIndex PropertyGridModel::index(int row, int column, const QModelIndex &parent) const
{
    const PropertyGridItem *owner = parent.isValid() ? itemOf(parent) : &m_root;
    // Children hang on the caption cell only, and rowCount keeps to the same rule, as Qt's tree
    // view expects.
    if (parent.isValid() && parent.column() != CaptionColumn)
        return {};
    // Positions outside the list give an invalid index: with three children, rows 0 to 2 are
    // accepted and 3 is not.
    if (row < 0 || column < 0 || column > ValueColumn ||
        row >= static_cast<int>(owner->GetChildItems().size()))
        return {};
    return createIndex(row, column, owner->GetChildItems()[row].get());
}

QModelIndex PropertyGridModel::parent(const QModelIndex &index) const
{
    const PropertyGridItem *item = itemOf(index);
    // A row directly under the root reports no parent, which keeps the root out of sight.
    if (!item || !item->GetParentItem() || item->GetParentItem() == &m_root)
        return {};
    return indexOf(*item->GetParentItem());
}

int PropertyGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != CaptionColumn)
        return 0;
    const PropertyGridItem *owner = parent.isValid() ? itemOf(parent) : &m_root;
    return static_cast<int>(owner->GetChildItems().size());
}

int PropertyGridModel::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant PropertyGridModel::data(const QModelIndex &index, int role) const
{
    const PropertyGridItem *item = itemOf(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == CaptionColumn)
            return toQString(item->GetCaption());
        // A category has no value of its own, so its second cell stays empty.
        return item->IsCategory() ? QVariant() : QVariant(toQString(item->GetValue()));
    case Qt::ToolTipRole:
        // A value is the project's or an action's text, shown as written.
        return plainToolTip(index.column() == CaptionColumn ? toQString(item->GetCaption())
                                                            : toQString(item->GetValue()));
    case Qt::FontRole:
        if (item->IsCategory()) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // The column is not checked, so both the caption and the value of a read-only row are
        // greyed.
        if (item->GetReadOnly())
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags PropertyGridModel::flags(const QModelIndex &index) const
{
    const PropertyGridItem *item = itemOf(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The editable flag is what lets the view open an editor on a cell, so it is given to the
    // value cell alone.
    if (index.column() == ValueColumn && !item->IsCategory() && !item->GetReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QModelIndex PropertyGridModel::buddy(const QModelIndex &index) const
{
    const PropertyGridItem *item = itemOf(index);
    // Qt edits a cell's buddy in its place, so starting an edit on a caption opens the editor in
    // the value column. A category has nothing to edit and stays its own buddy.
    if (item && !item->IsCategory() && index.column() == CaptionColumn)
        return index.siblingAtColumn(ValueColumn);
    return index;
}

void PropertyGridModel::beginInsert(const PropertyGridItem &parent, int row)
{
    // Call it while the child list is still unchanged. Appending to a category with two items
    // announces first and last row 2, since one row is added at a time.
    beginInsertRows(indexOf(parent), row, row);
}

void PropertyGridModel::endInsert()
{
    endInsertRows();
}

void PropertyGridModel::beginRemove(const PropertyGridItem &parent, int row)
{
    // The row must still be in the list at this point, because views look at it before it goes.
    beginRemoveRows(indexOf(parent), row, row);
}

void PropertyGridModel::endRemove()
{
    endRemoveRows();
}

void PropertyGridModel::beginReset()
{
    // Indexes handed out earlier become invalid with a reset, so the rows may be destroyed before
    // endReset.
    beginResetModel();
}

void PropertyGridModel::endReset()
{
    endResetModel();
}

void PropertyGridModel::rowChanged(const PropertyGridItem &item)
{
    // One cell at a time: an editor open on the value cell shows the new value.
    const QModelIndex caption = indexOf(item, CaptionColumn);
    // Qt's views refresh an open editor only when the changed range is a single cell, so one
    // signal covering both columns would leave the editor with the old text.
    const QModelIndex value = indexOf(item, ValueColumn);
    if (caption.isValid())
        emit dataChanged(caption, caption);
    if (value.isValid())
        emit dataChanged(value, value);
}

} // namespace pm
