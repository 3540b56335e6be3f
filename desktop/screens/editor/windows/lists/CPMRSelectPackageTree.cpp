/*
 * Shows a tree of packages with check cells, lets the user toggle them and hands the resulting
 * tree back to the screen. The items belong to the item model, and the check logic works on them
 * through Checks(); callers hold them as TreeItem handles, with 0 for none. The delegate paints
 * straight from an item and takes its check cell from the same function as the click test. A click
 * in the cell toggles the item, tells the owner and repaints. On destruction the tree is written
 * back first, and only then are the items freed.
 */
#include "desktop/screens/editor/windows/lists/CPMRSelectPackageTree.h"

#include "desktop/screens/editor/canvas/ClassicPainter.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/canvas/ThemePainter.h"
#include "desktop/screens/editor/core/controls/CheckGlyphLayout.h"
#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/controls/ThemeStates.h"

#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pm {

namespace {

// Pixels between check cell and label. Measuring and painting both use it, so that a row is as
// wide as what is drawn in it.
constexpr int kLabelGap = 5;

QColor sys(int index)
{
    return ToQColor(GetSysColor(index));
}

// Draws an item: its check cell, then its label after the cell.
class PackageTreeDelegate final : public QStyledItemDelegate
{
public:
    // The tree is also the Qt parent, so it deletes the delegate and the reference held here does
    // not outlive it.
    explicit PackageTreeDelegate(CPMRSelectPackageTree &tree)
        : QStyledItemDelegate(&tree), m_tree(tree)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(option.font);
        const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // The extra 4 pixels hold the 2 that the highlight extends on either side of the label. A
        // font height of 11 gives a row of 15, one of 16 gives 18.
        return {kGlyphMetrics.cellWidth + kLabelGap + text + 4,
                std::max(metrics.height(), 13) + 2};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The index carries the item's address as its internal pointer, so the item model must set
        // it to an Item for every row.
        const auto *item = static_cast<const PackageCheckModel::Item *>(index.internalPointer());
        if (!item)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QRect label = option.rect;
        const QColor background = option.palette.color(QPalette::Base);
        painter->fillRect(label, background);
        const QRect cell = m_tree.CheckCell(label);
        const bool hot = option.state & QStyle::State_MouseOver;
        // The state drawn comes from DisplayIndex, while the disabled test below looks at the
        // item's own index.
        const int shown = PackageCheckModel::DisplayIndex(*item);
        const TreeCheckLook look = TreeItemCheckLook(shown, hot);
        // The classic frame is the fallback both when no theme is active and when the theme
        // painter returns false.
        if (!(IsAppThemed() &&
              ThemePainter::Paint(*painter, "BUTTON", BP_CHECKBOX, look.themeState, cell)))
            ClassicPainter::DrawFrameControl(*painter, cell, DFCS_BUTTONCHECK | look.frameFlags);

        QRect text = label;
        // QRect::right() is the last pixel inside, hence the 1: a cell at x 10 that is 13 wide
        // ends at 22, and the text starts at 28.
        text.setLeft(cell.right() + 1 + kLabelGap);
        const bool selected = option.state & QStyle::State_Selected;
        QColor ink = PackageCheckModel::IsDisabled(item->index) ? sys(COLOR_GRAYTEXT)
                                                                : ToQColor(m_tree.TextColour());
        QColor behind = background;
        // Selection is applied last, so a disabled item that is selected shows the highlight text
        // colour and not grey.
        if (selected) {
            ink = sys(COLOR_HIGHLIGHTTEXT);
            behind = sys(COLOR_HIGHLIGHT);
        }
        const QString caption = index.data(Qt::DisplayRole).toString().left(128);
        // The highlight is fitted to the measured caption, not to the row, so only the label looks
        // selected.
        QRect extent =
            painter->fontMetrics().boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter->fillRect(extent.adjusted(-2, 0, 2, 0), behind);
        painter->setPen(ink);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        painter->restore();
    }

private:
    CPMRSelectPackageTree &m_tree;
};

} // namespace

CPMRSelectPackageTree::CPMRSelectPackageTree() : m_items(new PackageTreeItemModel(this))
{
    const WindowColours defaults = DefaultWindowColours(WindowKind::PackageTree, false);
    m_background = defaults.background;
    m_textColour = defaults.text;
    // setModel gives the view a new selection model, so the currentChanged connection below has to
    // be made after it.
    setModel(m_items);
    setItemDelegate(new PackageTreeDelegate(*this));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setMouseTracking(true);
    // Qt then measures one row for all, which holds because the height from sizeHint depends on
    // the font and not on the item.
    setUniformRowHeights(true);
    applyPalette();
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current) {
                         if (const Item *item = m_items->ItemOf(current))
                             notifyItem(item, kMsgSelectionChanged);
                     });
    // Qt keeps expansion in the view; this copies it into the item, for changes by the user and by
    // Expand alike.
    const auto expansion = [this](const QModelIndex &index, bool expanded) {
        if (Item *item = m_items->ItemOf(index))
            PackageCheckModel::SetExpanded(*item, expanded);
    };
    QObject::connect(this, &QTreeView::expanded, this,
                     [expansion](const QModelIndex &index) { expansion(index, true); });
    QObject::connect(this, &QTreeView::collapsed, this,
                     [expansion](const QModelIndex &index) { expansion(index, false); });
}

CPMRSelectPackageTree::~CPMRSelectPackageTree() = default;

void CPMRSelectPackageTree::OnCreate(const WindowCreateParams &)
{
    setFrameShape((m_style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    setRootIsDecorated(true);
}

void CPMRSelectPackageTree::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(m_background));
    p.setColor(QPalette::Text, ToQColor(m_textColour));
    // The items draw their own selection on the label; the view's own
    // highlight (over the branches) stays the background.
    p.setColor(QPalette::Highlight, ToQColor(m_background));
    setPalette(p);
}

void CPMRSelectPackageTree::SetColours(Colour background, Colour text)
{
    m_background = background;
    m_textColour = text;
    applyPalette();
}

void CPMRSelectPackageTree::SetBackgroundBrush(Colour colour)
{
    m_background = colour;
    applyPalette();
}

QRect CPMRSelectPackageTree::CheckCell(const QRect &label) const
{
    // Rect ends one past the last pixel and QRect on it: a label at x 20 that is 100 wide has
    // right() 119 and is passed as 120.
    const Rect cell = CheckListCell(
        {label.left(), label.top(), label.right() + 1, label.bottom() + 1}, kGlyphMetrics);
    return QRect(cell.left, cell.top, cell.width(), cell.height());
}

TreeItem CPMRSelectPackageTree::InsertItem(TreeItem parent, std::string_view text,
                                           std::unique_ptr<CPackageTreeData> data)
{
    // The item takes over the data. GetItemData lends out a plain pointer to it, which must not be
    // used once the items are reset.
    return handleOf(m_items->Insert(itemOf(parent), std::string(text), std::move(data)));
}

CPackageTreeData *CPMRSelectPackageTree::GetItemData(TreeItem item) const
{
    return item ? itemOf(item)->data.get() : nullptr;
}

std::string CPMRSelectPackageTree::GetItemText(TreeItem item) const
{
    return item ? itemOf(item)->text : std::string();
}

void CPMRSelectPackageTree::SetStateImage(TreeItem item, int image)
{
    if (!item)
        return;
    // Only this item's index is written, and no message goes to the owner. The dataChanged signal
    // makes the view redraw its row.
    itemOf(item)->index = image;
    const QModelIndex index = m_items->IndexOf(itemOf(item));
    emit m_items->dataChanged(index, index, {Qt::UserRole});
}

int CPMRSelectPackageTree::GetStateImage(TreeItem item) const
{
    return item ? itemOf(item)->index : 0;
}

void CPMRSelectPackageTree::Expand(TreeItem item)
{
    if (item)
        expand(m_items->IndexOf(itemOf(item)));
}

bool CPMRSelectPackageTree::IsExpanded(TreeItem item) const
{
    return item && isExpanded(m_items->IndexOf(itemOf(item)));
}

void CPMRSelectPackageTree::SelectItem(TreeItem item)
{
    const QModelIndex index = m_items->IndexOf(itemOf(item));
    // Moving to another item fires currentChanged, so the owner is notified of a selection from
    // the program as well as of the user's.
    if (index.isValid())
        setCurrentIndex(index);
}

TreeItem CPMRSelectPackageTree::GetSelectedItem() const
{
    return handleOf(m_items->ItemOf(currentIndex()));
}

TreeItem CPMRSelectPackageTree::GetRootItem() const
{
    const auto &top = m_items->Checks().TopItems();
    return top.empty() ? 0 : handleOf(top.front().get());
}

TreeItem CPMRSelectPackageTree::GetChildItem(TreeItem item) const
{
    // The handle 0 stands for the invisible parent of the top level, whose first child is the root
    // item.
    if (!item)
        return GetRootItem();
    const Item *parent = itemOf(item);
    return parent->children.empty() ? 0 : handleOf(parent->children.front().get());
}

TreeItem CPMRSelectPackageTree::GetNextSiblingItem(TreeItem item) const
{
    if (!item)
        return 0;
    const Item *at = itemOf(item);
    // Top items have no parent, so their siblings are found in the model's top list. Of three
    // siblings, row 1 leads to row 2, and row 2 gives 0.
    const auto &level = at->parent ? at->parent->children : m_items->Checks().TopItems();
    const int row = m_items->Checks().RowOf(at);
    if (row < 0 || row + 1 >= static_cast<int>(level.size()))
        return 0;
    return handleOf(level[static_cast<std::size_t>(row) + 1].get());
}

void CPMRSelectPackageTree::DeleteAllItems()
{
    m_items->Reset();
}

// Walks the items with an explicit stack and compares their folded states. Folded states 1, 1, 2
// return false at the third item, and the caller's state is then left untouched.
bool CPMRSelectPackageTree::ShareOneCheckState(TreeItem item, int &state) const
{
    if (!item)
        return false;
    // The item, its following siblings and everything below them.
    std::vector<const Item *> pending;
    for (TreeItem at = item; at; at = GetNextSiblingItem(at))
        pending.push_back(itemOf(at));
    // Zero means that nothing has been compared yet, so the first item sets the common state.
    int common = 0;
    while (!pending.empty()) {
        const Item *at = pending.back();
        pending.pop_back();
        const int folded = PackageCheckModel::Fold(at->index);
        if (common != 0 && folded != common)
            return false;
        common = folded;
        for (const auto &child : at->children)
            pending.push_back(child.get());
    }
    state = common;
    return true;
}

void CPMRSelectPackageTree::RefreshFromRoot()
{
    m_items->ChecksChanged();
    viewport()->update();
}

bool CPMRSelectPackageTree::clickCell(const QPoint &point)
{
    const QModelIndex index = indexAt(point);
    Item *item = m_items->ItemOf(index);
    if (!item || !CheckCell(visualRect(index)).contains(point))
        return false;
    // A disabled item changes nothing; the press goes on as any other.
    if (!m_items->Checks().Toggle(item))
        return false;
    // The report is built after the toggle so that it carries the new state. Returning true ends
    // the click here, without the view's own handling.
    notifyItem(item, kMsgPackageCheckChanged);
    RefreshFromRoot();
    return true;
}

void CPMRSelectPackageTree::mousePressEvent(QMouseEvent *event)
{
    // A click taken by the cell does not reach the view, so it neither selects nor expands the
    // item. In design mode the cell is not tested at all.
    if (event->button() == Qt::LeftButton && !IsDesignModeNow() &&
        clickCell(event->position().toPoint()))
        return;
    QTreeView::mousePressEvent(event);
}

void CPMRSelectPackageTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a quick pair as a double click. Testing the cell here as
    // well lets two fast clicks toggle twice, and keeps the view from expanding the item.
    if (event->button() == Qt::LeftButton && !IsDesignModeNow() &&
        clickCell(event->position().toPoint()))
        return;
    QTreeView::mouseDoubleClickEvent(event);
}

void CPMRSelectPackageTree::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTreeView::initViewItemOption(option);
    // Set after the base call, which fills in the option; the selection then leaves out the
    // decoration area.
    option->showDecorationSelected = false;
}

void CPMRSelectPackageTree::notifyItem(const Item *item, int messageId)
{
    auto *model = dynamic_cast<CPMRCtrlSelectPackageTree *>(m_owner);
    // Nothing is sent in design mode, without a screen, or when the owner is of another control
    // type.
    if (!item || !model || !model->GetScreen() || IsDesignModeNow())
        return;
    ControlMessages::Deliver(
        m_owner, ControlMessages::PackageItem(m_owner->GetID(), messageId,
                                              PackageCheckModel::Report(*model, *item)));
}

void CPMRSelectPackageTree::saveTreeToModel()
{
    CPMRScreenBase *screen = m_owner ? m_owner->GetScreen() : nullptr;
    if (!IsWindow() || !screen || IsDesignModeNow())
        return;
    // The new tree is owned here until one of the branches passes it on.
    std::unique_ptr<CBWTreeNode> root = m_items->Checks().WriteBack();
    if (auto *packages = dynamic_cast<CPMRScreenSelectPackages *>(screen)) {
        // SetPackageTree takes the new tree, and what it hands back is released through
        // DeleteSubtree.
        DeleteSubtree(packages->SetPackageTree(std::move(root)));
    } else if (auto *records = dynamic_cast<CustomCtrlRecords *>(screen)) {
        // These records are addressed by control ID, so the tree is stored under this control's
        // own.
        DeleteSubtree(records->SetPackageTree(m_owner->GetID(), std::move(root)));
    } else {
        // A screen of neither type has no place for the tree, so it is released at once.
        DeleteSubtree(std::move(root));
    }
}

void CPMRSelectPackageTree::DestroyWindow()
{
    // The tree goes back before its items are freed.
    saveTreeToModel();
    // The reset frees the items, and handles obtained earlier are invalid from here on.
    if (IsWindow())
        m_items->Reset();
    ScreenWidget::DestroyWindow();
}

} // namespace pm
