/*
 * Presents an `ObjectListModel` as a read-only Qt table. It holds only a reference and asks that
 * model afresh on each call, so the rows must outlive it, and whoever changes them must call
 * `ResetRows` or `RefreshRow` for the views to follow.
 */
#include "desktop/common/lists/ObjectListTableModel.h"

#include "desktop/common/core/ObjectListModel.h"
#include "desktop/common/interaction/QtText.h"

namespace pm {

ObjectListTableModel::ObjectListTableModel(const ObjectListModel &rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows)
{
}

int ObjectListTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children in a table, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_rows.Rows().count();
}

int ObjectListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.GetColumnCount();
}

QVariant ObjectListTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return toQString(m_rows.CellText(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ObjectListTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_rows.GetColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return toQString(m_rows.m_ColumnNames[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ObjectListTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ObjectListTableModel::ResetRows()
{
    // Nothing happens in between because the rows live outside this class; the reset makes views
    // drop their old indexes and read the counts again.
    beginResetModel();
    endResetModel();
}

void ObjectListTableModel::RefreshRow(int row)
{
    // With 4 columns, row 2 signals cells (2, 0) to (2, 3). A row out of range is ignored.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace pm
