#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

// Draws a check-box tree item's state image (the item's check state, 1 to 4)
// before its text; an item of state 0 shows no box. The image is not part of
// the selection: only the text is highlighted, as in any tree.
class CheckBoxStateDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The data role that holds an item's check state.
    static constexpr int StateRole = Qt::UserRole + 219;
    static constexpr int kImageSize = 15;

    CheckBoxStateDelegate(const std::vector<QPixmap> &images, QObject *parent);

    // Where the state image of an item drawn in `itemRect` lies.
    static QRect StateImageRect(const QRect &itemRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const std::vector<QPixmap> &m_images;
};
