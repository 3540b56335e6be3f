/*
 * Connects Qt's editing and painting calls to the row behind each cell. An index is turned into
 * its item, which may draw the value, creates the editor, fills it and takes its text back. What
 * remains here is common to the rows: how selection looks, how tall a row is, and when losing the
 * focus may close an editor.
 */
#include "desktop/common/grid/PropertyGridDelegate.h"

#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/grid/PropertyGridModel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace pm {

void PropertyGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const PropertyGridItem *item = PropertyGridModel::itemOf(index);
    // Captions, and cells without an item, get Qt's usual drawing with the selection.
    if (!item || index.column() != PropertyGridModel::ValueColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Only the caption shows the selection; the value keeps the window colour.
    QStyleOptionViewItem value = option;
    initStyleOption(&value, index);
    value.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The item is asked first and gets the option already filled with text, font and colours; the
    // style draws the cell only when the item declines.
    if (item->OnDrawItemValue(*painter, value))
        return;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &value, painter, widget);
}

QSize PropertyGridDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // Room for an in-place editor without a frame.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a font 16 pixels high, a row is at least 22 pixels high.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
    return size;
}

QWidget *PropertyGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    PropertyGridItem *item = PropertyGridModel::itemOf(index);
    // Returning no editor here keeps categories and read-only rows closed, in agreement with the
    // flags the model gives them.
    if (!item || item->IsCategory() || item->GetReadOnly())
        return nullptr;
    return item->CreateInplaceEditor(parent);
}

void PropertyGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (const PropertyGridItem *item = PropertyGridModel::itemOf(index))
        item->SetEditorValue(editor);
}

void PropertyGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                        const QModelIndex &index) const
{
    // The model's setData is not used: the item takes the text, and a changed value reaches the
    // model through the grid's itemChanged.
    if (PropertyGridItem *item = PropertyGridModel::itemOf(index))
        item->TakeEditorValue(editor);
}

bool PropertyGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A window opened over the grid (an item's dialog, a message) has the
    // focus while it runs: the editor stays open, and has the focus back when
    // that window closes.
    if (event->type() == QEvent::FocusOut) {
        const auto *editor = qobject_cast<QWidget *>(object);
        const QWidget *modal = QApplication::activeModalWidget();
        // When the grid itself sits in a modal dialog, that dialog is the editor's own window, and
        // a normal loss of focus must still end the edit. Returning false lets the editor have the
        // event but skips the base class, which would commit and close it.
        if (editor && modal && modal != editor->window())
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void PropertyGridDelegate::updateEditorGeometry(QWidget *editor,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const PropertyGridItem *item = PropertyGridModel::itemOf(index);
    // Above the row's bottom grid line.
    QRect cell = option.rect.adjusted(0, 0, 0, -1);
    // A row may narrow the rectangle to leave part of its cell uncovered, for instance for
    // something it draws itself.
    editor->setGeometry(item ? item->GetValueRect(cell) : cell);
}

} // namespace pm
