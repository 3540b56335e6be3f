/*
 * Shows a list of texts that can be edited in place and reordered, and hands them over as UTF-8
 * strings. The list widget is the only store: loading fills it, and reading back walks its rows,
 * so edits and moves need no bookkeeping. The buttons act on the current row, and their enabled
 * state is worked out again whenever the row or the number of items may have changed.
 */
#include "desktop/preferences/CBWEditListBox.h"

#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

CBWEditListBox::CBWEditListBox(const QString &title, QWidget *parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_new(new QToolButton(this)),
      m_delete(new QToolButton(this)), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_list->setObjectName(QStringLiteral("Items"));
    m_new->setObjectName(QStringLiteral("New"));
    m_delete->setObjectName(QStringLiteral("Delete"));
    m_up->setObjectName(QStringLiteral("MoveUp"));
    m_down->setObjectName(QStringLiteral("MoveDown"));
    m_new->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_delete->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_new->setToolTip(QStringLiteral("New"));
    m_delete->setToolTip(QStringLiteral("Delete"));
    m_up->setToolTip(QStringLiteral("Move Item Up"));
    m_down->setToolTip(QStringLiteral("Move Item Down"));

    auto *header = new QHBoxLayout;
    header->setSpacing(1);
    header->addWidget(new QLabel(title, this), 1);
    for (QToolButton *button : {m_new, m_delete, m_up, m_down})
        header->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(header);
    layout->addWidget(m_list, 1);

    connect(m_new, &QToolButton::clicked, this, &CBWEditListBox::OnNew);
    connect(m_delete, &QToolButton::clicked, this, &CBWEditListBox::OnDelete);
    connect(m_up, &QToolButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnMove(1); });
    // Covers selection by mouse, keyboard or code; changes in the number of items need their own
    // calls to updateButtons.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void CBWEditListBox::SetItems(const std::vector<std::string> &items)
{
    m_list->clear();
    for (const std::string &item : items)
        AddItem(pm::toQString(item));
    // Adding items does not select one, so no row signal can be relied on to refresh the buttons.
    updateButtons();
}

std::vector<std::string> CBWEditListBox::Items() const
{
    std::vector<std::string> items;
    for (int row = 0; row < m_list->count(); ++row)
        items.push_back(pm::toUtf8(m_list->item(row)->text()));
    return items;
}

void CBWEditListBox::AddItem(const QString &text)
{
    // Constructing the item with the list as its parent already appends it; a separate addItem is
    // not needed.
    auto *item = new QListWidgetItem(text, m_list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void CBWEditListBox::OnNew()
{
    const QListWidgetItem *current = m_list->currentItem();
    // Without a chooser the result is an empty text, which adds nothing, just like a cancelled
    // choice.
    const QString chosen = m_choose ? m_choose(current ? current->text() : QString()) : QString();
    if (chosen.isEmpty())
        return;
    AddItem(chosen);
    m_list->setCurrentRow(m_list->count() - 1);
    updateButtons();
}

void CBWEditListBox::OnDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem hands ownership to the caller, so the item must be deleted here. The buttons are
    // refreshed afterwards because the count has then reached its final value.
    delete m_list->takeItem(row);
    updateButtons();
}

void CBWEditListBox::OnMove(int step)
{
    const int row = m_list->currentRow();
    const int to = row + step;
    // Refuses a move past either end: with three items, row 2 and step 1 give 3, which is not
    // below the count.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem *item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    // Taking the item out moved the current row elsewhere. Selecting it again once it is back lets
    // repeated clicks carry the same item on, and the row signal updates the buttons.
    m_list->setCurrentRow(to);
}

void CBWEditListBox::updateButtons()
{
    const int row = m_list->currentRow();
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With no current row, row is -1 and all three are disabled. With three items, row 0 allows
    // only down and row 2 only up.
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}
