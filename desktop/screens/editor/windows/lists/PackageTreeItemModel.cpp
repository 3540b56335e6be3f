/*
 * Presents the package items kept in the check model to Qt views as a one-column tree. Each index
 * carries a pointer to its item, so ItemOf reads it straight back, while IndexOf has to ask the
 * check model for the row. Insert and Reset wrap their changes to the tree in Qt's begin and end
 * calls, which views need to stay in step. ChecksChanged only announces new check states and
 * leaves the structure alone.
 */
#include "desktop/screens/editor/windows/lists/PackageTreeItemModel.h"

#include "project/screens/packages/CPackageTreeData.h"

#include "desktop/common/interaction/QtText.h"

namespace pm {

PackageTreeItemModel::PackageTreeItemModel(QObject *parent) : QAbstractItemModel(parent) {}

PackageTreeItemModel::Item *PackageTreeItemModel::Insert(Item *parent, std::string text,
                                                         std::unique_ptr<CPackageTreeData> data)
{
    // Qt must be told the new row before the item exists, so it is taken from the current number
    // of siblings: with three already there, the new item is row 3.
    const int row = parent ? static_cast<int>(parent->children.size())
                           : static_cast<int>(m_checks.TopItems().size());
    beginInsertRows(IndexOf(parent), row, row);
    Item *item = m_checks.Insert(parent, std::move(text), std::move(data));
    endInsertRows();
    return item;
}

void PackageTreeItemModel::Reset()
{
    // Indexes hold plain item pointers, so views have to be warned before the items are cleared.
    beginResetModel();
    m_checks.Clear();
    endResetModel();
}

void PackageTreeItemModel::changedBelow(const QModelIndex &parent)
{
    const int rows = rowCount(parent);
    if (rows == 0)
        return;
    // One dataChanged signal can only cover rows under a single parent, so each level sends its
    // own and then recurses into its rows.
    emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {Qt::UserRole});
    for (int r = 0; r < rows; ++r)
        changedBelow(index(r, 0, parent));
}

void PackageTreeItemModel::ChecksChanged()
{
    changedBelow({});
}

PackageTreeItemModel::Item *PackageTreeItemModel::ItemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : nullptr;
}

QModelIndex PackageTreeItemModel::IndexOf(const Item *item) const
{
    if (!item)
        return {};
    // An item the check model cannot place has a negative row and gets an invalid index, just as
    // null does.
    const int row = m_checks.RowOf(item);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<Item *>(item));
}

QModelIndex PackageTreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Item *above = ItemOf(parent);
    const auto &level = above ? above->children : m_checks.TopItems();
    if (row >= static_cast<int>(level.size()))
        return {};
    return createIndex(row, 0, level[static_cast<std::size_t>(row)].get());
}

QModelIndex PackageTreeItemModel::parent(const QModelIndex &child) const
{
    const Item *item = ItemOf(child);
    return item ? IndexOf(item->parent) : QModelIndex();
}

int PackageTreeItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Item *above = ItemOf(parent);
    return static_cast<int>(above ? above->children.size() : m_checks.TopItems().size());
}

int PackageTreeItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PackageTreeItemModel::data(const QModelIndex &index, int role) const
{
    const Item *item = ItemOf(index);
    if (!item)
        return {};
    if (role == Qt::DisplayRole)
        return toQString(item->text);
    if (role == Qt::UserRole)
        return item->index;
    return {};
}

} // namespace pm
