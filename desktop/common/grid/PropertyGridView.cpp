/*
 * Lays out and paints a two-column tree whose column boundary is kept as a fraction of the
 * viewport width, not in pixels. Setting the share, dragging and resizing all end in applyDivider,
 * which turns the fraction into the caption column's width. A left press near the boundary starts
 * a drag that lasts until the next button release; until then moves go to the divider and not to
 * QTreeView. Painting lets the base class draw a row first and lays the grid lines over it.
 */
#include "desktop/common/grid/PropertyGridView.h"

#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/grid/PropertyGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace pm {

// How near the divider the mouse grabs it, and how narrow a column may get.
static constexpr int kGrip = 3;
static constexpr int kMinimumColumn = 20;

PropertyGridView::PropertyGridView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    // The value column takes whatever the caption column leaves, so applyDivider sets only one
    // width.
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setIndentation(14);
    setExpandsOnDoubleClick(true);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // on hover.
    viewport()->setMouseTracking(true);
}

void PropertyGridView::SetDivider(double share)
{
    m_divider = std::clamp(share, 0.0, 1.0);
    applyDivider();
}

int PropertyGridView::DividerX() const
{
    return columnViewportPosition(PropertyGridModel::ValueColumn);
}

void PropertyGridView::applyDivider()
{
    // Rounds to the nearest pixel: a share of 0.5 in 301 pixels gives 151. The outer max wins in a
    // very narrow view: at width 30, min(15, 10) is 10 and the column still gets 20. m_divider is
    // left alone, so the share survives such a squeeze.
    const int width = viewport()->width();
    const int x = static_cast<int>(m_divider * width + 0.5);
    setColumnWidth(PropertyGridModel::CaptionColumn,
                   std::max(kMinimumColumn, std::min(x, width - kMinimumColumn)));
}

bool PropertyGridView::overDivider(const QPoint &point) const
{
    return std::abs(point.x() - DividerX()) <= kGrip;
}

void PropertyGridView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    applyDivider();
}

void PropertyGridView::mousePressEvent(QMouseEvent *event)
{
    // The base class does not see this press, so grabbing the divider neither selects a row nor
    // opens an editor.
    if (event->button() == Qt::LeftButton && overDivider(event->position().toPoint())) {
        m_dragging = true;
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void PropertyGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        const int width = std::max(1, viewport()->width());
        // The pixel limits go into the share itself: in a view of 400, a drag to x = 5 stores 20 /
        // 400 = 0.05.
        m_divider = std::clamp(point.x(), kMinimumColumn, width - kMinimumColumn) /
                    static_cast<double>(width);
        applyDivider();
        event->accept();
        return;
    }
    if (overDivider(point))
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QTreeView::mouseMoveEvent(event);
}

void PropertyGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void PropertyGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Keeps a double click on the divider from expanding or editing the row under it.
    if (overDivider(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void PropertyGridView::drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                               const QModelIndex &index) const
{
    const PropertyGridItem *item = PropertyGridModel::itemOf(index);
    const QColor line = palette().color(QPalette::Midlight);
    if (item && item->IsCategory()) {
        // A category's whole row, the margin included, in the button colour.
        painter->fillRect(options.rect, palette().color(QPalette::Button));
        QTreeView::drawRow(painter, options, index);
        return;
    }
    // The margin beside an item (where the branches are) is drawn by
    // drawBranches; the row's line starts after it.
    int depth = rootIsDecorated() ? 1 : 0;
    // Counts the ancestors below the root, which has no parent itself. With a decorated root, an
    // item inside a top-level category gets depth 2, so its line starts 28 pixels in.
    for (const PropertyGridItem *up = item ? item->GetParentItem() : nullptr;
         up && up->GetParentItem(); up = up->GetParentItem())
        ++depth;
    const int indentWidth = indentation() * depth;
    QTreeView::drawRow(painter, options, index);
    painter->save();
    painter->setPen(line);
    painter->drawLine(options.rect.left() + indentWidth, options.rect.bottom(),
                      options.rect.right(), options.rect.bottom());
    // The last pixel of the caption column, just left of the value cell.
    const int divider = DividerX() - 1;
    painter->drawLine(divider, options.rect.top(), divider, options.rect.bottom());
    painter->restore();
}

void PropertyGridView::drawBranches(QPainter *painter, const QRect &rect,
                                    const QModelIndex &index) const
{
    // The category colour, as a band down the grid's left side.
    painter->fillRect(rect, palette().color(QPalette::Button));
    if (!model()->hasChildren(index))
        return;
    // The row's own arrow stands in the last indentation of the margin.
    const int cell = std::min(indentation(), rect.width());
    QStyleOption arrow;
    arrow.initFrom(this);
    // QRect::right() is the last pixel inside, hence the + 1: a margin 28 wide from 0 with a cell
    // of 14 puts the arrow at 14 to 27.
    arrow.rect = QRect(isRightToLeft() ? rect.left() : rect.right() - cell + 1, rect.top(), cell,
                       rect.height());
    arrow.state = QStyle::State_Children;
    if (isExpanded(index))
        arrow.state |= QStyle::State_Open;
    if (isEnabled())
        arrow.state |= QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &arrow, painter, this);
}

} // namespace pm
