#pragma once

#include <QAbstractItemModel>

namespace pm {

class PropertyGridItem;

// The rows of a property grid as a two-column tree for its view: the caption
// and the value. Editing a row's caption edits its value (the value cell is
// the caption's buddy). The grid changes the rows and tells the model.
class PropertyGridModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { CaptionColumn = 0, ValueColumn = 1 };

    explicit PropertyGridModel(PropertyGridItem &root, QObject *parent = nullptr);

    static PropertyGridItem *itemOf(const QModelIndex &index);
    QModelIndex indexOf(const PropertyGridItem &item, int column = CaptionColumn) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex buddy(const QModelIndex &index) const override;

    // Around a change of the rows under `parent`.
    void beginInsert(const PropertyGridItem &parent, int row);
    void endInsert();
    void beginRemove(const PropertyGridItem &parent, int row);
    void endRemove();
    void beginReset();
    void endReset();
    // A row's caption, value or state changed.
    void rowChanged(const PropertyGridItem &item);

private:
    PropertyGridItem &m_root;
};

} // namespace pm
