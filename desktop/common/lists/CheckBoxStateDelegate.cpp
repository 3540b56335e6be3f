/*
 * Shows a state image before the text of column 0 and leaves the rest to the standard delegate.
 * `paint` and `sizeHint` reserve the same `kImageRoom`.
 */
#include "desktop/common/lists/CheckBoxStateDelegate.h"

#include <QPainter>

#include <algorithm>

namespace {

// Room the image takes before the text: a pixel each side and a gap.
constexpr int kImageRoom = CheckBoxStateDelegate::kImageSize + 4;

} // namespace

// Keeps a reference to `images`, not a copy: the vector must outlive the delegate.
CheckBoxStateDelegate::CheckBoxStateDelegate(const std::vector<QPixmap> &images, QObject *parent)
    : QStyledItemDelegate(parent), m_images(images)
{
}

QRect CheckBoxStateDelegate::StateImageRect(const QRect &itemRect)
{
    // Centres the image vertically: in a row 21 pixels high at top 100, (21 - 15) / 2 = 3 puts it
    // at 103.
    return QRect(itemRect.left() + 1, itemRect.top() + (itemRect.height() - kImageSize) / 2,
                 kImageSize, kImageSize);
}

void CheckBoxStateDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int state = index.data(StateRole).toInt();
    // The state is itself the index into `m_images`, so entry 0 is never drawn; a state past the
    // end draws as a plain item.
    if (index.column() != 0 || state <= 0 || static_cast<std::size_t>(state) >= m_images.size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->drawPixmap(StateImageRect(option.rect), m_images[static_cast<std::size_t>(state)]);
    QStyleOptionViewItem text(option);
    text.rect.adjust(kImageRoom, 0, 0, 0);
    QStyledItemDelegate::paint(painter, text, index);
}

QSize CheckBoxStateDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0 && index.data(StateRole).toInt() > 0) {
        size.rwidth() += kImageRoom;
        size.setHeight(std::max(size.height(), kImageSize + 2));
    }
    return size;
}
