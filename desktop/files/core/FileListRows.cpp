/*
 * Keeps a filtered, sortable view of a document's entries as a vector of plain pointers, where an
 * entry's row is its index. Inserting refuses null, so sorting can dereference the stored pointers
 * without a check. The rows own nothing: DeleteRow and DeleteRows only drop pointers, while
 * DeleteEntries destroys the entries themselves, so rows that still point at them must not be used
 * afterwards.
 */
#include "desktop/files/core/FileListRows.h"

#include "project/files/CSetupFileData.h"
#include "desktop/files/core/CDVColumnData.h"
#include "desktop/files/core/FileListColumns.h"

#include <algorithm>
#include <unordered_set>

namespace pm {

int FileListRows::InsertFileRow(CSetupFileData *entry, bool passesFilter)
{
    if (!entry || !passesFilter)
        return -1;
    m_rows.push_back(entry);
    return static_cast<int>(m_rows.size()) - 1;
}

void FileListRows::DeleteRow(int row)
{
    if (row >= 0 && row < GetCount())
        m_rows.erase(m_rows.begin() + row);
}

void FileListRows::DeleteRows(const std::vector<int> &rows)
{
    std::size_t next = 0;
    std::size_t kept = 0;
    // Compacts in place: kept never passes row, so no pointer is overwritten before it is read.
    // With rows {1, 3} over A B C D E, the first slots end as A C E and the resize cuts the rest.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        while (next < rows.size() && rows[next] < static_cast<int>(row))
            ++next;
        if (next < rows.size() && rows[next] == static_cast<int>(row)) {
            ++next;
            continue;
        }
        m_rows[kept++] = m_rows[row];
    }
    m_rows.resize(kept);
}

void FileListRows::SortByColumn(CDVColumnData &column)
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const CSetupFileData *a, const CSetupFileData *b) {
                         return CompareFileEntries(*a, *b, column) < 0;
                     });
    // Flipped only after the sort, because the comparison reads the column's direction while
    // sorting.
    column.m_SortAsc = column.m_SortAsc ? 0 : 1;
}

void FileListRows::GetSelectionSize(const std::vector<int> &rows, double &count,
                                    double &bytes) const
{
    count = bytes = 0;
    for (int row : rows) {
        if (const CSetupFileData *entry = GetEntry(row)) {
            count += 1;
            bytes += static_cast<double>(entry->m_Size);
        }
    }
}

CSetupFileData *FileListRows::GetEntry(int row) const
{
    return row >= 0 && row < GetCount() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int FileListRows::FindRow(const CSetupFileData *entry) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), entry);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

void DeleteEntries(std::vector<std::unique_ptr<CSetupFileData>> &list,
                   const std::vector<const CSetupFileData *> &entries)
{
    const std::unordered_set<const CSetupFileData *> doomed(entries.begin(), entries.end());
    std::erase_if(list, [&doomed](const std::unique_ptr<CSetupFileData> &owned) {
        return doomed.contains(owned.get());
    });
}

} // namespace pm
