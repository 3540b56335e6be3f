/*
 * Builds a tree-like property editor: a view over a hidden root row, with a help pane below it in
 * a splitter. Rows added under a row that belongs to a grid come through insertItem, which wraps
 * the change to the child list in the model's begin and end calls so that the view stays in step.
 * Changes travel back the same way: a row calls itemChanged to be redrawn and valueChanged to have
 * the owner told. The view's current index decides which row is selected, edited and described in
 * the help pane.
 */
#include "desktop/common/grid/PropertyGrid.h"

#include "desktop/common/grid/PropertyGridDelegate.h"
#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/grid/PropertyGridModel.h"
#include "desktop/common/grid/PropertyGridView.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>

namespace pm {

PropertyGrid::PropertyGrid(QWidget *parent)
    : QWidget(parent)
    , m_root(std::make_unique<PropertyGridItem>(std::string()))
{
    // The root gets its grid before any row exists, so even the first row added under it goes
    // through insertItem and is announced to the model.
    m_root->attach(this);
    m_model = new PropertyGridModel(*m_root, this);
    m_delegate = new PropertyGridDelegate(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_view = new PropertyGridView(m_splitter);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);

    auto *help = new QFrame(m_splitter);
    help->setFrameShape(QFrame::StyledPanel);
    help->setBackgroundRole(QPalette::Window);
    // A property's caption and description may come from a control's definition.
    m_helpCaption = pm::newPlainLabel(QString(), help);
    QFont bold = m_helpCaption->font();
    bold.setBold(true);
    m_helpCaption->setFont(bold);
    m_helpText = pm::newPlainLabel(QString(), help);
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(6, 4, 6, 4);
    helpLayout->setSpacing(2);
    helpLayout->addWidget(m_helpCaption);
    helpLayout->addWidget(m_helpText, 1);
    m_help = help;
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // The help pane starts at three text lines plus 12 pixels: a font height of 16 gives 3 * 16 +
    // 12 = 60.
    m_splitter->setSizes({200, 3 * fontMetrics().height() + 12});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // Connected only after setModel, because setting a model gives the view a new selection model
    // and a connection to an earlier one would be lost.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
}

// Members are destroyed before QWidget deletes its child widgets, so without the explicit delete
// m_root would free the rows while the view still held indexes pointing at them.
PropertyGrid::~PropertyGrid()
{
    // The view and its editors go before the rows they show.
    delete m_splitter;
    m_splitter = nullptr;
}

PropertyGridItem *PropertyGrid::AddCategory(const std::string &caption)
{
    auto category = std::make_unique<PropertyGridItem>(caption);
    // Set before the row is added, since insertItem reads the flag to decide whether the row spans
    // both columns.
    category->m_category = true;
    return m_root->AddChildItem(std::move(category));
}

void PropertyGrid::insertItem(PropertyGridItem &parent, std::unique_ptr<PropertyGridItem> child)
{
    // New rows go last: with three children present the new one becomes row 3. The model must hear
    // of it before the list grows.
    const int row = static_cast<int>(parent.m_children.size());
    m_model->beginInsert(parent, row);
    // Taken before the move, which leaves child empty.
    PropertyGridItem &added = *child;
    parent.m_children.push_back(std::move(child));
    // Reaches the whole subtree, so children gathered under the row before it joined a grid learn
    // of the grid too.
    added.attach(this);
    m_model->endInsert();
    // Categories span both columns, at any depth.
    const auto span = [this](const auto &self, PropertyGridItem &item) -> void {
        // Spanning is state of the view, set by row and parent index, so it can be applied only
        // once endInsert has made the row known.
        if (item.IsCategory())
            m_view->setFirstColumnSpanned(m_model->indexOf(item).row(),
                                          m_model->indexOf(*item.GetParentItem()), true);
        for (const auto &inner : item.m_children)
            self(self, *inner);
    };
    span(span, added);
}

void PropertyGrid::removeItem(PropertyGridItem &parent, PropertyGridItem *child)
{
    // A pointer that is not a direct child of parent matches nothing, and the grid stays as it
    // was.
    for (std::size_t row = 0; row < parent.m_children.size(); ++row) {
        if (parent.m_children[row].get() != child)
            continue;
        m_model->beginRemove(parent, static_cast<int>(row));
        // The row is held here until endRemove has returned, so it still exists while Qt reacts to
        // the removal and may follow an index to it.
        std::unique_ptr<PropertyGridItem> gone = std::move(parent.m_children[row]);
        parent.m_children.erase(parent.m_children.begin() + static_cast<std::ptrdiff_t>(row));
        m_model->endRemove();
        gone.reset();
        // The current row may have moved or vanished with the removal, so the pane is filled again
        // from whatever is current now.
        showHelpOf(GetSelectedItem());
        return;
    }
}

void PropertyGrid::ResetContent()
{
    // The rows are destroyed between the two reset calls, and pointers to them held by the owner
    // dangle afterwards. A selection model drops its current index on a reset without emitting
    // currentChanged, hence the help pane and SelectionChanged are handled by hand below.
    m_model->beginReset();
    m_root->m_children.clear();
    m_model->endReset();
    showHelpOf(nullptr);
    emit SelectionChanged(nullptr);
}

static PropertyGridItem *findItem(const PropertyGridItem &parent,
                                  const std::function<bool(const PropertyGridItem &)> &match)
{
    // Each child is tested before its own children, and those before the next sibling. The
    // starting row itself is not tested, so the root is never found.
    for (const auto &child : parent.GetChildItems()) {
        if (match(*child))
            return child.get();
        if (PropertyGridItem *inner = findItem(*child, match))
            return inner;
    }
    return nullptr;
}

PropertyGridItem *PropertyGrid::FindItem(const std::string &caption) const
{
    return findItem(*m_root, [&](const PropertyGridItem &item) {
        return item.GetCaption() == caption;
    });
}

PropertyGridItem *PropertyGrid::FindItem(int id) const
{
    // Rows whose id was not set have 0, so a search for 0 stops at the first of them.
    return findItem(*m_root, [&](const PropertyGridItem &item) { return item.GetID() == id; });
}

PropertyGridItem *PropertyGrid::GetSelectedItem() const
{
    return PropertyGridModel::itemOf(m_view->currentIndex());
}

QWidget *PropertyGrid::GetInplaceEditor() const
{
    const PropertyGridItem *item = GetSelectedItem();
    if (!item)
        return nullptr;
    // Only the current row is asked, and the index must name the value column, where the editor
    // opens.
    return m_view->indexWidget(m_model->indexOf(*item, PropertyGridModel::ValueColumn));
}

void PropertyGrid::CommitInplaceEditor()
{
    // An editor is found only through a selected item, so the item needs no null check here. The
    // editor stays open.
    if (QWidget *editor = GetInplaceEditor())
        GetSelectedItem()->TakeEditorValue(editor);
}

void PropertyGrid::SetViewDivider(double share)
{
    m_view->SetDivider(share);
}

double PropertyGrid::GetViewDivider() const
{
    return m_view->Divider();
}

void PropertyGrid::ShowHelp(bool show)
{
    m_help->setVisible(show);
}

bool PropertyGrid::IsHelpVisible() const
{
    // isHidden looks at the pane's own setting, while isVisible would also be false as long as the
    // grid's window is not shown.
    return !m_help->isHidden();
}

QTreeView *PropertyGrid::View() const
{
    return m_view;
}

void PropertyGrid::itemChanged(const PropertyGridItem &item)
{
    // The root is not shown and has no index to announce.
    if (&item == m_root.get())
        return;
    m_model->rowChanged(item);
    if (&item == GetSelectedItem())
        showHelpOf(&item);
}

void PropertyGrid::valueChanged(PropertyGridItem &item)
{
    emit ValueChanged(&item);
}

QModelIndex PropertyGrid::indexOf(const PropertyGridItem &item, int column) const
{
    return m_model->indexOf(item, column);
}

void PropertyGrid::currentChanged(const QModelIndex &current)
{
    PropertyGridItem *item = PropertyGridModel::itemOf(current);
    showHelpOf(item);
    emit SelectionChanged(item);
}

void PropertyGrid::showHelpOf(const PropertyGridItem *item)
{
    m_helpCaption->setText(item ? toQString(item->GetCaption()) : QString());
    m_helpText->setText(item ? toQString(item->GetDescription()) : QString());
}

} // namespace pm
