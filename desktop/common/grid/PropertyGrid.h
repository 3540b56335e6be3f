#pragma once

#include "desktop/common/grid/PropertyGridItem.h"

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QModelIndex;
class QSplitter;
class QTreeView;

namespace pm {

class PropertyGridDelegate;
class PropertyGridModel;
class PropertyGridView;

// The property grid of the settings pages: rows of categories, each with its
// items, a caption column and a value column with a divider the author drags,
// and a pane below that describes the selected item. Selecting an item opens
// its in-place editor in the value column; what the author enters there, or
// picks through the editor's buttons, goes through the item and is announced
// by ValueChanged.
//
//     pm::PropertyGrid grid;
//     auto *category = grid.AddCategory("Product Information");
//     auto *name = category->AddChildItem(
//         std::make_unique<CPMRXTPPropertyGridItem>("%ProductName%", "My Product"));
//     name->SetDescription("The product's name.");
//     category->Expand();
//     connect(&grid, &pm::PropertyGrid::ValueChanged, page, ...);
class PropertyGrid : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyGrid(QWidget *parent = nullptr);
    ~PropertyGrid() override;

    // A category row at the end of the grid (collapsed until expanded).
    PropertyGridItem *AddCategory(const std::string &caption);
    // A row of any kind at the top level (without a category).
    template <class Item> Item *AddItem(std::unique_ptr<Item> item)
    {
        return root().AddChildItem(std::move(item));
    }
    // Every row removed (an open editor closed without taking its text).
    void ResetContent();

    // The top-level rows, in order.
    PropertyGridItem &root() const { return *m_root; }
    // The first row, depth first, with this caption or this id; none when absent.
    PropertyGridItem *FindItem(const std::string &caption) const;
    PropertyGridItem *FindItem(int id) const;

    PropertyGridItem *GetSelectedItem() const;
    // The editor open in the value column, none when no row is being edited.
    QWidget *GetInplaceEditor() const;
    // Takes what the open editor holds into its item (as leaving it does).
    void CommitInplaceEditor();

    // The divider as a share of the grid's width (0.5 at first); it keeps
    // its share when the grid is resized.
    void SetViewDivider(double share);
    double GetViewDivider() const;
    // The description pane below the rows (shown at first).
    void ShowHelp(bool show);
    bool IsHelpVisible() const;

    QTreeView *View() const;
    QLabel *HelpCaption() const { return m_helpCaption; }
    QLabel *HelpDescription() const { return m_helpText; }

    // --- What the rows tell their grid.
    void insertItem(PropertyGridItem &parent, std::unique_ptr<PropertyGridItem> child);
    void removeItem(PropertyGridItem &parent, PropertyGridItem *child);
    void itemChanged(const PropertyGridItem &item);
    void valueChanged(PropertyGridItem &item);
    QModelIndex indexOf(const PropertyGridItem &item, int column = 0) const;

signals:
    // The author changed an item's value (typed, picked or spun).
    void ValueChanged(pm::PropertyGridItem *item);
    // Another row became the selected one (none when the grid was emptied).
    void SelectionChanged(pm::PropertyGridItem *item);

private:
    void currentChanged(const QModelIndex &current);
    void showHelpOf(const PropertyGridItem *item);

    std::unique_ptr<PropertyGridItem> m_root;
    PropertyGridModel *m_model;
    PropertyGridView *m_view;
    PropertyGridDelegate *m_delegate;
    QSplitter *m_splitter;
    QWidget *m_help;
    QLabel *m_helpCaption;
    QLabel *m_helpText;
};

} // namespace pm
