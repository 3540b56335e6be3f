/*
 * Shows a manager's column definitions as a checkable list with one row per definition in the same
 * order, so a row number is also an index into GetColumns. Check marks go back into the
 * definitions when an item or the selection changes, on some keys and in the destructor; a move or
 * a revert changes the definitions first and then refills the list. The manager stays the caller's
 * and must outlive the page, because the destructor still writes to it.
 */
#include "desktop/files/CColumnsPropertyPage.h"

#include "platform/UserInteraction.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/core/CDesignViewColumnsManager.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// How far from the list's left edge a click is still on a check box.
constexpr int kCheckBoxWidth = 16;

QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QToolButton *makeButton(QWidget *parent, const char *icon, QStyle::StandardPixmap fallback,
                        const char *tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(themeIcon(icon, fallback));
    button->setToolTip(QString::fromLatin1(tip));
    button->setAutoRaise(false);
    return button;
}

} // namespace

CColumnsPropertyPage::CColumnsPropertyPage(QWidget *parent) : QWidget(parent)
{
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    m_checkAll = makeButton(this, "checkbox", QStyle::SP_DialogApplyButton,
                            "Check (turn on) all items");
    m_uncheckAll = makeButton(this, "edit-clear", QStyle::SP_DialogDiscardButton,
                              "Uncheck (turn off) all items");
    m_moveUp = makeButton(this, "go-up", QStyle::SP_ArrowUp, "Move selected item up");
    m_moveDown = makeButton(this, "go-down", QStyle::SP_ArrowDown, "Move selected item down");
    m_revert = new QPushButton(themeIcon("edit-undo", QStyle::SP_DialogResetButton),
                               QStringLiteral("Revert"), this);
    m_revert->setToolTip(QStringLiteral("Restore columns to original settings"));

    // The list grows with the page; the buttons stay beside its bottom.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 6);
    layout->setRowStretch(0, 1);
    layout->addWidget(m_checkAll, 1, 0);
    layout->addWidget(m_uncheckAll, 1, 1);
    layout->addWidget(m_moveUp, 1, 2);
    layout->addWidget(m_moveDown, 1, 3);
    layout->setColumnStretch(4, 1);
    layout->addWidget(m_revert, 1, 5);

    connect(m_checkAll, &QToolButton::clicked, this, &CColumnsPropertyPage::OnCheckAll);
    connect(m_uncheckAll, &QToolButton::clicked, this, &CColumnsPropertyPage::OnUncheckAll);
    connect(m_moveUp, &QToolButton::clicked, this, &CColumnsPropertyPage::OnMoveUp);
    connect(m_moveDown, &QToolButton::clicked, this, &CColumnsPropertyPage::OnMoveDown);
    connect(m_revert, &QPushButton::clicked, this, &CColumnsPropertyPage::OnRevert);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        ReadCheckMarks();
        UpdateButtons();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        ReadCheckMarks();
        UpdateButtons();
    });
    // A double click on the name toggles the column; on the check box the
    // clicks have toggled it already.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The signal carries only the item, so the click's place is taken from the cursor. The new
        // check state then reaches the definition through itemChanged.
        if (m_list->viewport()->mapFromGlobal(QCursor::pos()).x() > kCheckBoxWidth)
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

CColumnsPropertyPage::~CColumnsPropertyPage()
{
    // The list is a child widget that goes only in the base class destructor, so its rows can
    // still be read here.
    ReadCheckMarks();
}

void CColumnsPropertyPage::SetColumns(CDesignViewColumnsManager *columns)
{
    // With a null manager the list stays empty, and every button but Revert is disabled.
    m_columns = columns;
    FillCheckList();
    UpdateButtons();
}

void CColumnsPropertyPage::FillCheckList()
{
    // An item belongs to the list as soon as it is constructed, so setFlags already emits
    // itemChanged. Without this flag the handler would read the new row as unchecked and set
    // m_Visible to 0 before it is used below.
    m_filling = true;
    m_list->clear();
    if (m_columns) {
        for (const auto &column : m_columns->GetColumns()) {
            auto *item = new QListWidgetItem(pm::toQString(column->m_Text), m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Only the value 1 counts as shown; the next ReadCheckMarks turns any other value into
            // 0.
            item->setCheckState(column->m_Visible == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

QSize CColumnsPropertyPage::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_list->count() == 0)
        return hint;
    // The first row's height stands for all rows. Twelve rows of 20 pixels with a frame of 1 need
    // 242; if the list's own hint is 192, the page asks for 50 more.
    const int rows = m_list->sizeHintForRow(0) * m_list->count() + 2 * m_list->frameWidth();
    const int extra = rows - m_list->sizeHint().height();
    if (extra > 0)
        hint.rheight() += extra;
    return hint;
}

void CColumnsPropertyPage::ReadCheckMarks()
{
    if (!m_columns || m_filling)
        return;
    auto &columns = m_columns->GetColumns();
    // Rows and definitions are matched by position, and the double bound keeps both indexes in
    // range should the counts differ.
    for (int i = 0; i < m_list->count() && i < static_cast<int>(columns.size()); ++i)
        columns[static_cast<std::size_t>(i)]->m_Visible =
            m_list->item(i)->checkState() == Qt::Checked ? 1 : 0;
}

void CColumnsPropertyPage::UpdateButtons()
{
    const int row = m_list->currentRow();
    // A row can stay current after its selection is cleared, so both are tested. Of five rows, row
    // 0 can only move down and row 4 only up.
    const bool selected = row >= 0 && m_list->item(row) && m_list->item(row)->isSelected();
    m_moveUp->setEnabled(selected && row > 0);
    m_moveDown->setEnabled(selected && row < m_list->count() - 1);
    int checked = 0;
    for (int i = 0; i < m_list->count(); ++i)
        checked += m_list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // With three of five rows checked both buttons work; with all five checked only the second
    // does.
    m_checkAll->setEnabled(checked < m_list->count());
    m_uncheckAll->setEnabled(checked > 0);
}

void CColumnsPropertyPage::SetAllChecked(bool checked)
{
    if (!m_columns)
        return;
    for (const auto &column : m_columns->GetColumns())
        column->m_Visible = checked ? 1 : 0;
    // The definitions are set already; the flag keeps each changed row from reading the whole list
    // back and updating the buttons again.
    m_filling = true;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    UpdateButtons();
}

void CColumnsPropertyPage::MoveSelected(int step)
{
    const int row = m_list->currentRow();
    // The target row is not tested here: Ctrl+Up on row 0 asks for a move to -1, and the list
    // changes only if MoveColumn returns true.
    if (!m_columns || row < 0 || !m_columns->MoveColumn(row, row + step))
        return;
    FillCheckList();
    // Refilling cleared the selection. Selecting the column in its new row lets repeated moves
    // carry the same column on.
    m_list->setCurrentRow(row + step);
    UpdateButtons();
}

void CColumnsPropertyPage::OnRevert()
{
    if (!m_columns
        || !pm::userInteraction().askYesNo(
            "Are you sure that you want to revert to the default settings?", "Confirm", false))
        return;
    // The definitions are loaded again only if the user file was deleted; otherwise the refill
    // shows them as they were.
    if (m_columns->DeleteUserFile())
        m_columns->Load();
    FillCheckList();
    UpdateButtons();
}

bool CColumnsPropertyPage::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees a key before the list does. On Space it therefore reads the marks from
    // before the toggle; the list then handles the key, and itemChanged records the new mark.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            ReadCheckMarks();
        } else if (key->modifiers() & Qt::ControlModifier
                   && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            ReadCheckMarks();
            MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            // The key ends here, or the list would also move its current row.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
