/*
 * Shows a one-column tree whose items carry a check state as item data, and turns clicks on the
 * drawn box into state changes. InitStateImages makes the pictures and the delegate; until it has
 * run, StateImageRect is empty and no box can be clicked. Mouse events go through clickStateImage,
 * which stores the new state before it calls the virtual OnCheckChanged, so a handler reads the
 * new state. Space goes through ToggleWithSpace instead.
 */
#include "desktop/common/lists/CBWCheckBoxTreeCtrl.h"

#include "desktop/common/core/CheckBoxStates.h"
#include "desktop/common/lists/CheckBoxStateDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CBWCheckBoxTreeCtrl::CBWCheckBoxTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

QPixmap CBWCheckBoxTreeCtrl::StateImage(int state)
{
    if (state < pm::Unchecked || state > pm::ThirdState)
        return {};
    const int size = CheckBoxStateDelegate::kImageSize;
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool grey = state == pm::CheckedGreyed || state == pm::ThirdState;
    // The box: a 13-pixel square inside a pixel of room.
    const QRect box(1, 1, 12, 12);
    painter.setPen(grey ? QColor(160, 160, 160) : QColor(28, 81, 128));
    painter.setBrush(grey ? QColor(214, 214, 214) : QColor(255, 255, 255));
    // A one-pixel pen makes drawRect cover one pixel more than the width of 12: pixels 1 to 13 of
    // 0 to 14.
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    if (state == pm::Checked || state == pm::CheckedGreyed) {
        painter.setPen(QPen(state == pm::Checked ? QColor(33, 97, 207) : QColor(0, 0, 0), 2));
        painter.drawPolyline(QPolygon({QPoint(4, 7), QPoint(6, 9), QPoint(10, 4)}));
    } else if (state == pm::ThirdState) {
        painter.setPen(QPen(QColor(128, 128, 128), 2));
        painter.drawLine(4, 4, 10, 10);
        painter.drawLine(10, 4, 4, 10);
    }
    return image;
}

void CBWCheckBoxTreeCtrl::InitStateImages()
{
    m_StateImages.clear();
    // Starting at NoCheckBox, whose picture is empty, makes each state its own index in the list.
    for (int state = pm::NoCheckBox; state <= pm::ThirdState; ++state)
        m_StateImages.push_back(StateImage(state));
    if (m_delegate == nullptr) {
        // setItemDelegate does not take ownership, so the tree owns the delegate as its parent.
        m_delegate = new CheckBoxStateDelegate(m_StateImages, this);
        setItemDelegate(m_delegate);
    }
    viewport()->update();
}

QTreeWidgetItem *CBWCheckBoxTreeCtrl::InsertCheckItem(const QString &text, int state,
                                                      QTreeWidgetItem *parent,
                                                      QTreeWidgetItem *after)
{
    QTreeWidgetItem *item = nullptr;
    if (parent != nullptr)
        item = after != nullptr ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(parent);
    else if (after != nullptr)
        item = new QTreeWidgetItem(this, after);
    else
        item = new QTreeWidgetItem(this);
    item->setText(0, text);
    // The state is adjusted to m_bTriState here only, so set that before filling; SetCheckState
    // stores what it is given.
    SetCheckState(item, pm::checkBoxInsertState(state, m_bTriState != 0));
    return item;
}

void CBWCheckBoxTreeCtrl::SetCheckState(QTreeWidgetItem *item, int state)
{
    if (item != nullptr)
        item->setData(0, CheckBoxStateDelegate::StateRole, state);
}

int CBWCheckBoxTreeCtrl::GetCheckState(const QTreeWidgetItem *item) const
{
    return item != nullptr ? item->data(0, CheckBoxStateDelegate::StateRole).toInt() : 0;
}

QRect CBWCheckBoxTreeCtrl::StateImageRect(QTreeWidgetItem *item) const
{
    if (item == nullptr || GetCheckState(item) <= 0 || m_delegate == nullptr)
        return {};
    return CheckBoxStateDelegate::StateImageRect(visualItemRect(item));
}

void CBWCheckBoxTreeCtrl::OnCheckChanged(QTreeWidgetItem *item)
{
    emit checkChanged(item);
}

bool CBWCheckBoxTreeCtrl::clickStateImage(const QPoint &point)
{
    QTreeWidgetItem *item = itemAt(point);
    if (item == nullptr || !StateImageRect(item).contains(point))
        return false;
    const int before = GetCheckState(item);
    const int after = pm::checkBoxClickState(before, m_bTriState != 0);
    SetCheckState(item, after);
    // A click that leaves the state as it was is not told, yet still returns true, so it does not
    // select the item.
    if (after != before)
        OnCheckChanged(item);
    return true;
}

void CBWCheckBoxTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && clickStateImage(event->position().toPoint()))
        return;
    QTreeWidget::mousePressEvent(event);
}

void CBWCheckBoxTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a quick pair as a double click; without this it would not
    // change the box and could expand the item.
    if (event->button() == Qt::LeftButton && clickStateImage(event->position().toPoint()))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CBWCheckBoxTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem *item = currentItem();
        // The current item may be null, which an override has to accept. A result of 0 uses up the
        // key without telling anyone; a negative one leaves it to the tree.
        if (const int changed = ToggleWithSpace(item); changed >= 0) {
            // The qualified call bypasses a subclass's OnCheckChanged and only emits checkChanged.
            if (changed > 0)
                CBWCheckBoxTreeCtrl::OnCheckChanged(item);
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}
