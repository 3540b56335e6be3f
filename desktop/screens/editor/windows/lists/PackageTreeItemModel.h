#pragma once

#include "desktop/screens/editor/core/controls/PackageCheckModel.h"

#include <QAbstractItemModel>

namespace pm {

// The package tree's items as a Qt item model, over the Qt-free check model:
// one column, the item's text, its check-state index in Qt::UserRole.
class PackageTreeItemModel final : public QAbstractItemModel
{
public:
    using Item = PackageCheckModel::Item;

    explicit PackageTreeItemModel(QObject *parent = nullptr);

    PackageCheckModel &Checks() { return m_checks; }
    Item *Insert(Item *parent, std::string text, std::unique_ptr<CPackageTreeData> data);
    void Reset();
    // The items' checks changed: the view repaints them.
    void ChecksChanged();
    Item *ItemOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const Item *item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void changedBelow(const QModelIndex &parent);

    PackageCheckModel m_checks;
};

} // namespace pm
