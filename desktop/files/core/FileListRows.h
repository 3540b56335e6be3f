#pragma once

#include <memory>
#include <vector>

class CDVColumnData;
class CSetupFileData;

namespace pm {

// The rows of one file list: the document's entries that pass the current
// filter, in list order until a header click sorts them. The entries belong
// to the document.
class FileListRows
{
public:
    void Clear() { m_rows.clear(); }
    // Appends a row for the entry: its index, or -1 when the entry does not
    // pass the filter and so has no row (0 would name the first row).
    int InsertFileRow(CSetupFileData *entry, bool passesFilter);
    // Removes the row (its entry stays the document's); nothing out of range.
    void DeleteRow(int row);
    // Removes the rows (ascending, each once) in one pass over the rows.
    void DeleteRows(const std::vector<int> &rows);
    // Sorts by the column (rows that compare equal keep their order) and
    // reverses the direction of the column's next sort.
    void SortByColumn(CDVColumnData &column);
    // The number of the given rows that hold an entry and their entries' sizes.
    void GetSelectionSize(const std::vector<int> &rows, double &count, double &bytes) const;

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // Null out of range.
    CSetupFileData *GetEntry(int row) const;
    // -1 when the entry has no row.
    int FindRow(const CSetupFileData *entry) const;

private:
    std::vector<CSetupFileData *> m_rows;
};

// Deletes these entries of the list (each named once) in one pass, keeping
// the order of the rest.
void DeleteEntries(std::vector<std::unique_ptr<CSetupFileData>> &list,
                   const std::vector<const CSetupFileData *> &entries);

} // namespace pm
