#pragma once

#include "desktop/files/core/FileListRows.h"

#include <QAbstractTableModel>
#include <QColor>

#include <unordered_map>
#include <vector>

class CDVColumnData;
class CSetupFileData;

namespace pm {

class FileIconImages;

// The rows and shown columns of one file list as a table: the cells are the
// entries' column texts, a missing file's row is drawn in the missing-file
// colour, and the first cell carries the file's icon.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FileListModel(const FileIconImages &images, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The shown column definitions in display order (owned by the columns manager).
    void SetColumns(std::vector<CDVColumnData *> columns);
    CDVColumnData *GetColumn(int section) const;
    void SetMissingColour(QColor colour) { m_missingColour = colour; }

    void DeleteAllRows();
    // The new row's index, or -1 when the entry does not pass the filter.
    int InsertFileRow(CSetupFileData *entry, bool passesFilter);
    // Removes the row; its entry must be deleted by its owner afterwards.
    void DeleteRow(int row);
    // Removes the rows (ascending, each once) in time linear in the list:
    // one removal per run of adjacent rows while the runs are few, else the
    // table is told once that all of its rows changed.
    void DeleteRows(const std::vector<int> &rows);
    void SetIconIndex(const CSetupFileData *entry, int index);
    int GetIconIndex(const CSetupFileData *entry) const;
    // Redraws the row (after its file was read again).
    void RefreshRow(int row);
    void RefreshAllRows();
    // Sorts by the section's column; its next sort goes the other way.
    void SortByColumn(int section);

    const FileListRows &GetRows() const { return m_rows; }
    CSetupFileData *GetEntry(int row) const { return m_rows.GetEntry(row); }

private:
    const FileIconImages &m_images;
    FileListRows m_rows;
    std::vector<CDVColumnData *> m_columns;
    std::unordered_map<const CSetupFileData *, int> m_icons;
    QColor m_missingColour{255, 0, 0};
};

} // namespace pm
