// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/common/lists/CManagerListCtrlBase.h"

#include "foundation/text/ClipboardText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace pm {

// The rows of a command list: one item-data pointer each, the cells asked of
// the list whenever they are shown.
class CommandListModel : public QAbstractTableModel
{
public:
    // The list is the model's QObject parent and so deletes it.
    explicit CommandListModel(CManagerListCtrlBase &owner)
        : QAbstractTableModel(&owner), m_owner(owner)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has children only under the invalid root index; a cell reports no rows or
        // columns of its own.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // No text is stored here, so a changed record needs only a repaint, not a change to the
        // model.
        return toQString(m_owner.GetDisplayText(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= static_cast<int>(m_headings.size()))
            return {};
        return toQString(m_headings[static_cast<std::size_t>(section)]);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The invalid index stands for the list outside its cells. Only it takes drops; the rows
        // can be dragged and selected but are no drop targets themselves.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    void insertColumn(int index, const std::string &heading)
    {
        // An index outside the range means after the last column: with 3 columns, both -1 and 7
        // give 3, while 3 itself is already the end.
        const int at = index < 0 || index > columnCount() ? columnCount() : index;
        beginInsertColumns({}, at, at);
        m_headings.insert(m_headings.begin() + at, heading);
        endInsertColumns();
    }
    int insertRow(void *data, int index)
    {
        // Same rule as for columns. The place really used is returned, since the caller may have
        // passed -1.
        const int at = index < 0 || index > rowCount() ? rowCount() : index;
        beginInsertRows({}, at, at);
        m_rows.insert(m_rows.begin() + at, data);
        endInsertRows();
        return at;
    }
    bool removeRow(int row)
    {
        // The false result tells callers such as MoveRow that nothing was taken out.
        if (row < 0 || row >= rowCount())
            return false;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
        return true;
    }
    void clearRows()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }
    void *rowData(int row) const
    {
        // Null stands for a row that does not exist, though a row may also hold a null pointer of
        // its own.
        return row < 0 || row >= rowCount() ? nullptr : m_rows[static_cast<std::size_t>(row)];
    }
    template <class Less>
    void sortRows(Less less)
    {
        // Qt requires this signal before the order changes and layoutChanged after it; between the
        // two, the persistent indexes that carry the selection are moved to their new rows.
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<void *> old = m_rows;
        // A stable sort leaves rows that compare equal in their former order, so sorting by one
        // column and then another keeps the first order within equal values.
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
        // Selection and current row follow their rows.
        QModelIndexList after;
        for (const QModelIndex &index : before) {
            // A row is found again by its pointer. If A, B, C become C, A, B, an index on row 0
            // held A and moves to row 1. Rows sharing one pointer would all map to the first of
            // them.
            void *data = old[static_cast<std::size_t>(index.row())];
            const auto found = std::find(m_rows.begin(), m_rows.end(), data);
            after.push_back(createIndex(static_cast<int>(found - m_rows.begin()),
                                        index.column()));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    void refreshRow(int row)
    {
        // Without columns there is no last cell to name, so no signal is sent.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

private:
    CManagerListCtrlBase &m_owner;
    std::vector<std::string> m_headings;
    // Only the pointers are kept; removing a row never frees what it points to.
    std::vector<void *> m_rows;
};

} // namespace pm

namespace {

// Turns Qt's key codes into the list's own, for commandForKey to judge together with the Ctrl
// state. A key not named here becomes Other.
pm::ListKey listKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Space:
        return pm::ListKey::Space;
    case Qt::Key_Insert:
        return pm::ListKey::Insert;
    case Qt::Key_Delete:
        return pm::ListKey::Delete;
    case Qt::Key_Up:
        return pm::ListKey::Up;
    case Qt::Key_Down:
        return pm::ListKey::Down;
    case Qt::Key_N:
        return pm::ListKey::N;
    case Qt::Key_M:
        return pm::ListKey::M;
    case Qt::Key_C:
        return pm::ListKey::C;
    case Qt::Key_X:
        return pm::ListKey::X;
    case Qt::Key_V:
        return pm::ListKey::V;
    default:
        return pm::ListKey::Other;
    }
}

} // namespace

CManagerListCtrlBase::CManagerListCtrlBase(QWidget *parent)
    : QTableView(parent), m_model(new pm::CommandListModel(*this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height from the font: a font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // Connected whether or not sorting is on; headerClicked tests the flag at each click, so
    // EnableSorting can be called at any time.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { headerClicked(column); });
}

CManagerListCtrlBase::~CManagerListCtrlBase()
{
    // The header still exists here, because the QTableView part is destroyed only after this body
    // has run.
    SaveColumnWidths();
}

void CManagerListCtrlBase::EnableDrag(bool enable)
{
    // The drag and drop handlers below test this flag themselves; the Qt settings make the view
    // start drags and receive drops.
    m_bDragEnabled = enable;
    setDragEnabled(enable);
    setAcceptDrops(enable || acceptDrops());
    setDragDropMode(enable ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(enable);
    // The view scrolls by itself while a row is dragged near its edges.
    setAutoScroll(true);
}

void CManagerListCtrlBase::InitList()
{
    if (m_bInitialized)
        return;
    // Set before InitColumns runs, so a second call, even one made from inside it, does nothing.
    // InitColumns is pure virtual here, which is why the subclass's constructor makes the call and
    // not this class's.
    m_bInitialized = true;
    InitColumns();
    // Needs the columns in place, since it walks the existing sections.
    RestoreColumnWidths();
}

void CManagerListCtrlBase::SelectNone()
{
    // Clears the current index along with the selection, so GetFirstSelectedFocused gives -1
    // afterwards.
    selectionModel()->clear();
}

void CManagerListCtrlBase::SelectAll()
{
    selectAll();
}

void CManagerListCtrlBase::SelectRow(int row, bool alone)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    // Without Clear the row joins the rows already selected. In both cases it becomes the current
    // one and is scrolled into view.
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (alone)
        flags |= QItemSelectionModel::Clear;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index);
}

void CManagerListCtrlBase::SortAscending(int column)
{
    // The test stands here as well as in headerClicked, so direct calls do not sort a list with
    // sorting off either.
    if (!m_bSortEnabled)
        return;
    sortRows(column, true);
}

void CManagerListCtrlBase::SortDescending(int column)
{
    if (!m_bSortEnabled)
        return;
    sortRows(column, false);
}

void CManagerListCtrlBase::sortRows(int column, bool ascending)
{
    m_model->sortRows([&](void *a, void *b) {
        // A negative result puts a before b in both directions; the descending order is a
        // comparison of its own, not the ascending one negated.
        const int order = ascending ? CompareAscending(column, a, b)
                                    : CompareDescending(column, a, b);
        return order < 0;
    });
    // Recorded for direct calls too, so the next header click takes its direction from the last
    // sort, however that was started.
    m_SortAscending.Sorted(column, ascending);
}

void CManagerListCtrlBase::headerClicked(int column)
{
    if (!m_bSortEnabled)
        return;
    if (m_SortAscending.NextIsAscending(column))
        SortAscending(column);
    else
        SortDescending(column);
}

void CManagerListCtrlBase::RestoreColumnWidths()
{
    // A list without a section neither reads nor writes widths.
    if (m_WidthSection.empty())
        return;
    auto &profile = pm::windowProfile();
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int stored = profile.GetProfileInt(m_WidthSection, pm::columnWidthKey(i),
                                                 pm::kStoredWidthFloor);
        // The section's present width, as InsertColumn set it, is passed along with the stored
        // value for the choice between them.
        const int width = pm::restoredColumnWidth(stored, horizontalHeader()->sectionSize(i));
        horizontalHeader()->resizeSection(i, width);
    }
}

void CManagerListCtrlBase::SaveColumnWidths()
{
    if (m_WidthSection.empty())
        return;
    auto &profile = pm::windowProfile();
    for (int i = 0; i < GetColumnCount(); ++i)
        profile.WriteProfileInt(m_WidthSection, pm::columnWidthKey(i),
                                horizontalHeader()->sectionSize(i));
}

void CManagerListCtrlBase::InsertColumn(int index, const std::string &heading, int width)
{
    m_model->insertColumn(index, heading);
    // The count already includes the new column. With 3 columns before, -1 and 7 both resize
    // section 3, the same place the model chose.
    const int at = index < 0 || index >= GetColumnCount() ? GetColumnCount() - 1 : index;
    horizontalHeader()->resizeSection(at, width);
}

int CManagerListCtrlBase::GetColumnCount() const
{
    return m_model->columnCount();
}

int CManagerListCtrlBase::InsertListItem(void *data, int index, int)
{
    return m_model->insertRow(data, index);
}

int CManagerListCtrlBase::GetItemCount() const
{
    return m_model->rowCount();
}

void *CManagerListCtrlBase::GetItemData(int row) const
{
    return m_model->rowData(row);
}

void CManagerListCtrlBase::DeleteAllItems()
{
    // Empties the rows only; the objects behind the pointers are left to their owner.
    m_model->clearRows();
}

std::vector<int> CManagerListCtrlBase::GetSelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model lists rows in the order of its ranges, not of the table. DeleteItems
    // relies on this ascending order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CManagerListCtrlBase::GetSelectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

int CManagerListCtrlBase::GetFirstSelectedFocused() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    // The current row may be unselected, for example after a Ctrl click took it out of the
    // selection.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return current.row();
}

std::string CManagerListCtrlBase::GetDisplayText(int row, int column) const
{
    // The text functions that subclasses override are not const, while the model asks through a
    // const function.
    auto &self = const_cast<CManagerListCtrlBase &>(*this);
    void *data = GetItemData(row);
    const std::string text = m_bTextByRow ? self.GetRowItemText(row, column, data)
                                          : self.GetItemText(column, data);
    return pm::commandListCellText(text);
}

void CManagerListCtrlBase::RedrawRow(int row)
{
    m_model->refreshRow(row);
}

void CManagerListCtrlBase::MoveRow(int from, int to)
{
    void *data = GetItemData(from);
    // The pointer is read before the row goes. An invalid `from` ends here, because removeRow
    // refuses it.
    if (from == to || !m_model->removeRow(from))
        return;
    // `to` counts after the removal, so it is the row's final place: in A B C D, moving 0 to 2
    // gives B C A D. The row goes in as a new one and is not selected.
    m_model->insertRow(data, to);
}

bool CManagerListCtrlBase::IsCommandEnabled(pm::ListCommand command)
{
    switch (command) {
    case pm::ListCommand::Add:
        // Adding depends on no selection, so it is offered even on an empty list.
        return true;
    case pm::ListCommand::Edit:
        return CanEdit();
    case pm::ListCommand::Cut:
        return CanCut();
    case pm::ListCommand::Copy:
        return CanCopy();
    case pm::ListCommand::Paste:
        return CanPaste();
    case pm::ListCommand::Delete:
        return CanDelete();
    case pm::ListCommand::MoveUp:
        return CanMoveUp();
    case pm::ListCommand::MoveDown:
        return CanMoveDown();
    case pm::ListCommand::None:
        break;
    }
    return false;
}

bool CManagerListCtrlBase::RunCommand(pm::ListCommand command)
{
    // No enable test is made here, and the keys come straight to this point, so an override that
    // replaces an action has to test its own condition.
    switch (command) {
    case pm::ListCommand::Add:
        return AddItem();
    case pm::ListCommand::Edit:
        return EditItem();
    case pm::ListCommand::Cut:
        return CutItems();
    case pm::ListCommand::Copy:
        return CopyItems();
    case pm::ListCommand::Paste:
        return PasteItems();
    case pm::ListCommand::Delete:
        return DeleteItems();
    case pm::ListCommand::MoveUp:
        return MoveItemUp();
    case pm::ListCommand::MoveDown:
        return MoveItemDown();
    case pm::ListCommand::None:
        break;
    }
    return false;
}

std::unique_ptr<QMenu> CManagerListCtrlBase::CreateContextMenu()
{
    // The list is the parent, but the returned pointer owns the menu; deleting the menu takes it
    // off the list's children.
    auto menu = std::make_unique<QMenu>(this);
    for (const pm::ListMenuEntry &entry :
         pm::commandListMenu(!m_ClipboardRoot.empty(), m_bReorderEnabled)) {
        if (entry.command == pm::ListCommand::None) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(pm::toQString(entry.text));
        // The state is taken once, when the menu is built, so a menu kept for later would not
        // follow the selection.
        action->setEnabled(IsCommandEnabled(entry.command));
        // Copied for the lambda, because the entry is gone by the time the action is triggered.
        const pm::ListCommand command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] {
            RunCommand(command);
            // Sent whatever the command returned.
            NotifyParent(0);
        });
    }
    return menu;
}

bool CManagerListCtrlBase::CanEdit()
{
    return GetSelectedCount() == 1;
}

bool CManagerListCtrlBase::EditItem()
{
    // False means nothing was edited, so a double click on a list that does not override this
    // sends no commandListEdited.
    return false;
}

bool CManagerListCtrlBase::CanDelete()
{
    return GetSelectedCount() > 0;
}

bool CManagerListCtrlBase::DeleteItems()
{
    if (!CanDelete())
        return false;
    std::vector<int> rows = GetSelectedRows();
    // From the highest row down, so that every index stays good.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        DeleteListItem(*it);
    return true;
}

bool CManagerListCtrlBase::AddItem()
{
    return false;
}

bool CManagerListCtrlBase::DeleteListItem(int row)
{
    // Takes out the row alone; a subclass that must also drop the object behind it overrides this,
    // and DeleteItems then calls the override for each row.
    return m_model->removeRow(row);
}

void CManagerListCtrlBase::NotifyParent(int code)
{
    emit commandListNotify(code);
}

int CManagerListCtrlBase::CompareAscending(int, void *, void *)
{
    // Zero for every pair leaves the rows in their present order.
    return 0;
}

int CManagerListCtrlBase::CompareDescending(int, void *, void *)
{
    return 0;
}

bool CManagerListCtrlBase::CanMoveUp()
{
    if (!m_bReorderEnabled || GetSelectedCount() != 1)
        return false;
    const int row = GetFirstSelectedFocused();
    // Row 0 has nowhere to go, and the -1 for no selected current row fails the same test.
    return row > 0;
}

bool CManagerListCtrlBase::MoveItemUp()
{
    return false;
}

bool CManagerListCtrlBase::CanMoveDown()
{
    if (!m_bReorderEnabled || GetSelectedCount() != 1)
        return false;
    const int row = GetFirstSelectedFocused();
    // With 5 rows, row 3 is the last that can move down. The -1 has to be excluded separately
    // here, as it is also below 4.
    return row >= 0 && row < GetItemCount() - 1;
}

bool CManagerListCtrlBase::MoveItemDown()
{
    return false;
}

bool CManagerListCtrlBase::CanCut()
{
    // Cutting needs a deletable selection and a clipboard root to copy under.
    return CanDelete() && !m_ClipboardRoot.empty();
}

bool CManagerListCtrlBase::CutItems()
{
    if (!CanCut())
        return false;
    // The copy has to succeed first; if it fails, the rows stay where they are.
    if (!CopyItems())
        return false;
    return DeleteItems();
}

bool CManagerListCtrlBase::CanCopy()
{
    return !m_ClipboardRoot.empty() && GetSelectedCount() > 0;
}

bool CManagerListCtrlBase::CopyItems()
{
    if (!CanCopy())
        return false;
    const std::string text = pm::makeListClipboardText(
        m_ClipboardRoot, [this](CXmlDocument &doc) { return WriteSelectionToXml(doc); });
    // Empty text means there is nothing to offer, so the clipboard keeps what it had.
    if (text.empty())
        return false;
    SetClipboardText(text, true);
    return true;
}

bool CManagerListCtrlBase::CanPaste()
{
    // Only XML under this list's own root counts, so rows copied from a list with another root are
    // not offered.
    return !m_ClipboardRoot.empty() && IsClipboardXmlOf(m_ClipboardRoot);
}

bool CManagerListCtrlBase::PasteItems()
{
    if (!CanPaste())
        return false;
    // ReadFromXml adds the rows; this function touches none itself, and its result tells whether
    // the reading worked.
    return pm::readListClipboardText(GetClipboardText(), m_ClipboardRoot,
                                     [this](CXmlDocument &doc) { return ReadFromXml(doc); });
}

bool CManagerListCtrlBase::WriteSelectionToXml(CXmlDocument &)
{
    // A subclass that sets m_ClipboardRoot overrides this and ReadFromXml, since the base versions
    // write and read nothing.
    return false;
}

bool CManagerListCtrlBase::ReadFromXml(CXmlDocument &)
{
    return false;
}

std::string CManagerListCtrlBase::GetItemText(int, void *)
{
    return {};
}

std::string CManagerListCtrlBase::GetRowItemText(int, int, void *)
{
    return {};
}

void CManagerListCtrlBase::OnItemMoved(int, int) {}

void CManagerListCtrlBase::DropRow(int dragRow, int dropRow)
{
    const int count = GetItemCount();
    if (dragRow < 0 || dragRow >= count)
        return;
    // A drop below the last row arrives as -1 and goes to the end.
    const int at = dropRow < 0 || dropRow > count ? count : dropRow;
    // A copy goes in at the drop row; when that pushed the dragged row down,
    // it is found one further on.
    m_model->insertRow(GetItemData(dragRow), at);
    // In A B C D E, dragging 1 to 3 gives A B C B D E, then row 1 goes: A C B D E. Dragging 3 to 1
    // gives A D B C D E, and the old D is now row 4.
    m_model->removeRow(dragRow > at ? dragRow + 1 : dragRow);
    SelectNone();
    // `at` is the insertion place counted before the old row was removed. After a downward move
    // the row therefore ends one higher: 3 is reported for a row that now stands at 2. A drop on
    // the same row changes nothing but is reported too.
    OnItemMoved(at, dragRow);
}

void CManagerListCtrlBase::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const pm::ListCommand command = pm::commandForKey(listKeyOf(event->key()), ctrl);
    // A key that stands for a command is not passed on to the view, even when the command did
    // nothing.
    if (command != pm::ListCommand::None) {
        RunCommand(command);
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
    // Sent for other keys as well, because they may have moved the selection.
    NotifyParent(0);
}

void CManagerListCtrlBase::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec returns only when the menu has closed, so the menu lives long enough for its action to
    // run.
    menu->exec(event->globalPos());
    event->accept();
}

void CManagerListCtrlBase::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class finishes its own selection work first, so the owner's enable tests see the
    // final state.
    QTableView::mouseReleaseEvent(event);
    NotifyParent(0);
}

void CManagerListCtrlBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // EditItem runs only when CanEdit agrees, and commandListEdited goes out before the general
    // notice.
    if (event->button() == Qt::LeftButton && CanEdit() && EditItem())
        emit commandListEdited();
    NotifyParent(0);
}

void CManagerListCtrlBase::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that started in this list are taken, since a drop is carried out by row number
    // within it.
    if (m_bDragEnabled && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CManagerListCtrlBase::dragMoveEvent(QDragMoveEvent *event)
{
    // The view's own handling scrolls the list near its edges.
    QTableView::dragMoveEvent(event);
    // Decided after the base class, so this answer replaces the one it left on the event.
    if (m_bDragEnabled && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CManagerListCtrlBase::dropEvent(QDropEvent *event)
{
    if (!m_bDragEnabled || event->source() != this) {
        event->ignore();
        return;
    }
    // The press that began the drag made its row the current one, so that is the row being moved;
    // others selected with it stay in place.
    const int dragRow = currentIndex().row();
    // rowAt gives -1 below the last row, which DropRow takes as the end of the list.
    const int dropRow = rowAt(event->position().toPoint().y());
    // The view must not remove anything itself: the move is ours.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    DropRow(dragRow, dropRow);
}
