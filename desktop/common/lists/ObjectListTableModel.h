#pragma once

#include <QAbstractTableModel>

namespace pm {

class ObjectListModel;

// An object list's rows as a table for its view: the cells are the rows'
// texts, computed when they are drawn, and the headings are the columns'.
class ObjectListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ObjectListTableModel(const ObjectListModel &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows were rebuilt (filled, deleted, moved, restored).
    void ResetRows();
    // The row's record changed: its cells are drawn again.
    void RefreshRow(int row);

private:
    const ObjectListModel &m_rows;
};

} // namespace pm
