/*
 * Presents a file list's rows to Qt views and wraps each change to them in the notifications that
 * views depend on. The row store holds the entries and their order, while this model adds the
 * shown columns and a map from entry to icon index. Because that map is keyed by entry and not by
 * row, icons follow their entries through sorting. Entries and columns are held as plain pointers,
 * so they must stay alive while they are listed here.
 */
#include "desktop/files/FileListModel.h"

#include "project/files/CSetupFileData.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/FileIconImages.h"
#include "desktop/files/core/CDVColumnData.h"
#include "desktop/files/core/FileListColumns.h"

#include <utility>

namespace pm {

FileListModel::FileListModel(const FileIconImages &images, QObject *parent)
    : QAbstractTableModel(parent), m_images(images)
{
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : m_rows.GetCount();
}

int FileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    const CSetupFileData *entry = m_rows.GetEntry(index.row());
    const CDVColumnData *column = GetColumn(index.column());
    if (!entry || !column)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return toQString(shownCellText(fileListCellText(column->m_Text, *entry)));
    case Qt::ForegroundRole:
        if (entry->m_Missing)
            return m_missingColour;
        return {};
    case Qt::DecorationRole:
        // An entry without a stored icon yields -1, for which GetIcon returns an empty icon.
        if (index.column() == 0)
            return m_images.GetIcon(GetIconIndex(entry));
        return {};
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const CDVColumnData *column = GetColumn(section);
    return column ? QVariant(toQString(column->m_Text)) : QVariant();
}

void FileListModel::SetColumns(std::vector<CDVColumnData *> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

CDVColumnData *FileListModel::GetColumn(int section) const
{
    return section >= 0 && section < columnCount() ? m_columns[static_cast<std::size_t>(section)]
                                                   : nullptr;
}

void FileListModel::DeleteAllRows()
{
    beginResetModel();
    m_rows.Clear();
    m_icons.clear();
    endResetModel();
}

int FileListModel::InsertFileRow(CSetupFileData *entry, bool passesFilter)
{
    // A filtered-out entry still goes to the row store, but no row appears, so views must not be
    // told of an insertion.
    if (!entry || !passesFilter)
        return m_rows.InsertFileRow(entry, false);
    const int row = m_rows.GetCount();
    beginInsertRows({}, row, row);
    const int inserted = m_rows.InsertFileRow(entry, true);
    endInsertRows();
    return inserted;
}

void FileListModel::DeleteRow(int row)
{
    if (row < 0 || row >= m_rows.GetCount())
        return;
    beginRemoveRows({}, row, row);
    // The icon goes first, while the row still leads to its entry; a leftover key could match a
    // later entry allocated at the same address.
    m_icons.erase(m_rows.GetEntry(row));
    m_rows.DeleteRow(row);
    endRemoveRows();
}

// Rows 2, 3, 4 and 7 become the runs (2,4) and (7,7), and 7 is removed first. Runs are only joined
// when a row directly follows the one before it, which is why the input must be ascending.
void FileListModel::DeleteRows(const std::vector<int> &rows)
{
    // Runs of adjacent rows, as (first, last).
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (row < 0 || row >= m_rows.GetCount())
            continue;
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.empty())
        return;
    // Each removal moves the rows below it: beyond a few runs one reset of
    // the table costs less than a removal per run.
    constexpr std::size_t kMostRuns = 8;
    if (runs.size() > kMostRuns) {
        beginResetModel();
        // All icons are dropped before any row is deleted, since the indexes are only valid
        // against the unchanged list.
        for (const auto &[first, last] : runs) {
            for (int row = first; row <= last; ++row)
                m_icons.erase(m_rows.GetEntry(row));
        }
        m_rows.DeleteRows(rows);
        endResetModel();
        return;
    }
    // From the bottom up, so that the runs above keep their indexes.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        std::vector<int> removed;
        for (int row = run->first; row <= run->second; ++row) {
            m_icons.erase(m_rows.GetEntry(row));
            removed.push_back(row);
        }
        m_rows.DeleteRows(removed);
        endRemoveRows();
    }
}

void FileListModel::SetIconIndex(const CSetupFileData *entry, int index)
{
    m_icons[entry] = index;
}

int FileListModel::GetIconIndex(const CSetupFileData *entry) const
{
    const auto found = m_icons.find(entry);
    return found == m_icons.end() ? -1 : found->second;
}

void FileListModel::RefreshRow(int row)
{
    // Without columns there is no last cell to name, so nothing is emitted.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void FileListModel::RefreshAllRows()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void FileListModel::SortByColumn(int section)
{
    CDVColumnData *column = GetColumn(section);
    if (!column)
        return;
    // This comes before the persistent indexes are read, because selections and views may create
    // theirs in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Remembers which entry each persistent index stood on, so that after the sort it can be
    // pointed at that entry's new row. This keeps selection and current row on the same files
    // instead of the same positions.
    std::vector<const CSetupFileData *> entries;
    for (const QModelIndex &i : before)
        entries.push_back(m_rows.GetEntry(i.row()));
    m_rows.SortByColumn(*column);
    QModelIndexList after;
    for (std::size_t i = 0; i < entries.size(); ++i)
        after.push_back(index(m_rows.FindRow(entries[i]), before[static_cast<int>(i)].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace pm
