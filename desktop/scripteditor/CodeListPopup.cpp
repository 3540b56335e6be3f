/*
 * Provides a floating list of names that the editor fills, positions and steers while the keyboard
 * focus stays in the text. Entries have to be added before ShowAt, which computes the size from
 * them. A click reports the entry's text through the chosen signal, whereas Navigate only moves
 * the selection and reports nothing.
 */
#include "desktop/scripteditor/CodeListPopup.h"
#include "desktop/common/interaction/PlainText.h"

#include <QPainter>
#include <QPixmap>

CodeListPopup::CodeListPopup(QWidget *parent) : QListWidget(parent)
{
    // A tool tip window that refuses focus, so typing goes on in the editor while the list is
    // open.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { emit chosen(item->text()); });
}

QIcon CodeListPopup::KindIcon(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(0x80, 0x30, 0xC0), QColor(0x20, 0x60, 0xD0), QColor(0x20, 0x90, 0x40)};
    painter.setPen(Qt::NoPen);
    // The range check keeps an unknown kind from reading past the three colours.
    painter.setBrush(colours[kind >= 0 && kind < 3 ? kind : 0]);
    if (kind == 0) {
        const QPointF diamond[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
        painter.drawPolygon(diamond, 4);
    } else if (kind == 1) {
        painter.drawRect(2, 2, 12, 12);
    } else {
        painter.drawEllipse(2, 2, 12, 12);
    }
    return QIcon(pixmap);
}

void CodeListPopup::AddEntry(const QString &text, int kind, const QString &tooltip, bool atTop)
{
    // Created without a parent so that it can go to either end; the list takes ownership when it
    // is inserted.
    auto *item = new QListWidgetItem(KindIcon(kind), text);
    item->setData(Qt::UserRole, kind);
    if (!tooltip.isEmpty())
        item->setToolTip(pm::plainToolTip(tooltip));
    if (atTop)
        insertItem(0, item);
    else
        addItem(item);
}

void CodeListPopup::SelectPrefix(const QString &prefix)
{
    for (int row = 0; row < count(); ++row) {
        // An empty prefix matches the first row. Without a match the selection stays as it was.
        if (item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            scrollToItem(item(row));
            return;
        }
    }
}

void CodeListPopup::ShowAt(const QPoint &globalPos)
{
    // At most ten rows show and the rest scroll: 25 entries of 18 pixels give a height of 10 * 18
    // + 4 = 184. The first row's height is used for all.
    const int rows = std::min(count(), 10);
    resize(std::max(220, sizeHintForColumn(0) + 30), rows * sizeHintForRow(0) + 4);
    move(globalPos);
    show();
    raise();
}

bool CodeListPopup::Navigate(int key)
{
    // Without a selection the row is -1, so Down goes to row 0. Page keys move by nine, one less
    // than the visible ten, and stop at the ends: from row 20 of 25, Page Down gives 24.
    int row = currentRow();
    switch (key) {
    case Qt::Key_Up: row = std::max(0, row - 1); break;
    case Qt::Key_Down: row = std::min(count() - 1, row + 1); break;
    case Qt::Key_PageUp: row = std::max(0, row - 9); break;
    case Qt::Key_PageDown: row = std::min(count() - 1, row + 9); break;
    default: return false;
    }
    setCurrentRow(row);
    return true;
}
